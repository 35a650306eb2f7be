/*
 * Holds the parsed main part of a Word package and edits it through DocxRange values: a bookmark,
 * a table cell, a whole table or a caret before a paragraph's content. open loads the package,
 * parses the main part and records the highest drawing id. The editing methods resolve a range to
 * its paragraphs or runs and change the DOM in place. saveCopy writes back each chart loaded
 * through chartOf and then the main part. Bookmarks are looked up by name on each use, so a
 * Bookmark range follows its markers after edits move them.
 */
#include "DocxDocument.h"

#include "DocxChart.h"
#include "WordXml.h"
#include "XmlNesting.h"

#include <QDebug>
#include <QRegularExpression>

#include <functional>

namespace {

// Set on save, so the main part gets this type whatever the template declared.
const char *const kDocumentType = "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";

// Namespaces the server writes elements of; declared on the root so that a
// template made by any writer can take pictures and charts.
const QList<QPair<QString, QString>> &namespaces()
{
    static const QList<QPair<QString, QString>> list = {
        {"xmlns:w", "http://schemas.openxmlformats.org/wordprocessingml/2006/main"},
        {"xmlns:r", "http://schemas.openxmlformats.org/officeDocument/2006/relationships"},
        {"xmlns:wp", "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"},
        {"xmlns:a", "http://schemas.openxmlformats.org/drawingml/2006/main"},
        {"xmlns:pic", "http://schemas.openxmlformats.org/drawingml/2006/picture"},
        {"xmlns:c", "http://schemas.openxmlformats.org/drawingml/2006/chart"},
    };
    return list;
}

bool isBlock(const QDomElement &e)
{
    // Block-level content for moving down: paragraphs and tables. Other body children, such as
    // section properties, are passed over.
    return e.tagName() == QLatin1String("w:p") || e.tagName() == QLatin1String("w:tbl");
}

// Removes the siblings from `from` up to, not including, `to` (null: to the
// end), keeping bookmark markers and paragraph properties.
void removeSiblingsBetween(QDomElement from, const QDomElement &to)
{
    // Non-element nodes in the span are removed as well.
    QDomNode node = from;
    while (!node.isNull() && node != to) {
        QDomNode next = node.nextSibling();
        const QDomElement e = node.toElement();
        if (e.isNull() || (!WordXml::isBookmarkMarker(e) && e.tagName() != QLatin1String("w:pPr")))
            node.parentNode().removeChild(node);
        node = next;
    }
}

} // namespace

DocxDocument::DocxDocument() = default;
DocxDocument::~DocxDocument() = default;

bool DocxDocument::open(const QString &templatePath, QString *error, ZipArchive::Refusal *refusal)
{
    // Fails with the package's own error and refusal.
    if (!m_package.load(templatePath, error, refusal))
        return false;
    m_mainPart = m_package.mainPartName();
    QString parseError;
    // The main part is parsed under a nesting depth limit; a parse failure is reported with the
    // parser's message.
    if (m_mainPart.isEmpty()
        || !XmlNesting::SetContent(m_xml, m_package.part(m_mainPart), false, XmlNesting::kDocumentDepth,
                                   &parseError)) {
        if (error)
            *error = QStringLiteral("no readable main document part (%1)").arg(parseError);
        return false;
    }
    // A main part without w:body is refused, since the lookups and edits all start from it.
    if (body().isNull()) {
        if (error)
            *error = QStringLiteral("the main part has no body");
        return false;
    }
    ensureNamespaces();
    // New drawings take ids above the highest wp:docPr id already in the body, so a template with
    // ids 1 and 7 gives 8 next.
    for (const QDomElement &docPr : WordXml::descendants(body(), QStringLiteral("wp:docPr")))
        m_lastDrawingId = qMax(m_lastDrawingId, docPr.attribute(QStringLiteral("id")).toInt());
    return true;
}

void DocxDocument::ensureNamespaces()
{
    QDomElement root = m_xml.documentElement();
    for (const auto &ns : namespaces()) {
        // Prefixes the root already declares keep their values.
        if (!root.hasAttribute(ns.first))
            root.setAttribute(ns.first, ns.second);
    }
}

