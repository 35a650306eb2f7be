/*
 * Declares the DOCX server's application object and its Documents collection as one node class
 * whose Kind picks the role. Both roles share one DocxSession, so a document the collection adds
 * becomes the application's active document.
 */
#ifndef DOCXAPPLICATION_H
#define DOCXAPPLICATION_H

#include "AutomationNode.h"
#include "DocxSession.h"

#include <memory>

// The application object of the DOCX server and its documents collection.
class DocxApplication : public AutomationNode
{
public:
    enum Kind { Application, Documents };

    static AutomationNodePtr create();

    DocxApplication(Kind kind, std::shared_ptr<DocxSession> session);
    QString kindName() const override;
    bool answer(AutomationRequest &request) override;

private:
    bool answerApplication(AutomationRequest &request);
    bool answerDocuments(AutomationRequest &request);

    Kind m_kind;
    std::shared_ptr<DocxSession> m_session;
};

#endif
