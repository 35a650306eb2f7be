/*
 * Reads and rewrites one chart part of a DOCX package together with its embedded workbook. load
 * parses the chart XML, works out which sheet cells hold the series name, categories and values,
 * and reads every cell of the workbook's first sheet into a map keyed by (row, column). Callers
 * then change cells or the source block. store calls refresh to rewrite the series formulas,
 * caches and per-slice fills from that map, then writes the chart XML and a rebuilt worksheet back
 * into the package.
 */
#include "DocxChart.h"

#include "DocxPackage.h"
#include "WordXml.h"
#include "XmlNesting.h"

#include <QRegularExpression>

namespace {

const char *const kSheetNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// Pie slices need a fill of their own: LibreOffice leaves slices without an
// explicit fill undrawn when the chart asks for varied colours.
const char *const kSliceColours[] = {"4472C4", "ED7D31", "A5A5A5", "FFC000", "5B9BD5", "70AD47",
                                     "264478", "9E480E", "636363", "997300", "255E91", "43682B"};

// A missing tag gives a null element, because value(0) on an empty list returns a default element.
QDomElement firstDescendant(const QDomElement &root, const QString &tag)
{
    return WordXml::descendants(root, tag).value(0);
}

} // namespace

// Fails only when the chart XML does not parse or has no series. A chart without an embedded
// workbook still loads and keeps an empty sheet map.
bool DocxChart::load(const DocxPackage &package, const QString &chartPart)
{
    m_part = chartPart;
    if (!XmlNesting::SetContent(m_xml, package.part(chartPart), false, XmlNesting::kDocumentDepth)
        || series().isNull())
        return false;
    // An empty result means no workbook was found, and store then writes only the chart XML.
    m_workbookPart = package.relationshipTargetOfType(chartPart, QStringLiteral("/package"));
    readBlockFromFormulas();
    if (!m_workbookPart.isEmpty())
        readSheet(package.part(m_workbookPart));
    return true;
}

QDomElement DocxChart::series() const
{
    return firstDescendant(m_xml.documentElement(), QStringLiteral("c:ser"));
}

// Example: name formula "Sheet1!$B$1" gives header row 1 and value column 2; categories
// "Sheet1!$A$2:$A$5" give category column 1. A formula that does not parse leaves the earlier
// value in place.
void DocxChart::readBlockFromFormulas()
{
    const QDomElement ser = series();
    const QString name = firstDescendant(ser.firstChildElement(QStringLiteral("c:tx")), QStringLiteral("c:f")).text();
    const QString categories =
        firstDescendant(ser.firstChildElement(QStringLiteral("c:cat")), QStringLiteral("c:f")).text();
    int row = 0, column = 0, top = 0, left = 0, bottom = 0, right = 0;
    if (parseCell(name.section(QLatin1Char('!'), -1), row, column)) {
        m_headerRow = row;
        m_valueColumn = column;
    }
    if (parseBlock(categories.section(QLatin1Char('!'), -1), top, left, bottom, right))
        m_categoryColumn = left;
    // The last row starts at the header. Unless setSource is called, blockColumn uses lastUsedRow,
    // which extends the block to the sheet's data.
    m_lastRow = m_headerRow;
}

void DocxChart::readSheet(const QByteArray &workbook)
{
    DocxPackage sheetPackage;
    if (!sheetPackage.loadBytes(workbook, nullptr))
        return;
    QStringList shared;
    const QDomDocument strings = sheetPackage.dom(QStringLiteral("xl/sharedStrings.xml"));
    for (const QDomElement &si : WordXml::children(strings.documentElement(), QStringLiteral("si")))
        shared.append(si.text());
    const QDomDocument sheet = sheetPackage.dom(sheetPackage.firstPartIn(QStringLiteral("xl/worksheets/sheet")));
    for (const QDomElement &c : WordXml::descendants(sheet.documentElement(), QStringLiteral("c"))) {
        int row = 0, column = 0;
        // Cells whose reference is not a plain A1-style address are skipped.
        if (!parseCell(c.attribute(QStringLiteral("r")), row, column))
            continue;
        const QString type = c.attribute(QStringLiteral("t"));
        QString value;
        if (type == QLatin1String("inlineStr"))
            value = c.firstChildElement(QStringLiteral("is")).text();
        else if (type == QLatin1String("s"))
            value = shared.value(c.firstChildElement(QStringLiteral("v")).text().toInt());
        else
            value = c.firstChildElement(QStringLiteral("v")).text();
        m_sheet.insert({row, column}, value);
    }
}