bool DocxDocument::saveCopy(const QString &path, QString *error)
{
    // Charts reached through chartOf are written first, each with its own part and workbook.
    for (auto it = m_charts.begin(); it != m_charts.end(); ++it)
        it.value()->store(m_package);
    // The DOM goes back into the package only here; until then, edits live in m_xml.
    m_package.setDom(m_mainPart, m_xml);
    m_package.setContentType(m_mainPart, QLatin1String(kDocumentType));
    return m_package.save(path, error);
}

bool DocxDocument::saveAs(const QString &path, QString *error)
{
    // An empty path is refused here; saveCopy itself does not check it.
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("no file name");
        return false;
    }
    return saveCopy(path, error);
}

QDomElement DocxDocument::body() const
{
    return m_xml.documentElement().firstChildElement(QStringLiteral("w:body"));
}

QDomElement DocxDocument::bookmarkStart(const QString &name) const
{
    for (const QDomElement &start : WordXml::descendants(body(), QStringLiteral("w:bookmarkStart"))) {
        // When names repeat, the first marker with the name wins.
        if (start.attribute(QStringLiteral("w:name")) == name)
            return start;
    }
    return QDomElement();
}

QDomElement DocxDocument::bookmarkEnd(const QDomElement &start) const
{
    const QString id = start.attribute(QStringLiteral("w:id"));
    // Ends are matched by w:id, not by name.
    for (const QDomElement &end : WordXml::descendants(body(), QStringLiteral("w:bookmarkEnd"))) {
        if (end.attribute(QStringLiteral("w:id")) == id)
            return end;
    }
    return QDomElement();
}

DocxRange DocxDocument::bookmarkRange(const QString &name) const
{
    const QDomElement start = bookmarkStart(name);
    if (start.isNull())
        return DocxRange();
    const QDomElement end = bookmarkEnd(start);
    const QDomElement startCell = WordXml::ancestor(start, QStringLiteral("w:tc"));
    const QDomElement endCell = WordXml::ancestor(end, QStringLiteral("w:tc"));
    // Markers in two different cells of one table make the range the whole table; within one cell,
    // or outside tables, it stays a bookmark.
    if (!startCell.isNull() && !endCell.isNull() && startCell != endCell) {
        const QDomElement table = WordXml::ancestor(startCell, QStringLiteral("w:tbl"));
        if (table == WordXml::ancestor(endCell, QStringLiteral("w:tbl")))
            return DocxRange::ofElement(DocxRange::Table, table);
    }
    return DocxRange::ofBookmark(name);
}

bool DocxDocument::setText(const DocxRange &range, const QString &text)
{
    QList<QDomElement> nodes;
    // Empty text adds no run, so the range is simply cleared; otherwise the run takes the
    // formatting found at the range's start.
    if (!text.isEmpty())
        nodes.append(WordXml::run(m_xml, text, runPropertiesAt(range)));
    return replaceContent(range, nodes);
}

QString DocxDocument::text(const DocxRange &range) const
{
    // These kinds take the whole element's text; the other kinds collect their runs.
    if (range.kind == DocxRange::Cell || range.kind == DocxRange::Table || range.kind == DocxRange::Caret)
        return WordXml::text(range.element);
    QString collected;
    QDomNode paragraph;
    for (const QDomElement &run : runs(range)) {
        // Runs from paragraphs "ab" and "c" give "ab\rc".
        if (!paragraph.isNull() && run.parentNode() != paragraph)
            collected += QLatin1Char('\r'); // the object model's paragraph mark
        paragraph = run.parentNode();
        collected += WordXml::runText(run);
    }
    return collected;
}

