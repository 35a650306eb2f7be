/*
 * Edits WordprocessingML tables in a document's DOM. It finds rows and cells by one-based
 * position, adds new tables after a range's last paragraph and inserts blank copies of a row. It
 * also writes column widths, row heights, layout, borders and cell shading. Each writer builds its
 * elements from document.xml() and places them with WordXml::setOrderedChild under the properties
 * element that WordXml::properties gives. Sizes arrive in points and are stored in twips, and
 * colours arrive as integers and are stored as hex text.
 */
#include "DocxTables.h"

#include "DocxDocument.h"
#include "WordXml.h"

namespace {

// A colour value that colourHex writes as auto instead of as hex digits.
const int kAutomaticColour = -16777216;

void clearTexts(QDomElement row)
{
    // Removes every child of each paragraph in the row except its w:pPr, so the paragraph
    // formatting stays while runs and text go.
    for (QDomElement p : WordXml::descendants(row, QStringLiteral("w:p"))) {
        for (QDomNode node = p.firstChild(); !node.isNull();) {
            // The next sibling is taken before removal, since a removed node no longer leads on to
            // the rest of the paragraph.
            QDomNode next = node.nextSibling();
            if (node.toElement().tagName() != QLatin1String("w:pPr"))
                p.removeChild(node);
            node = next;
        }
    }
}

} // namespace

QDomElement DocxTables::row(const QDomElement &table, int row)
{
    // Rows are one-based; zero, negative or past-the-end numbers give a null element.
    if (row < 1)
        return QDomElement();
    const QList<QDomElement> rows = WordXml::children(table, QStringLiteral("w:tr"));
    return rows.value(row - 1);
}

QDomElement DocxTables::cell(const QDomElement &table, int row, int column)
{
    if (column < 1)
        return QDomElement();
    // A bad row gives a null row whose w:tc list is empty, so the cell is null as well.
    return WordXml::children(DocxTables::row(table, row), QStringLiteral("w:tc")).value(column - 1);
}

bool DocxTables::setColumnWidth(DocxDocument &document, const QDomElement &table, int column, double points)
{
    // QList::value gives a null element for an index out of range, so the check below catches a
    // bad column.
    QDomElement gridColumn = WordXml::children(table.firstChildElement(QStringLiteral("w:tblGrid")),
                                               QStringLiteral("w:gridCol"))
                                 .value(column - 1);
    if (column < 1 || gridColumn.isNull())
        return false;
    const QString twips = QString::number(WordXml::pointsToTwips(points));
    gridColumn.setAttribute(QStringLiteral("w:w"), twips);
    // The cell at the same position in each row gets the new width too; rows with fewer cells are
    // skipped.
    for (const QDomElement &tr : WordXml::children(table, QStringLiteral("w:tr"))) {
        QDomElement tc = WordXml::children(tr, QStringLiteral("w:tc")).value(column - 1);
        if (tc.isNull())
            continue;
        QDomElement width = WordXml::element(document.xml(), QStringLiteral("w:tcW"), QStringLiteral("w:w"), twips);
        width.setAttribute(QStringLiteral("w:type"), QStringLiteral("dxa"));
        WordXml::setOrderedChild(WordXml::properties(tc, QStringLiteral("w:tcPr")), width);
    }
    return true;
}

bool DocxTables::setRowHeight(DocxDocument &document, const QDomElement &table, int row, double points)
{
    QDomElement tr = DocxTables::row(table, row);
    if (tr.isNull())
        return false;
    QDomElement height = WordXml::element(document.xml(), QStringLiteral("w:trHeight"), QStringLiteral("w:val"),
                                          QString::number(WordXml::pointsToTwips(points)));
    // atLeast lets the row grow taller than this height when its content needs more room.
    height.setAttribute(QStringLiteral("w:hRule"), QStringLiteral("atLeast"));
    WordXml::setOrderedChild(WordXml::properties(tr, QStringLiteral("w:trPr")), height);
    return true;
}