// Rebuilds the first worksheet from the cell map alone, so anything else in that part is not
// carried over. The original bytes come back unchanged when the workbook cannot be read.
QByteArray DocxChart::writeWorkbook(const QByteArray &original) const
{
    DocxPackage sheetPackage;
    if (!sheetPackage.loadBytes(original, nullptr))
        return original;
    const QString sheetPart = sheetPackage.firstPartIn(QStringLiteral("xl/worksheets/sheet"));
    QDomDocument sheet;
    QDomElement root = sheet.createElement(QStringLiteral("worksheet"));
    root.setAttribute(QStringLiteral("xmlns"), QLatin1String(kSheetNamespace));
    sheet.appendChild(root);
    QDomElement data = sheet.createElement(QStringLiteral("sheetData"));
    root.appendChild(data);
    QDomElement row;
    // Starting at 0 makes the first cell always open a row, since every stored row is at least 1.
    // A new row opens each time the row number changes, so cells of one row must come out of the
    // map together.
    int rowNumber = 0;
    for (auto it = m_sheet.constBegin(); it != m_sheet.constEnd(); ++it) {
        if (it.key().first != rowNumber) {
            rowNumber = it.key().first;
            row = sheet.createElement(QStringLiteral("row"));
            row.setAttribute(QStringLiteral("r"), rowNumber);
            data.appendChild(row);
        }
        QDomElement c = sheet.createElement(QStringLiteral("c"));
        c.setAttribute(QStringLiteral("r"), columnName(it.key().second) + QString::number(rowNumber));
        bool numeric = false;
        // Text that converts to a double is written as a number ("12.5"). Anything else, including
        // an empty string, is written as an inline string ("Q1").
        it.value().toDouble(&numeric);
        if (numeric) {
            QDomElement v = sheet.createElement(QStringLiteral("v"));
            v.appendChild(sheet.createTextNode(it.value()));
            c.appendChild(v);
        } else {
            c.setAttribute(QStringLiteral("t"), QStringLiteral("inlineStr"));
            QDomElement is = sheet.createElement(QStringLiteral("is"));
            QDomElement t = sheet.createElement(QStringLiteral("t"));
            t.appendChild(sheet.createTextNode(it.value()));
            is.appendChild(t);
            c.appendChild(is);
        }
        row.appendChild(c);
    }
    sheetPackage.setDom(sheetPart, sheet);
    return sheetPackage.toBytes(nullptr);
}

void DocxChart::store(DocxPackage &package)
{
    // refresh runs first so the chart's formulas and caches match the cells that go into the
    // workbook.
    refresh();
    package.setDom(m_part, m_xml);
    if (!m_workbookPart.isEmpty())
        package.setPart(m_workbookPart, writeWorkbook(package.part(m_workbookPart)));
}

QString DocxChart::cell(int row, int column) const
{
    return m_sheet.value({row, column});
}

void DocxChart::setCell(int row, int column, const QString &value)
{
    // Rows and columns start at 1. Storing an empty value deletes the cell, so lastUsedRow no
    // longer counts it.
    if (row < 1 || column < 1)
        return;
    if (value.isEmpty())
        m_sheet.remove({row, column});
    else
        m_sheet.insert({row, column}, value);
}

