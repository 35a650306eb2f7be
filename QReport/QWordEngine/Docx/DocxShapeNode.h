#ifndef DOCXSHAPENODE_H
#define DOCXSHAPENODE_H

#include "AutomationNode.h"
#include "DocxRange.h"
#include "DocxSession.h"

#include <QDomElement>
#include <memory>

// Pictures: the inline shapes of a range or of the document, one inline
// shape, the document's floating shapes, one floating shape and its wrapping.
class DocxShapeNode : public AutomationNode
{
public:
    enum Kind { InlineShapes, InlineShape, Shapes, Shape, WrapFormat };

    DocxShapeNode(Kind kind, std::shared_ptr<DocxSession> session, std::shared_ptr<DocxDocument> document,
                  const DocxRange &range, const QDomElement &drawing);
    QString kindName() const override;
    bool answer(AutomationRequest &request) override;

private:
    bool answerCollection(AutomationRequest &request);
    bool answerShape(AutomationRequest &request);
    bool answerAnchorProperty(AutomationRequest &request, bool write);

    Kind m_kind;
    std::shared_ptr<DocxSession> m_session;
    std::shared_ptr<DocxDocument> m_document;
    DocxRange m_range;     // InlineShapes: where new pictures go
    QDomElement m_drawing; // wp:inline or wp:anchor
};

#endif