bool DocxTables::insertRowsBelow(DocxDocument &document, const QDomElement &cell, int count)
{
    Q_UNUSED(document)
    QDomElement tr = WordXml::ancestor(cell, QStringLiteral("w:tr"));
    // Works from any cell inside the row, since the enclosing w:tr is the one copied; a count
    // below one changes nothing.
    if (tr.isNull() || count < 1)
        return false;
    for (int i = 0; i < count; ++i) {
        QDomElement copy = tr.cloneNode(true).toElement();
        clearTexts(copy);
        for (QDomElement merge : WordXml::descendants(copy, QStringLiteral("w:vMerge")))
            merge.removeAttribute(QStringLiteral("w:val")); // continues the merge above
        // Each copy goes straight after the original row, so all copies end up below it, and being
        // identical their order does not show.
        tr.parentNode().insertAfter(copy, tr);
    }
    return true;
}

QDomElement DocxTables::add(DocxDocument &document, const DocxRange &range, int rows, int columns)
{
    const QList<QDomElement> paragraphs = document.paragraphs(range);
    // Nothing is added for a range without paragraphs, or for fewer than one row or column.
    if (paragraphs.isEmpty() || rows < 1 || columns < 1)
        return QDomElement();
    QDomDocument xml = document.xml();
    QDomElement table = xml.createElement(QStringLiteral("w:tbl"));
    QDomElement tblPr = xml.createElement(QStringLiteral("w:tblPr"));
    QDomElement width = WordXml::element(xml, QStringLiteral("w:tblW"), QStringLiteral("w:w"), QStringLiteral("0"));
    width.setAttribute(QStringLiteral("w:type"), QStringLiteral("auto"));
    tblPr.appendChild(width);
    table.appendChild(tblPr);
    QDomElement grid = xml.createElement(QStringLiteral("w:tblGrid"));
    // The text width is split evenly by integer division: 9000 twips over 4 columns makes each
    // grid column and each cell 2250 twips, and any remainder is dropped.
    const QString columnWidth = QString::number(document.textWidthTwips() / columns);
    for (int c = 0; c < columns; ++c)
        grid.appendChild(WordXml::element(xml, QStringLiteral("w:gridCol"), QStringLiteral("w:w"), columnWidth));
    table.appendChild(grid);
    for (int r = 0; r < rows; ++r) {
        QDomElement tr = xml.createElement(QStringLiteral("w:tr"));
        for (int c = 0; c < columns; ++c) {
            QDomElement tc = xml.createElement(QStringLiteral("w:tc"));
            QDomElement tcPr = xml.createElement(QStringLiteral("w:tcPr"));
            QDomElement tcW = WordXml::element(xml, QStringLiteral("w:tcW"), QStringLiteral("w:w"), columnWidth);
            tcW.setAttribute(QStringLiteral("w:type"), QStringLiteral("dxa"));
            tcPr.appendChild(tcW);
            tc.appendChild(tcPr);
            // Each cell gets an empty paragraph, since a cell must hold at least one.
            tc.appendChild(xml.createElement(QStringLiteral("w:p")));
            tr.appendChild(tc);
        }
        table.appendChild(tr);
    }
    // The table goes after the range's last paragraph, in that paragraph's parent, so it lands in
    // the body or in a cell alike.
    QDomElement at = paragraphs.last();
    at.parentNode().insertAfter(table, at);
    // A table needs a paragraph mark after it, in a cell as in the body.
    QDomElement next = table.nextSiblingElement();
    if (next.isNull() || next.tagName() != QLatin1String("w:p"))
        at.parentNode().insertAfter(xml.createElement(QStringLiteral("w:p")), table);
    return table;
}

bool DocxTables::autoFit(DocxDocument &document, QDomElement table, int behaviour)
{
    // Behaviour 0 fixes the layout at the grid's total width, 1 lets the width follow the content,
    // and 2 fills the full width; any other value changes nothing and gives false.
    if (behaviour < 0 || behaviour > 2)
        return false;
    QDomDocument xml = document.xml();
    QDomElement tblPr = WordXml::properties(table, QStringLiteral("w:tblPr"));
    QDomElement layout = WordXml::element(xml, QStringLiteral("w:tblLayout"), QStringLiteral("w:type"),
                                          behaviour == 0 ? QStringLiteral("fixed") : QStringLiteral("autofit"));
    WordXml::setOrderedChild(tblPr, layout);
    QDomElement width = xml.createElement(QStringLiteral("w:tblW"));
    if (behaviour == 2) {
        width.setAttribute(QStringLiteral("w:w"), QStringLiteral("5000")); // fiftieths of a percent
        width.setAttribute(QStringLiteral("w:type"), QStringLiteral("pct"));
    } else if (behaviour == 1) {
        width.setAttribute(QStringLiteral("w:w"), QStringLiteral("0"));
        width.setAttribute(QStringLiteral("w:type"), QStringLiteral("auto"));
    } else {
        // The fixed width is the sum of the grid columns, so columns of 3000 and 2500 twips give
        // 5500 dxa.
        int total = 0;
        for (const QDomElement &column : WordXml::children(table.firstChildElement(QStringLiteral("w:tblGrid")),
                                                           QStringLiteral("w:gridCol")))
            total += column.attribute(QStringLiteral("w:w")).toInt();
        width.setAttribute(QStringLiteral("w:w"), QString::number(total));
        width.setAttribute(QStringLiteral("w:type"), QStringLiteral("dxa"));
    }
    WordXml::setOrderedChild(tblPr, width);
    return true;
}

