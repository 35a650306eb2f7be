/*
 * Writes a minimal word-processing package for tests and builds the WordprocessingML fragments
 * that go into its body. Callers join fragments from paragraph, bookmarked, table and pageBreak
 * into one body string and pass it to write. write wraps the body in a w:document with a single A4
 * section and zips it, with five fixed parts, through ZipArchive::writeFile. The fixed parts give
 * the main part the template content type and link the styles and settings parts, so a style named
 * by a fragment must be one defined in kStyles. Text is escaped before it lands in w:t, but style
 * names, bookmark names and bodyXml are inserted as given.
 */
#include "MiniTemplate.h"

#include "ZipArchive.h"

namespace {

// Defaults cover the .rels and plain .xml parts, and overrides type the three word parts. The main
// part gets the template type (template.main+xml), which is what openPicksApplication expects to
// see replaced by the document type after a save.
const char *const kContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml\"/>"
    "<Override PartName=\"/word/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
    "<Override PartName=\"/word/settings.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml\"/>"
    "</Types>";

// The package-level relationship a reader follows to find the main part; rId1 is the only entry.
const char *const kPackageRelationships =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/></Relationships>";

// Links only styles and settings from the main part: a body built here can carry no pictures,
// charts or other related parts of its own.
const char *const kDocumentRelationships =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
    "Target=\"styles.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings\" "
    "Target=\"settings.xml\"/></Relationships>";

// Sizes are in half-points: 22 is 11 pt for the defaults and 32 is 16 pt for Heading1. Heading1
// carries outline level 0, which a contents field with \o "1-3" collects. TOC1 is the style
// contents entries are read back by, and Grid draws every border single at 4 eighths of a point.
const char *const kStyles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
    "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
    "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"DejaVu Sans\" w:hAnsi=\"DejaVu Sans\" "
    "w:eastAsia=\"WenQuanYi Micro Hei\"/><w:sz w:val=\"22\"/></w:rPr></w:rPrDefault></w:docDefaults>"
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/>"
    "<w:basedOn w:val=\"Normal\"/><w:pPr><w:outlineLvl w:val=\"0\"/></w:pPr><w:rPr><w:b/><w:sz w:val=\"32\"/>"
    "</w:rPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"TOC1\"><w:name w:val=\"toc 1\"/><w:basedOn w:val=\"Normal\"/>"
    "</w:style>"
    "<w:style w:type=\"table\" w:styleId=\"Grid\"><w:name w:val=\"Table Grid\"/><w:tblPr><w:tblBorders>"
    "<w:top w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
    "<w:left w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
    "<w:bottom w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
    "<w:right w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
    "<w:insideH w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
    "<w:insideV w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
    "</w:tblBorders></w:tblPr></w:style>"
    "</w:styles>";

// 720 twips is a half-inch default tab stop.
const char *const kSettings =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
    "<w:settings xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
    "<w:defaultTabStop w:val=\"720\"/></w:settings>";

// toHtmlEscaped turns &, <, > and " into entities, which is enough for text placed inside a w:t
// element.
QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

} // namespace

// The page is 11906 by 16838 twips (A4) with 1440-twip (one-inch) margins, and the body fragment
// goes before the w:sectPr because the section properties must stay the body's last child. arg
// substitutes in one pass, so a %1 inside bodyXml is left as it is.
bool MiniTemplate::write(const QString &path, const QString &bodyXml)
{
    // Only the w: and r: namespaces: the server declares what else it writes.
    const QString document =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                       "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                       "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                       "<w:body>%1<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
                       "<w:pgMar w:top=\"1440\" w:right=\"1440\" w:bottom=\"1440\" w:left=\"1440\" w:header=\"720\" "
                       "w:footer=\"720\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>")
            .arg(bodyXml);
    // Paths inside the package, each with its bytes; only the main part is built per call, and the
    // rest are the fixed strings above.
    const ZipArchive::Entries entries = {
        {QStringLiteral("[Content_Types].xml"), QByteArray(kContentTypes)},
        {QStringLiteral("_rels/.rels"), QByteArray(kPackageRelationships)},
        {QStringLiteral("word/_rels/document.xml.rels"), QByteArray(kDocumentRelationships)},
        {QStringLiteral("word/document.xml"), document.toUtf8()},
        {QStringLiteral("word/styles.xml"), QByteArray(kStyles)},
        {QStringLiteral("word/settings.xml"), QByteArray(kSettings)},
    };
    // The result is whatever ZipArchive::writeFile reports; write adds no check of its own.
    return ZipArchive::writeFile(path, entries, nullptr);
}