bool DocxDocument::replaceContent(const DocxRange &range, const QList<QDomElement> &nodes)
{
    switch (range.kind) {
    case DocxRange::Bookmark:
        return replaceBookmarkContent(range.bookmark, nodes);
    case DocxRange::Cell:
        replaceCellContent(range.element, nodes);
        return true;
    // Nodes go at the start of the paragraph, after its properties, each inserted ahead of the
    // same node so their order holds.
    case DocxRange::Caret: {
        QDomElement paragraph = range.element;
        QDomElement pPr = paragraph.firstChildElement(QStringLiteral("w:pPr"));
        QDomNode before = pPr.isNull() ? paragraph.firstChild() : pPr.nextSibling();
        for (const QDomElement &node : nodes)
            paragraph.insertBefore(node, before);
        return true;
    }
    case DocxRange::Table:
    // Whole tables and empty ranges cannot take content, and false tells the caller so.
    case DocxRange::Nowhere:
        break;
    }
    return false;
}

bool DocxDocument::replaceBookmarkContent(const QString &name, const QList<QDomElement> &nodes)
{
    QDomElement start = bookmarkStart(name);
    QDomElement end = bookmarkEnd(start);
    if (start.isNull() || end.isNull())
        return false;
    QDomElement first = start.parentNode().toElement();
    QDomElement last = end.parentNode().toElement();
    // Both markers must sit directly in paragraphs.
    if (first.tagName() != QLatin1String("w:p") || last.tagName() != QLatin1String("w:p"))
        return false;
    if (first == last) {
        // Same paragraph: everything between the markers goes, except bookmark markers and
        // paragraph properties.
        removeSiblingsBetween(start.nextSiblingElement(), end);
    } else if (first.parentNode() == last.parentNode()) {
        // Across paragraphs: what the bookmark spans collapses into the
        // first paragraph, which takes in the rest of the last one.
        removeSiblingsBetween(start.nextSiblingElement(), QDomElement());
        for (QDomElement block = first.nextSiblingElement(); block != last;) {
            QDomElement next = block.nextSiblingElement();
            first.parentNode().removeChild(block);
            block = next;
        }
        // The last paragraph loses its content up to the end marker. What is left, the end marker
        // and the text after it, moves into the first paragraph before the last one is removed.
        removeSiblingsBetween(last.firstChildElement(), end);
        for (QDomNode node = last.firstChild(); !node.isNull();) {
            QDomNode next = node.nextSibling();
            if (node.toElement().tagName() != QLatin1String("w:pPr"))
                first.appendChild(node);
            node = next;
        }
        last.parentNode().removeChild(last);
    } else {
        qDebug().noquote() << "docx: bookmark" << name << "spans cells; its text is left as it is";
        return false;
    }
    // New content lands just before the end marker, which now sits in first.
    for (const QDomElement &node : nodes)
        first.insertBefore(node, end);
    return true;
}

void DocxDocument::replaceCellContent(QDomElement cell, const QList<QDomElement> &nodes)
{
    // Markers are gathered before clearing, so they survive by moving into the new paragraph
    // around the content.
    QList<QDomElement> starts = WordXml::descendants(cell, QStringLiteral("w:bookmarkStart"));
    QList<QDomElement> ends = WordXml::descendants(cell, QStringLiteral("w:bookmarkEnd"));
    const QDomElement firstParagraph = cell.firstChildElement(QStringLiteral("w:p"));
    const QDomElement pPr = firstParagraph.firstChildElement(QStringLiteral("w:pPr"));
    // The cell ends with a single paragraph that keeps the first paragraph's properties; every
    // other child except w:tcPr is removed.
    QDomElement paragraph = m_xml.createElement(QStringLiteral("w:p"));
    if (!pPr.isNull())
        paragraph.appendChild(pPr.cloneNode(true));
    for (QDomElement e : starts)
        paragraph.appendChild(e);
    for (const QDomElement &node : nodes)
        paragraph.appendChild(node);
    for (QDomElement e : ends)
        paragraph.appendChild(e);
    for (QDomNode node = cell.firstChild(); !node.isNull();) {
        QDomNode next = node.nextSibling();
        if (node.toElement().tagName() != QLatin1String("w:tcPr"))
            cell.removeChild(node);
        node = next;
    }
    cell.appendChild(paragraph);
}

