#ifndef DOCXTABLENODE_H
#define DOCXTABLENODE_H

#include "AutomationNode.h"
#include "DocxSession.h"

#include <QDomElement>
#include <memory>

// The tables collection, a table, and a table's column, row, border and a
// cell's shading.
class DocxTableNode : public AutomationNode
{
public:
    enum Kind { Tables, Table, Column, Row, Border, Shading };

    // element: the table (Table, Column, Row, Border) or the cell (Shading);
    // index: the column or row number, or the border's kind (-1 to -6).
    DocxTableNode(Kind kind, std::shared_ptr<DocxSession> session, std::shared_ptr<DocxDocument> document,
                  const QDomElement &element, int index = 0);
    QString kindName() const override;
    bool answer(AutomationRequest &request) override;

private:
    bool answerTables(AutomationRequest &request);
    bool answerTable(AutomationRequest &request);
    bool answerPart(AutomationRequest &request);
    AutomationNodePtr child(Kind kind, int index) const;

    Kind m_kind;
    std::shared_ptr<DocxSession> m_session;
    std::shared_ptr<DocxDocument> m_document;
    QDomElement m_element;
    int m_index;
};

#endif
