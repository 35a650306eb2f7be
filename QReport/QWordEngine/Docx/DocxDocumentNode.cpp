/*
 * Answers automation requests for one open document and for its window, mapping member keys onto
 * DocxDocument operations. A Window node answers only the selection sub-object. A Document node
 * sends sub-object requests to new child nodes (bookmark ranges, tables, inline shapes, shapes,
 * the window) and calls to save, close and page statistics. Each child gets the same session and
 * document pointers, so whatever it changes lands in this one DOM. A key or request kind not
 * handled here returns false.
 */
#include "DocxDocumentNode.h"

#include "DocxRangeNode.h"
#include "DocxShapeNode.h"
#include "DocxTableNode.h"

#include <QDebug>

DocxDocumentNode::DocxDocumentNode(Kind kind, std::shared_ptr<DocxSession> session,
                                   std::shared_ptr<DocxDocument> document)
    : m_kind(kind)
    , m_session(std::move(session))
    , m_document(std::move(document))
{
}

QString DocxDocumentNode::kindName() const
{
    return m_kind == Document ? QStringLiteral("Document") : QStringLiteral("Window");
}

bool DocxDocumentNode::answer(AutomationRequest &request)
{
    if (m_kind == Window) {
        // Keys pair the member name with its argument count, so "selection/0" is the argument-less
        // selection property.
        if (request.kind != AutomationRequest::SubObject || request.member.key() != QLatin1String("selection/0"))
            return false;
        request.object = DocxRangeNode::selectionOf(m_session, m_document);
        return true;
    }
    if (request.kind == AutomationRequest::SubObject)
        return answerSubObject(request);
    if (request.kind == AutomationRequest::Call)
        return answerCall(request);
    return false;
}

bool DocxDocumentNode::answerSubObject(AutomationRequest &request)
{
    const QString &key = request.member.key();
    DocxDocument &document = *m_document;
    if (key == QLatin1String("bookmarks/1")) {
        const QString name = request.argument(0).toString();
        // A bookmark the document lacks leaves no object on the request, though the key still
        // counts as answered.
        if (!document.bookmarkStart(name).isNull())
            request.object = std::make_shared<DocxRangeNode>(DocxRangeNode::Bookmark, m_session, m_document,
                                                             DocxRange::ofBookmark(name));
    } else if (key == QLatin1String("tables/1")) {
        const int number = request.argument(0).toInt();
        // Collections are numbered from 1: number 1 reads index 0. An out-of-range index gives a
        // null element from value(), so tables(3) with two tables makes no node. Number 0 reads
        // index -1, also null.
        const QDomElement table = document.tables().value(number - 1);
        if (number >= 1 && !table.isNull())
            request.object = std::make_shared<DocxTableNode>(DocxTableNode::Table, m_session, m_document, table);
    } else if (key == QLatin1String("tables/0")) {
        request.object = std::make_shared<DocxTableNode>(DocxTableNode::Tables, m_session, m_document,
                                                         QDomElement());
    } else if (key == QLatin1String("activewindow/0")) {
        request.object = std::make_shared<DocxDocumentNode>(Window, m_session, m_document);
    } else if (key == QLatin1String("inlineshapes/1")) {
        const int number = request.argument(0).toInt();
        const QDomElement shape = document.inlineShapes().value(number - 1);
        if (number >= 1 && !shape.isNull())
            request.object = std::make_shared<DocxShapeNode>(DocxShapeNode::InlineShape, m_session, m_document,
                                                             DocxRange(), shape);
    } else if (key == QLatin1String("inlineshapes/0")) {
        // Pictures added through the document's collection go where the
        // selection is.
        request.object = std::make_shared<DocxShapeNode>(DocxShapeNode::InlineShapes, m_session, m_document,
                                                         document.selection(), QDomElement());
    } else if (key == QLatin1String("shapes/0")) {
        request.object = std::make_shared<DocxShapeNode>(DocxShapeNode::Shapes, m_session, m_document, DocxRange(),
                                                         QDomElement());
    } else {
        return false;
    }
    return true;
}

bool DocxDocumentNode::answerCall(AutomationRequest &request)
{
    const QString &key = request.member.key();
    DocxDocument &document = *m_document;
    if (key == QLatin1String("saveas/1")) {
        QString error;
        const QString path = request.argument(0).toString();
        const bool saved = document.saveAs(path, &error);
        if (!saved)
            qWarning().noquote() << "docx: not saved as" << path << ":" << error;
        request.result = saved;
    } else if (key == QLatin1String("close/1") || key == QLatin1String("close/0")) {
        // The document leaves the session's list. If it was active, the last remaining document
        // becomes active, or none when the list is now empty.
        m_session->documents.removeAll(m_document);
        if (m_session->active == m_document)
            m_session->active = m_session->documents.isEmpty() ? nullptr : m_session->documents.last();
        request.result = true;
    } else if (key == QLatin1String("computestatistics/1")) {
        const int wdStatisticPages = 2;
        // Any other statistic is left unanswered rather than given a wrong number.
        if (request.argument(0).toInt() != wdStatisticPages)
            return false; // only the page count is kept
        // pageCount returns the cached count while the DOM's fingerprint is unchanged. Otherwise
        // it runs a layout pass, or estimates from explicit page and section breaks when no pass
        // can run.
        request.result = document.layout().pageCount(document);
    } else {
        return false;
    }
    return true;
}