QDomElement DocxDocument::runPropertiesAt(const DocxRange &range) const
{
    QDomElement from;
    if (range.kind == DocxRange::Bookmark) {
        const QDomElement start = bookmarkStart(range.bookmark);
        // The first run inside the bookmark, else the run before it.
        for (QDomElement e = start.nextSiblingElement(); !e.isNull(); e = e.nextSiblingElement()) {
            if (e.tagName() == QLatin1String("w:bookmarkEnd") && e.attribute(QStringLiteral("w:id"))
                                                                      == start.attribute(QStringLiteral("w:id")))
                break;
            if (e.tagName() == QLatin1String("w:r"))
                return e.firstChildElement(QStringLiteral("w:rPr"));
        }
        // Otherwise the run before it, searched only among the start marker's siblings.
        for (QDomElement e = start.previousSiblingElement(); !e.isNull(); e = e.previousSiblingElement()) {
            if (e.tagName() == QLatin1String("w:r"))
                return e.firstChildElement(QStringLiteral("w:rPr"));
        }
        // No run either way: fall back to the paragraph holding the start marker.
        from = start.parentNode().toElement();
    } else if (!range.element.isNull()) {
        // For a cell, table or caret, the first run anywhere within the element; failing that, the
        // mark of the element itself or of its first paragraph.
        const QList<QDomElement> found = WordXml::descendants(range.element, QStringLiteral("w:r"));
        if (!found.isEmpty())
            return found.first().firstChildElement(QStringLiteral("w:rPr"));
        from = range.element.tagName() == QLatin1String("w:p")
            ? range.element
            : range.element.firstChildElement(QStringLiteral("w:p"));
    }
    // The paragraph mark's properties, for an empty place.
    return from.firstChildElement(QStringLiteral("w:pPr")).firstChildElement(QStringLiteral("w:rPr"));
}

QDomElement DocxDocument::paragraphAt(const DocxRange &range, bool last) const
{
    switch (range.kind) {
    case DocxRange::Bookmark: {
        const QDomElement start = bookmarkStart(range.bookmark);
        // With last set, the end marker's paragraph; null when the marker lies outside a
        // paragraph.
        const QDomElement marker = last ? bookmarkEnd(start) : start;
        return marker.parentNode().toElement().tagName() == QLatin1String("w:p") ? marker.parentNode().toElement()
                                                                                  : QDomElement();
    }
    case DocxRange::Cell:
    case DocxRange::Table: {
        const QList<QDomElement> found = WordXml::descendants(range.element, QStringLiteral("w:p"));
        // First or last paragraph in document order, paragraphs of nested tables included.
        return found.isEmpty() ? QDomElement() : (last ? found.last() : found.first());
    }
    case DocxRange::Caret:
        return range.element;
    case DocxRange::Nowhere:
        break;
    }
    return QDomElement();
}

QList<QDomElement> DocxDocument::paragraphs(const DocxRange &range) const
{
    // Cells and tables list every paragraph within them, including those of nested tables.
    if (range.kind == DocxRange::Cell || range.kind == DocxRange::Table)
        return WordXml::descendants(range.element, QStringLiteral("w:p"));
    const QDomElement first = paragraphAt(range, false);
    const QDomElement last = paragraphAt(range, true);
    QList<QDomElement> found;
    bool inside = false;
    // Collects body paragraphs in order, from the first paragraph through the last.
    for (const QDomElement &p : WordXml::descendants(body(), QStringLiteral("w:p"))) {
        inside = inside || p == first;
        if (inside)
            found.append(p);
        if (p == last)
            break;
    }
    return found;
}

QList<QDomElement> DocxDocument::runs(const DocxRange &range) const
{
    if (range.kind != DocxRange::Bookmark) {
        QList<QDomElement> found;
        for (const QDomElement &p : paragraphs(range))
            found += WordXml::children(p, QStringLiteral("w:r"));
        return found;
    }
    const QDomElement start = bookmarkStart(range.bookmark);
    const QDomElement end = bookmarkEnd(start);
    QList<QDomElement> found;
    bool inside = false;
    // Walks the body's elements, taking the runs met after the start marker and before the end
    // marker, across paragraphs.
    for (const QDomElement &e : WordXml::allElements(body())) {
        if (e == start)
            inside = true;
        else if (e == end)
            break;
        else if (inside && e.tagName() == QLatin1String("w:r"))
            found.append(e);
    }
    return found;
}

