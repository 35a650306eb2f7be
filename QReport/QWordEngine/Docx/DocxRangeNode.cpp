/*
 * Answers automation requests on range-like objects of a document: bookmarks, cells, ranges, the
 * selection, and the Fields, ParagraphFormat and Font objects reached from them. Each node holds
 * its kind, the shared session and document, and a DocxRange; answer dispatches on the kind and
 * turns recognized member keys mostly into DocxDocument, DocxTables or layout calls, returning
 * false for anything it does not handle. Sub-object requests hand back new nodes sharing the same
 * session and document.
 */
#include "DocxRangeNode.h"

#include "DocxShapeNode.h"
#include "DocxTableNode.h"
#include "DocxTables.h"
#include "WordXml.h"

#include <QDebug>

namespace {

const int wdLine = 5;
const int wdPasteDefault = 0;
const int wdPageBreak = 7;

// A named constant known to MemberSignature is used by its value; anything else is converted to a
// number directly.
int alignmentValue(const QVariant &value)
{
    bool known = false;
    const QVariant constant = MemberSignature::constantValue(value.toString(), &known);
    return known ? constant.toInt() : value.toInt();
}

} // namespace

AutomationNodePtr DocxRangeNode::selectionOf(std::shared_ptr<DocxSession> session,
                                             std::shared_ptr<DocxDocument> document)
{
    // The Selection node carries an empty range; its place is read from the document on each
    // request.
    return std::make_shared<DocxRangeNode>(Selection, std::move(session), std::move(document), DocxRange());
}

DocxRangeNode::DocxRangeNode(Kind kind, std::shared_ptr<DocxSession> session, std::shared_ptr<DocxDocument> document,
                             const DocxRange &range)
    : m_kind(kind)
    , m_session(std::move(session))
    , m_document(std::move(document))
    , m_range(range)
{
}

QString DocxRangeNode::kindName() const
{
    // Indexed by m_kind, so the names must stay in the order of the Kind enum.
    static const char *const names[] = {"Bookmark", "Cell", "Range", "Selection", "Fields", "ParagraphFormat", "Font"};
    return QLatin1String(names[m_kind]);
}

DocxRange DocxRangeNode::currentRange() const
{
    return m_kind == Selection ? m_document->selection() : m_range;
}

AutomationNodePtr DocxRangeNode::child(Kind kind, const DocxRange &range) const
{
    return std::make_shared<DocxRangeNode>(kind, m_session, m_document, range);
}

bool DocxRangeNode::answer(AutomationRequest &request)
{
    switch (m_kind) {
    case Bookmark:
    case Cell:
        return answerPlace(request);
    case Range:
    case Selection:
        return answerEditing(request);
    case Fields:
        // Fields answers only the update call, with no arguments.
        if (request.kind != AutomationRequest::Call || request.member.key() != QLatin1String("update/0"))
            return false;
        request.result = m_document->layout().updateFields(*m_document, currentRange());
        return true;
    case ParagraphFormat:
        return answerParagraphFormat(request);
    case Font:
        return answerFont(request);
    }
    return false;
}

// A bookmark or a cell: select it, or take its range.
bool DocxRangeNode::answerPlace(AutomationRequest &request)
{
    const QString &key = request.member.key();
    if (request.kind == AutomationRequest::Call && key == QLatin1String("select/0")) {
        // A bookmark is looked up again by name, so the selection gets its current extent.
        m_document->select(m_kind == Bookmark ? m_document->bookmarkRange(m_range.bookmark) : m_range);
        request.result = true;
        return true;
    }
    if (request.kind != AutomationRequest::SubObject)
        return false;
    if (key == QLatin1String("range/0")) {
        request.object = child(Range, m_range);
        return true;
    }
    if (m_kind == Cell && key == QLatin1String("shading/0")) {
        // Shading is offered only for a cell, whose element is the w:tc.
        request.object = std::make_shared<DocxTableNode>(DocxTableNode::Shading, m_session, m_document, m_range.element);
        return true;
    }
    return false;
}

