#ifndef DOCXDOCUMENTNODE_H
#define DOCXDOCUMENTNODE_H

#include "AutomationNode.h"
#include "DocxSession.h"

#include <memory>

// A document of the DOCX server, and its window (which only leads to the
// selection).
class DocxDocumentNode : public AutomationNode
{
public:
    enum Kind { Document, Window };

    DocxDocumentNode(Kind kind, std::shared_ptr<DocxSession> session, std::shared_ptr<DocxDocument> document);
    QString kindName() const override;
    bool answer(AutomationRequest &request) override;

private:
    bool answerSubObject(AutomationRequest &request);
    bool answerCall(AutomationRequest &request);

    Kind m_kind;
    std::shared_ptr<DocxSession> m_session;
    std::shared_ptr<DocxDocument> m_document;
};

#endif