void DocxDocument::setRunProperty(const DocxRange &range, const QDomElement &property)
{
    // Each target gets its own clone, since a DOM node has only one parent.
    for (QDomElement r : runs(range)) {
        QDomElement rPr = WordXml::properties(r, QStringLiteral("w:rPr"));
        WordXml::setOrderedChild(rPr, property.cloneNode(true).toElement());
    }
    // The paragraph marks too, so text typed there later looks the same.
    for (QDomElement p : paragraphs(range)) {
        QDomElement pPr = WordXml::properties(p, QStringLiteral("w:pPr"));
        QDomElement rPr = pPr.firstChildElement(QStringLiteral("w:rPr"));
        if (rPr.isNull()) {
            rPr = m_xml.createElement(QStringLiteral("w:rPr"));
            WordXml::setOrderedChild(pPr, rPr);
        }
        WordXml::setOrderedChild(rPr, property.cloneNode(true).toElement());
    }
}

void DocxDocument::setAlignment(const DocxRange &range, int alignment)
{
    // Out-of-range values are clamped: 5 gives both, and -1 gives left.
    static const char *const values[] = {"left", "center", "right", "both"};
    const QString value = QLatin1String(values[qBound(0, alignment, 3)]);
    for (QDomElement p : paragraphs(range)) {
        QDomElement pPr = WordXml::properties(p, QStringLiteral("w:pPr"));
        WordXml::setOrderedChild(pPr, WordXml::element(m_xml, QStringLiteral("w:jc"), QStringLiteral("w:val"), value));
    }
}

bool DocxDocument::insertAfter(const DocxRange &range, const QString &text)
{
    QDomElement paragraph = paragraphAt(range, true);
    if (paragraph.isNull())
        return false;
    QDomNode after;
    // New text goes right after the bookmark's end marker, or at the end of the paragraph for
    // other ranges.
    if (range.kind == DocxRange::Bookmark)
        after = bookmarkEnd(bookmarkStart(range.bookmark));
    else
        after = paragraph.lastChild();
    // Only the text before the first \r or \n joins the current paragraph.
    const int breakAt = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    const QString inline_ = breakAt < 0 ? text : text.left(breakAt);
    if (!inline_.isEmpty()) {
        QDomElement r = WordXml::run(m_xml, inline_, runPropertiesAt(range));
        paragraph.insertAfter(r, after);
        after = r;
    }
    if (breakAt < 0)
        return true;
    // A paragraph mark: what followed the range moves to a new paragraph
    // with the same paragraph properties.
    QDomElement next = m_xml.createElement(QStringLiteral("w:p"));
    QDomElement pPr = paragraph.firstChildElement(QStringLiteral("w:pPr"));
    if (!pPr.isNull()) {
        QDomElement copy = pPr.cloneNode(true).toElement();
        // A section ends with the last paragraph, which stays last.
        QDomElement sectPr = pPr.firstChildElement(QStringLiteral("w:sectPr"));
        if (!sectPr.isNull())
            pPr.removeChild(sectPr);
        next.appendChild(copy);
    }
    // Everything after the inserted run moves into the new paragraph.
    for (QDomNode node = after.isNull() ? QDomNode() : after.nextSibling(); !node.isNull();) {
        QDomNode following = node.nextSibling();
        next.appendChild(node);
        node = following;
    }
    paragraph.parentNode().insertAfter(next, paragraph);
    QString rest = text.mid(breakAt + 1);
    // A \r\n pair counts as one break: for "x\r\ny" breakAt is 1 and rest is "y".
    if (text.midRef(breakAt, 2) == QLatin1String("\r\n"))
        rest = text.mid(breakAt + 2);
    // Further text goes into the new paragraph through recursion, which splits again at each later
    // break.
    if (!rest.isEmpty())
        return insertAfter(DocxRange::ofElement(DocxRange::Caret, next), rest);
    return true;
}