bool DocxTables::setBorder(DocxDocument &document, QDomElement table, int which, int style)
{
    static const char *const sides[] = {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"};
    // which must lie from -1 to -6; any other value changes nothing and gives false.
    if (which > -1 || which < -6)
        return false;
    QDomDocument xml = document.xml();
    QDomElement tblPr = WordXml::properties(table, QStringLiteral("w:tblPr"));
    QDomElement borders = tblPr.firstChildElement(QStringLiteral("w:tblBorders"));
    // An existing border list is reused, so sides set by earlier calls stay in the same list.
    if (borders.isNull()) {
        borders = xml.createElement(QStringLiteral("w:tblBorders"));
        WordXml::setOrderedChild(tblPr, borders);
    }
    // The side is picked by -which - 1, so -1 gives w:top, -3 gives w:bottom and -6 gives
    // w:insideV. Style 0 writes nil to remove the line, and any other style draws a single line of
    // size 4 (eighths of a point) in the automatic colour.
    QDomElement side = WordXml::element(xml, QLatin1String(sides[-which - 1]), QStringLiteral("w:val"),
                                        style == 0 ? QStringLiteral("nil") : QStringLiteral("single"));
    side.setAttribute(QStringLiteral("w:sz"), QStringLiteral("4"));
    side.setAttribute(QStringLiteral("w:space"), QStringLiteral("0"));
    side.setAttribute(QStringLiteral("w:color"), QStringLiteral("auto"));
    WordXml::setOrderedChild(borders, side);
    return true;
}

QString DocxTables::colourHex(int colour)
{
    if (colour == kAutomaticColour)
        return QStringLiteral("auto");
    // The integer holds red in its lowest byte, then green, then blue, so 0x0000FF gives FF0000
    // and 0x80FF00 gives 00FF80.
    const int red = colour & 0xFF;
    const int green = (colour >> 8) & 0xFF;
    const int blue = (colour >> 16) & 0xFF;
    return QStringLiteral("%1%2%3")
        .arg(red, 2, 16, QLatin1Char('0'))
        .arg(green, 2, 16, QLatin1Char('0'))
        .arg(blue, 2, 16, QLatin1Char('0'))
        .toUpper();
}

void DocxTables::setShading(DocxDocument &document, QDomElement cell, const QString &property, int value)
{
    QDomElement tcPr = WordXml::properties(cell, QStringLiteral("w:tcPr"));
    QDomElement shading = tcPr.firstChildElement(QStringLiteral("w:shd"));
    // A missing w:shd is first made clear with automatic colour and fill, so setting one attribute
    // leaves the others at those defaults.
    if (shading.isNull()) {
        shading = WordXml::element(document.xml(), QStringLiteral("w:shd"), QStringLiteral("w:val"),
                                   QStringLiteral("clear"));
        shading.setAttribute(QStringLiteral("w:color"), QStringLiteral("auto"));
        shading.setAttribute(QStringLiteral("w:fill"), QStringLiteral("auto"));
        WordXml::setOrderedChild(tcPr, shading);
    }
    // property must be lowercase. Texture 0 gives clear and any other value gives solid, and an
    // unknown name leaves the shading as it was or as just made.
    if (property == QLatin1String("texture"))
        shading.setAttribute(QStringLiteral("w:val"), value == 0 ? QStringLiteral("clear") : QStringLiteral("solid"));
    else if (property == QLatin1String("foregroundpatterncolor"))
        shading.setAttribute(QStringLiteral("w:color"), colourHex(value));
    else if (property == QLatin1String("backgroundpatterncolor"))
        shading.setAttribute(QStringLiteral("w:fill"), colourHex(value));
}
