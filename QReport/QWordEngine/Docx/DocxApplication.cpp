/*
 * Serves the DOCX application object and its Documents collection from one node class, told apart
 * by Kind. Both kinds share one DocxSession, which holds the open documents, the active document
 * and the Visible and DisplayAlerts flags. The application hands out Documents, the active
 * document and the selection as sub-objects. Documents.Add opens a template into a new active
 * document and reports failure as an exception.
 */
#include "DocxApplication.h"

#include "DocxDocumentNode.h"
#include "DocxRangeNode.h"

#include <QDebug>

AutomationNodePtr DocxApplication::create()
{
    // Each new application gets its own session, so two applications never see each other's
    // documents.
    return std::make_shared<DocxApplication>(Application, std::make_shared<DocxSession>());
}

DocxApplication::DocxApplication(Kind kind, std::shared_ptr<DocxSession> session)
    : m_kind(kind)
    , m_session(std::move(session))
{
}

QString DocxApplication::kindName() const
{
    return m_kind == Application ? QStringLiteral("Application") : QStringLiteral("Documents");
}

bool DocxApplication::answer(AutomationRequest &request)
{
    return m_kind == Application ? answerApplication(request) : answerDocuments(request);
}

bool DocxApplication::answerApplication(AutomationRequest &request)
{
    const QString &key = request.member.key();
    DocxSession &session = *m_session;
    if (request.kind == AutomationRequest::SubObject) {
        if (key == QLatin1String("documents/0")) {
            // The collection is a new node on the same session, so documents it adds become this
            // application's active document.
            request.object = std::make_shared<DocxApplication>(Documents, m_session);
        } else if (key == QLatin1String("activedocument/0")) {
            // With no active document the request is still answered, with a null object, so the
            // member is not recorded as unknown.
            if (session.active)
                request.object = std::make_shared<DocxDocumentNode>(DocxDocumentNode::Document, m_session,
                                                                    session.active);
        } else if (key == QLatin1String("selection/0")) {
            if (session.active)
                request.object = DocxRangeNode::selectionOf(m_session, session.active);
        } else {
            // An unknown sub-object is refused here. Every sub-object request returns before the
            // property handling below.
            return false;
        }
        return true;
    }
    if (request.kind == AutomationRequest::Call && key == QLatin1String("quit/0")) {
        session.documents.clear();
        session.active.reset();
        request.result = true;
        return true;
    }
    // A write is a Set, or a call with exactly one argument: dynamicCall("Visible", false) binds
    // [false] through the parameterless signature.
    const bool write = request.kind == AutomationRequest::Set
        || (request.kind == AutomationRequest::Call && request.arguments.size() == 1);
    bool *flag = nullptr;
    if (isPropertyCall(request, "Visible"))
        flag = &session.visible;
    else if (isPropertyCall(request, "DisplayAlerts"))
        flag = &session.displayAlerts;
    if (!flag || request.kind == AutomationRequest::SubObject)
        return false;
    if (write)
        *flag = request.argument(0).toBool();
    // The result is the flag after any write, so a write returns the value just stored.
    request.result = *flag;
    return true;
}

bool DocxApplication::answerDocuments(AutomationRequest &request)
{
    const QString &key = request.member.key();
    // add/0 reads argument 0 as an empty path, so the template path then comes out empty.
    if (key == QLatin1String("add/1") || key == QLatin1String("add/0")) {
        auto document = std::make_shared<DocxDocument>();
        QString error;
        ZipArchive::Refusal refusal = ZipArchive::Refusal::None;
        const QString templatePath = request.argument(0).toString();
        if (!document->open(templatePath, &error, &refusal)) {
            qWarning().noquote() << "docx: template" << templatePath << "not opened:" << error;
            request.result = false;
            // A failed open is still answered (returns true), so it is not recorded as an unknown
            // member. A TooLarge refusal maps to the file-too-large code; any other failure maps
            // to the corrupt-file code.
            request.exceptionCode = refusal == ZipArchive::Refusal::TooLarge ? AutomationException::kFileTooLarge
                                                                             : AutomationException::kFileCorrupt;
            request.exceptionText = error;
            return true;
        }
        m_session->documents.append(document);
        m_session->active = document;
        // Only a sub-object query gets a document node. A plain call gets true as its result.
        if (request.kind == AutomationRequest::SubObject)
            request.object = std::make_shared<DocxDocumentNode>(DocxDocumentNode::Document, m_session, document);
        request.result = true;
        return true;
    }
    // Count is answered only as a property read; calling Count() is refused as unknown.
    if (request.kind == AutomationRequest::Get && key == QLatin1String("count/0")) {
        request.result = m_session->documents.size();
        return true;
    }
    return false;
}