QDomElement DocxDocument::tableOf(const DocxRange &range) const
{
    if (range.kind == DocxRange::Table)
        return range.element;
    if (range.kind == DocxRange::Cell)
        return WordXml::ancestor(range.element, QStringLiteral("w:tbl"));
    return WordXml::ancestor(paragraphAt(range, false), QStringLiteral("w:tbl"));
}

QDomElement DocxDocument::paragraphBelow(QDomElement block)
{
    // Non-block siblings, such as bookmarks or section properties, are skipped.
    QDomElement next = block.nextSiblingElement();
    while (!next.isNull() && !isBlock(next))
        next = next.nextSiblingElement();
    const bool fromTable = block.tagName() == QLatin1String("w:tbl");
    if (next.isNull() && !fromTable)
        return QDomElement(); // already on the last line
    // From a table with nothing or another table below, an empty paragraph is made after it. For
    // p, tbl, tbl, the paragraph reaches the first table, recurses, and a new paragraph appears
    // between the two tables.
    if (next.isNull() || (fromTable && next.tagName() == QLatin1String("w:tbl"))) {
        // A table is always followed by a paragraph mark.
        QDomElement paragraph = m_xml.createElement(QStringLiteral("w:p"));
        block.parentNode().insertAfter(paragraph, block);
        return paragraph;
    }
    return next.tagName() == QLatin1String("w:tbl") ? paragraphBelow(next) : next;
}

DocxRange DocxDocument::moveDown(const DocxRange &range, int lines)
{
    // A table range starts from the table; other ranges start from their last paragraph, lifted to
    // the enclosing table when inside one.
    QDomElement from = range.kind == DocxRange::Table ? range.element : paragraphAt(range, true);
    if (from.isNull())
        return range;
    // Inside a table the line below lies past the table.
    const QDomElement table = WordXml::ancestor(from, QStringLiteral("w:tbl"));
    if (!table.isNull())
        from = table;
    // Lines are taken as paragraphs: the server lays nothing out itself.
    const int steps = from.tagName() == QLatin1String("w:tbl") ? 1 : qMax(1, lines);
    for (int step = 0; step < steps; ++step) {
        const QDomElement next = paragraphBelow(from);
        if (next.isNull())
            break;
        from = next;
    }
    // The original range comes back when no paragraph was reached.
    return from.tagName() == QLatin1String("w:p") ? DocxRange::ofElement(DocxRange::Caret, from) : range;
}

DocxRange DocxDocument::typeParagraph(const DocxRange &range)
{
    QDomElement paragraph = paragraphAt(range, true);
    if (paragraph.isNull())
        return range;
    QDomElement created = m_xml.createElement(QStringLiteral("w:p"));
    QDomElement pPr = paragraph.firstChildElement(QStringLiteral("w:pPr"));
    // Properties are copied without the section properties.
    if (!pPr.isNull()) {
        QDomElement copy = pPr.cloneNode(true).toElement();
        copy.removeChild(copy.firstChildElement(QStringLiteral("w:sectPr")));
        created.appendChild(copy);
    }
    // At a caret, the new empty paragraph goes before it and the caret stays on its paragraph;
    // otherwise the new paragraph goes after and becomes the caret.
    if (range.kind == DocxRange::Caret) {
        paragraph.parentNode().insertBefore(created, paragraph);
        return range;
    }
    paragraph.parentNode().insertAfter(created, paragraph);
    return DocxRange::ofElement(DocxRange::Caret, created);
}

bool DocxDocument::pasteTable(const DocxRange &range, const QDomElement &table)
{
    QDomElement paragraph = paragraphAt(range, false);
    if (paragraph.isNull() || table.isNull())
        return false;
    // Deep copy into this document. Bookmarks are stripped so bookmarkStart keeps finding the
    // template's own markers, and drawings get fresh ids; the table goes before the range's first
    // paragraph.
    QDomElement copy = m_xml.importNode(table, true).toElement();
    removeBookmarks(copy);
    renumberDrawings(copy);
    paragraph.parentNode().insertBefore(copy, paragraph);
    return true;
}