void DocxChart::setSource(int headerRow, int categoryColumn, int valueColumn, int lastRow)
{
    m_headerRow = headerRow;
    m_categoryColumn = categoryColumn;
    m_valueColumn = valueColumn;
    // A last row above the header is raised to the header row, which gives an empty block. From
    // here on the block size no longer follows the sheet.
    m_lastRow = qMax(headerRow, lastRow);
    m_explicitSource = true;
}

// Returns the largest row that holds a cell in the category or value column, and at least the
// header row; cells in other columns do not extend the block.
int DocxChart::lastUsedRow() const
{
    int last = m_headerRow;
    for (auto it = m_sheet.constBegin(); it != m_sheet.constEnd(); ++it) {
        const int column = it.key().second;
        if (it.key().first > last && (column == m_categoryColumn || column == m_valueColumn))
            last = it.key().first;
    }
    return last;
}

QStringList DocxChart::categories() const
{
    return blockColumn(m_categoryColumn);
}

QStringList DocxChart::values() const
{
    return blockColumn(m_valueColumn);
}

QStringList DocxChart::blockColumn(int column) const
{
    QStringList found;
    // Example: header 1 and last 4 read rows 2, 3 and 4. A missing cell gives an empty string, so
    // every point keeps its position.
    const int last = m_explicitSource ? m_lastRow : lastUsedRow();
    for (int row = m_headerRow + 1; row <= last; ++row)
        found.append(cell(row, column));
    return found;
}

void DocxChart::writeCache(QDomElement reference, const QString &formula, const QStringList &points, bool numeric)
{
    // The existing formula text is replaced. The reference is expected to already contain a c:f
    // element.
    QDomElement f = reference.firstChildElement(QStringLiteral("c:f"));
    while (f.hasChildNodes())
        f.removeChild(f.firstChild());
    f.appendChild(m_xml.createTextNode(formula));
    const QString cacheTag = numeric ? QStringLiteral("c:numCache") : QStringLiteral("c:strCache");
    QDomElement cache = m_xml.createElement(cacheTag);
    if (numeric) {
        QDomElement format = m_xml.createElement(QStringLiteral("c:formatCode"));
        format.appendChild(m_xml.createTextNode(QStringLiteral("General")));
        cache.appendChild(format);
    }
    QDomElement count = m_xml.createElement(QStringLiteral("c:ptCount"));
    // ptCount counts every row, while blank numeric points are left out with their idx kept.
    // Example: ["3","","5"] gives ptCount 3 and points idx 0 and 2.
    count.setAttribute(QStringLiteral("val"), points.size());
    cache.appendChild(count);
    for (int i = 0; i < points.size(); ++i) {
        if (numeric && points.at(i).isEmpty())
            continue; // a blank cell is no point
        QDomElement pt = m_xml.createElement(QStringLiteral("c:pt"));
        pt.setAttribute(QStringLiteral("idx"), i);
        QDomElement v = m_xml.createElement(QStringLiteral("c:v"));
        v.appendChild(m_xml.createTextNode(points.at(i)));
        pt.appendChild(v);
        cache.appendChild(pt);
    }
    QDomElement old = reference.firstChildElement(cacheTag);
    if (old.isNull())
        reference.appendChild(cache);
    else
        reference.replaceChild(cache, old);
}