bool DocxRangeNode::answerEditing(AutomationRequest &request)
{
    const QString &key = request.member.key();
    DocxDocument &document = *m_document;
    // For a Selection node this is the selection at the time of the request; children made below
    // keep that value as a Range rather than following later selection changes.
    const DocxRange place = currentRange();
    if (request.kind == AutomationRequest::SubObject) {
        if (key == QLatin1String("range/0"))
            request.object = child(Range, place);
        else if (key == QLatin1String("paragraphformat/0"))
            request.object = child(ParagraphFormat, place);
        else if (key == QLatin1String("font/0"))
            request.object = child(Font, place);
        else if (key == QLatin1String("fields/0"))
            request.object = child(Fields, place);
        else if (key == QLatin1String("inlineshapes/0"))
            request.object = std::make_shared<DocxShapeNode>(DocxShapeNode::InlineShapes, m_session, m_document,
                                                             place, QDomElement());
        else
            return false;
        return true;
    }
    if (isPropertyCall(request, "Text")) {
        // Text reads when got or called without arguments, and writes when given an argument.
        if (request.kind == AutomationRequest::Get || request.arguments.isEmpty())
            request.result = document.text(place);
        else
            request.result = document.setText(place, request.argument(0).toString());
        return true;
    }
    if (request.kind != AutomationRequest::Call)
        return false;
    // Each branch below answers true unless it sets its own result.
    request.result = true;
    if (key == QLatin1String("settext/1")) {
        request.result = document.setText(place, request.argument(0).toString());
    } else if (key == QLatin1String("setbold/1")) {
        // A bare w:b turns bold on; w:val="0" turns it off.
        QDomElement bold = WordXml::element(document.xml(), QStringLiteral("w:b"));
        if (!request.argument(0).toBool())
            bold.setAttribute(QStringLiteral("w:val"), QStringLiteral("0"));
        document.setRunProperty(place, bold);
    } else if (key == QLatin1String("insertafter/1")) {
        request.result = document.insertAfter(place, request.argument(0).toString());
    } else if (key == QLatin1String("select/0")) {
        document.select(place);
    } else if (key == QLatin1String("copy/0")) {
        const QDomElement table = document.tableOf(place);
        if (table.isNull()) {
            qDebug() << "docx: only a table can be copied";
            request.result = false;
        } else {
            // The table is imported into a fresh document owned by the session, so later edits to
            // the source table do not reach the clipboard, and each copy replaces the previous
            // one.
            m_session->clipboardOwner = QDomDocument();
            m_session->clipboard = m_session->clipboardOwner.importNode(table, true).toElement();
        }
    } else if (key == QLatin1String("movedown/2") || key == QLatin1String("movedown/1")) {
        // Only moves by lines are handled; any other unit leaves the request unanswered. The count
        // defaults to 1 when not given.
        if (request.argument(0).toInt() != wdLine)
            return false; // moves by other units are not kept
        document.select(document.moveDown(place, request.arguments.value(1, 1).toInt()));
    } else if (key == QLatin1String("typeparagraph/0")) {
        document.select(document.typeParagraph(place));
    } else if (key == QLatin1String("pasteandformat/1")) {
        if (request.argument(0).toInt() != wdPasteDefault)
            return false;
        // Pastes the table the session last copied.
        request.result = document.pasteTable(place, m_session->clipboard);
    } else if (key == QLatin1String("insertrowsbelow/1")) {
        // Rows can only be inserted from a cell; elsewhere the call answers false.
        request.result = place.kind == DocxRange::Cell
            && DocxTables::insertRowsBelow(document, place.element, request.argument(0).toInt());
    } else if (key == QLatin1String("insertbreak/1")) {
        if (request.argument(0).toInt() != wdPageBreak)
            return false;
        request.result = document.insertPageBreak(place);
    } else {
        return false;
    }
    return true;
}

bool DocxRangeNode::answerParagraphFormat(AutomationRequest &request)
{
    if (!isPropertyCall(request, "Alignment") || request.kind == AutomationRequest::SubObject)
        return false;
    if (request.kind == AutomationRequest::Get || request.arguments.isEmpty()) {
        const QDomElement paragraph = m_document->paragraphs(m_range).value(0);
        const QString jc = paragraph.firstChildElement(QStringLiteral("w:pPr"))
                               .firstChildElement(QStringLiteral("w:jc"))
                               .attribute(QStringLiteral("w:val"));
        // Maps the first paragraph's w:jc to 0 left, 1 center, 2 right, 3 both; a missing or other
        // value gives 0, since indexOf returns -1.
        request.result = qMax(0, QStringList({"left", "center", "right", "both"}).indexOf(jc));
        return true;
    }
    m_document->setAlignment(m_range, alignmentValue(request.argument(0)));
    request.result = true;
    return true;
}

bool DocxRangeNode::answerFont(AutomationRequest &request)
{
    // Font members are only set here; reads are left unanswered.
    if (request.kind == AutomationRequest::SubObject || request.kind == AutomationRequest::Get
        || request.arguments.isEmpty())
        return false;
    QDomDocument xml = m_document->xml();
    const QVariant value = request.argument(0);
    QDomElement property;
    if (isPropertyCall(request, "Name")) {
        property = xml.createElement(QStringLiteral("w:rFonts"));
        // Sets the font for all four script slots, so text in any script takes it.
        for (const char *script : {"w:ascii", "w:hAnsi", "w:eastAsia", "w:cs"})
            property.setAttribute(QLatin1String(script), value.toString());
    } else if (isPropertyCall(request, "Size")) {
        // Half points.
        const QString halfPoints = QString::number(qRound(value.toDouble() * 2.0));
        // Both the complex-script and the regular size are written: 10.5 points gives 21 half
        // points, with szCs set here and sz below.
        m_document->setRunProperty(m_range, WordXml::element(xml, QStringLiteral("w:szCs"), QStringLiteral("w:val"),
                                                             halfPoints));
        property = WordXml::element(xml, QStringLiteral("w:sz"), QStringLiteral("w:val"), halfPoints);
    } else if (isPropertyCall(request, "Bold")) {
        property = WordXml::element(xml, QStringLiteral("w:b"));
        if (!value.toBool())
            property.setAttribute(QStringLiteral("w:val"), QStringLiteral("0"));
    } else {
        return false;
    }
    // Name, Bold and the w:sz of Size are applied here in one call.
    m_document->setRunProperty(m_range, property);
    request.result = true;
    return true;
}