bool DocxDocument::insertPageBreak(const DocxRange &range)
{
    QDomElement r = m_xml.createElement(QStringLiteral("w:r"));
    r.appendChild(WordXml::element(m_xml, QStringLiteral("w:br"), QStringLiteral("w:type"), QStringLiteral("page")));
    // At a caret the break starts the paragraph; elsewhere it closes the range's last paragraph.
    if (range.kind == DocxRange::Caret)
        return replaceContent(range, {r});
    QDomElement paragraph = paragraphAt(range, true);
    // False when the range has no paragraph, for instance a bookmark whose end sits outside one.
    if (paragraph.isNull())
        return false;
    paragraph.appendChild(r);
    return true;
}

void DocxDocument::removeBookmarks(QDomElement element)
{
    for (const QString &tag : {QStringLiteral("w:bookmarkStart"), QStringLiteral("w:bookmarkEnd")}) {
        // Markers are listed first and then removed from their parents one by one.
        for (QDomElement marker : WordXml::descendants(element, tag))
            marker.parentNode().removeChild(marker);
    }
}

void DocxDocument::renumberDrawings(QDomElement element)
{
    // Each drawing takes the next id, so pasted copies don't repeat ids already in the document.
    for (QDomElement docPr : WordXml::descendants(element, QStringLiteral("wp:docPr")))
        docPr.setAttribute(QStringLiteral("id"), nextDrawingId());
}

QList<QDomElement> DocxDocument::tables() const
{
    QList<QDomElement> found;
    // Tables directly in the body and in block content controls, recursively; tables nested in
    // cells are not listed.
    std::function<void(const QDomElement &)> collect = [&](const QDomElement &container) {
        for (QDomElement e = container.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            if (e.tagName() == QLatin1String("w:tbl"))
                found.append(e);
            else if (e.tagName() == QLatin1String("w:sdt"))
                collect(e.firstChildElement(QStringLiteral("w:sdtContent")));
        }
    };
    collect(body());
    return found;
}

QList<QDomElement> DocxDocument::inlineShapes() const
{
    return WordXml::descendants(body(), QStringLiteral("wp:inline"));
}

int DocxDocument::nextDrawingId()
{
    // Pre-increment: after open saw a highest id of 7, calls return 8, 9 and so on.
    return ++m_lastDrawingId;
}

DocxChart *DocxDocument::chartOf(const QDomElement &inlineShape)
{
    // The shape's first c:chart; a shape without one gives null.
    const QDomElement chart = WordXml::descendants(inlineShape, QStringLiteral("c:chart")).value(0);
    if (chart.isNull())
        return nullptr;
    const QString part = m_package.relationshipTarget(m_mainPart, chart.attribute(QStringLiteral("r:id")));
    if (part.isEmpty())
        return nullptr;
    // One DocxChart per chart part, shared by every node that reaches it and written out by
    // saveCopy. A failed load is not cached, so a later call tries again.
    auto found = m_charts.find(part);
    if (found == m_charts.end()) {
        auto loaded = std::make_shared<DocxChart>();
        if (!loaded->load(m_package, part))
            return nullptr;
        found = m_charts.insert(part, loaded);
    }
    return found.value().get();
}

int DocxDocument::textWidthTwips() const
{
    const QDomElement sectPr = body().lastChildElement(QStringLiteral("w:sectPr"));
    // Page width minus the side margins, from the body's last section properties. Missing values
    // fall back to 11906 and 1800, giving 8306.
    const int width = sectPr.firstChildElement(QStringLiteral("w:pgSz")).attribute(QStringLiteral("w:w"), "11906").toInt();
    const QDomElement margins = sectPr.firstChildElement(QStringLiteral("w:pgMar"));
    return width - margins.attribute(QStringLiteral("w:left"), "1800").toInt()
        - margins.attribute(QStringLiteral("w:right"), "1800").toInt();
}