void DocxChart::refresh()
{
    QDomElement ser = series();
    const QStringList names = categories();
    const QStringList numbers = values();
    const int first = m_headerRow + 1;
    // Example: header 1 and four categories give rows 2 to 5, "Sheet1!$A$2:$A$5". With no
    // categories the range still spans one row. The sheet name is always Sheet1.
    const int last = qMax(first, m_headerRow + names.size());
    auto block = [&](int column) {
        return QStringLiteral("Sheet1!$%1$%2:$%1$%3").arg(columnName(column)).arg(first).arg(last);
    };
    writeCache(firstDescendant(ser.firstChildElement(QStringLiteral("c:tx")), QStringLiteral("c:strRef")),
               QStringLiteral("Sheet1!$%1$%2").arg(columnName(m_valueColumn)).arg(m_headerRow),
               {cell(m_headerRow, m_valueColumn)}, false);
    writeCache(firstDescendant(ser.firstChildElement(QStringLiteral("c:cat")), QStringLiteral("c:strRef")),
               block(m_categoryColumn), names, false);
    writeCache(firstDescendant(ser.firstChildElement(QStringLiteral("c:val")), QStringLiteral("c:numRef")),
               block(m_valueColumn), numbers, true);

    // Old per-point entries are removed first, so slices left over from a longer list do not
    // remain.
    for (QDomElement point : WordXml::children(ser, QStringLiteral("c:dPt")))
        ser.removeChild(point);
    QDomElement before = ser.firstChildElement(QStringLiteral("c:dLbls"));
    if (before.isNull())
        before = ser.firstChildElement(QStringLiteral("c:cat"));
    // Twelve colours; slice 12 reuses the colour of slice 0.
    const int colours = int(sizeof(kSliceColours) / sizeof(kSliceColours[0]));
    for (int i = 0; i < names.size(); ++i) {
        QDomDocument fragment;
        // Parsed without namespace processing, so "c:dPt" stays a plain tag name and the xmlns
        // declarations are ordinary attributes. They are removed after import so the element uses
        // the chart's own prefixes.
        fragment.setContent(QStringLiteral("<c:dPt xmlns:c=\"c\" xmlns:a=\"a\"><c:idx val=\"%1\"/>"
                                           "<c:bubble3D val=\"0\"/><c:spPr><a:solidFill><a:srgbClr val=\"%2\"/>"
                                           "</a:solidFill><a:ln><a:solidFill><a:srgbClr val=\"FFFFFF\"/></a:solidFill>"
                                           "</a:ln></c:spPr></c:dPt>")
                                .arg(i)
                                .arg(QLatin1String(kSliceColours[i % colours])),
                            false);
        QDomElement point = m_xml.importNode(fragment.documentElement(), true).toElement();
        point.removeAttribute(QStringLiteral("xmlns:c"));
        point.removeAttribute(QStringLiteral("xmlns:a"));
        ser.insertBefore(point, before);
    }
}

// Example: "$AB$12" gives column 1*26+2 = 28 and row 12. Up to three letters and seven digits are
// accepted, and row 0 is refused.
bool DocxChart::parseCell(const QString &reference, int &row, int &column)
{
    static const QRegularExpression pattern(QStringLiteral("^\\$?([A-Za-z]{1,3})\\$?([0-9]{1,7})$"));
    const QRegularExpressionMatch match = pattern.match(reference.trimmed());
    if (!match.hasMatch())
        return false;
    column = 0;
    for (const QChar c : match.captured(1).toUpper())
        column = column * 26 + (c.unicode() - 'A' + 1);
    row = match.captured(2).toInt();
    return row > 0;
}

// A single cell counts as a one-cell block, and reversed corners are put in order: "B5:A2" gives
// top 2, left 1, bottom 5, right 2.
bool DocxChart::parseBlock(const QString &reference, int &top, int &left, int &bottom, int &right)
{
    QStringList corners = reference.split(QLatin1Char(':'));
    if (corners.size() == 1)
        corners.append(corners.first());
    if (corners.size() != 2 || !parseCell(corners.at(0), top, left) || !parseCell(corners.at(1), bottom, right))
        return false;
    if (bottom < top)
        std::swap(top, bottom);
    if (right < left)
        std::swap(left, right);
    return true;
}

// Bijective base 26: 28 gives digit 1 ('B'), then 1 gives digit 0 ('A'), so "AB"; 26 gives "Z". A
// column of zero or less gives an empty name.
QString DocxChart::columnName(int column)
{
    QString name;
    while (column > 0) {
        const int digit = (column - 1) % 26;
        name.prepend(QChar('A' + digit));
        column = (column - 1) / 26;
    }
    return name;
}
