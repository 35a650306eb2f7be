#ifndef DOCXRANGENODE_H
#define DOCXRANGENODE_H

#include "AutomationNode.h"
#include "DocxRange.h"
#include "DocxSession.h"

#include <memory>

// Objects that stand for a place in the text: a bookmark, a table cell, a
// range, the selection (which follows the document's selection), and the
// fields, paragraph format and font of such a place.
class DocxRangeNode : public AutomationNode
{
public:
    enum Kind { Bookmark, Cell, Range, Selection, Fields, ParagraphFormat, Font };

    static AutomationNodePtr selectionOf(std::shared_ptr<DocxSession> session, std::shared_ptr<DocxDocument> document);

    DocxRangeNode(Kind kind, std::shared_ptr<DocxSession> session, std::shared_ptr<DocxDocument> document,
                  const DocxRange &range);
    QString kindName() const override;
    bool answer(AutomationRequest &request) override;
    // Where the object stands now: the selection moves, the others stay.
    DocxRange currentRange() const;

private:
    
    AutomationNodePtr child(Kind kind, const DocxRange &range) const;
    bool answerPlace(AutomationRequest &request);
    bool answerEditing(AutomationRequest &request);
    bool answerFont(AutomationRequest &request);
    bool answerParagraphFormat(AutomationRequest &request);

    Kind m_kind;
    std::shared_ptr<DocxSession> m_session;
    std::shared_ptr<DocxDocument> m_document;
    DocxRange m_range; // unused by the selection, which reads the document's
};

#endif