// An empty style leaves out w:pPr and empty text leaves out the run, so paragraph("") is just
// <w:p></w:p>. xml:space="preserve" keeps leading and trailing blanks, which replaceText's "Latin
// with blanks" row relies on.
QString MiniTemplate::paragraph(const QString &text, const QString &style)
{
    const QString properties =
        style.isEmpty() ? QString() : QStringLiteral("<w:pPr><w:pStyle w:val=\"%1\"/></w:pPr>").arg(style);
    const QString run = text.isEmpty()
        ? QString()
        : QStringLiteral("<w:r><w:t xml:space=\"preserve\">%1</w:t></w:r>").arg(escaped(text));
    return QStringLiteral("<w:p>%1%2</w:p>").arg(properties, run);
}

// Builds one paragraph with optional plain runs before and after a bookmark around a bold run.
// With empty inside text, bookmarkStart is followed directly by bookmarkEnd, giving an empty
// bookmark such as lbEmpty. Bookmarks in one body need distinct ids, so callers pass 2, 4 and so
// on for the second and later ones.
QString MiniTemplate::bookmarked(const QString &before, const QString &name, const QString &inside,
                                 const QString &after, int id)
{
    // Gives an empty string for empty text, so no empty run is written.
    auto run = [](const QString &text, bool bold) {
        if (text.isEmpty())
            return QString();
        return QStringLiteral("<w:r>%1<w:t xml:space=\"preserve\">%2</w:t></w:r>")
            .arg(bold ? QStringLiteral("<w:rPr><w:b/></w:rPr>") : QString(), escaped(text));
    };
    // The text inside is bold, so that a replacement can show it kept the
    // run's properties.
    return QStringLiteral("<w:p>%1<w:bookmarkStart w:id=\"%2\" w:name=\"%3\"/>%4<w:bookmarkEnd w:id=\"%2\"/>%5</w:p>")
        .arg(run(before, false))
        .arg(id)
        .arg(name, run(inside, true), run(after, false));
}

// The table is 9000 twips wide, split evenly by integer division: 3 columns give 3000 each (the
// exact string tableCells edits), and 7 give 1285. Rows and columns count from 1, and each cell
// holds one paragraph reading prefix + row + "." + column, e.g. "1." for row 2, column 3 gives
// "1.2.3"; an empty prefix gives "2.3".
QString MiniTemplate::table(int rows, int columns, const QString &cellPrefix)
{
    QString xml = QStringLiteral("<w:tbl><w:tblPr><w:tblStyle w:val=\"Grid\"/><w:tblW w:w=\"0\" w:type=\"auto\"/>"
                                 "</w:tblPr><w:tblGrid>");
    // One w:gridCol per column, the same width as each cell's w:tcW (dxa, twentieths of a point).
    for (int c = 0; c < columns; ++c)
        xml += QStringLiteral("<w:gridCol w:w=\"%1\"/>").arg(9000 / columns);
    xml += QStringLiteral("</w:tblGrid>");
    for (int r = 1; r <= rows; ++r) {
        xml += QStringLiteral("<w:tr>");
        for (int c = 1; c <= columns; ++c)
            xml += QStringLiteral("<w:tc><w:tcPr><w:tcW w:w=\"%1\" w:type=\"dxa\"/></w:tcPr>%2</w:tc>")
                       .arg(9000 / columns)
                       .arg(paragraph(QStringLiteral("%1%2.%3").arg(cellPrefix).arg(r).arg(c)));
        xml += QStringLiteral("</w:tr>");
    }
    return xml + QStringLiteral("</w:tbl>");
}

// A paragraph whose only run holds a page break, so each call starts a new page for whatever
// follows.
QString MiniTemplate::pageBreak()
{
    return QStringLiteral("<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>");
}
