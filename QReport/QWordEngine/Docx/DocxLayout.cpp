#include "DocxLayout.h"

#include "DocxContents.h"
#include "DocxDocument.h"
#include "LibreOfficeLayout.h"
#include "WordXml.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QElapsedTimer>
#include <QTemporaryDir>

QByteArray DocxLayout::fingerprint(DocxDocument &document)
{
    return QCryptographicHash::hash(document.xml().toByteArray(-1), QCryptographicHash::Sha1);
}

bool DocxLayout::measure(DocxDocument &document, LayoutResult &result)
{
    QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("layout.docx"));
    QString error;
    QElapsedTimer timer;
    timer.start();
    // Without an office to lay it out, the copy would be saved for nothing.
    if (!LibreOfficeLayout::available(&error) || !folder.isValid() || !document.saveCopy(copy, &error)
        || !LibreOfficeLayout::measure(copy, result, &error)) {
        qWarning().noquote() << "docx: no layout pass (" + error + "): page numbers are estimated";
        return false;
    }
    ++m_passes;
    qDebug().noquote() << "docx: layout pass" << result.pages << "pages in" << timer.elapsed() << "ms";
    return true;
}

bool DocxLayout::updateFields(DocxDocument &document, const DocxRange &range)
{
    const QDomElement contents = DocxContents::fieldIn(document, range);
    if (contents.isNull())
        return false;
    LayoutResult result;
    if (!measure(document, result)) {
        DocxContents::markForUpdate(document, contents);
        m_measured.clear();
        return true;
    }
    DocxContents::rebuild(document, contents, result.headings);
    // The entries now carry the numbers the pass laid out with: the count
    // stands for the document as it is after the rebuild.
    m_pages = result.pages;
    m_measured = fingerprint(document);
    return true;
}

int DocxLayout::pageCount(DocxDocument &document)
{
    // The whole document as text: made only when there is a count to keep.
    if (!m_measured.isEmpty() && fingerprint(document) == m_measured)
        return m_pages;
    LayoutResult result;
    if (!measure(document, result))
        return estimate(document);
    m_pages = result.pages;
    m_measured = fingerprint(document);
    return m_pages;
}

// One page, and one more for every break the text asks for itself.
int DocxLayout::estimate(DocxDocument &document)
{
    const QDomElement body = document.body();
    int pages = 1;
    for (const QDomElement &br : WordXml::descendants(body, QStringLiteral("w:br")))
        pages += br.attribute(QStringLiteral("w:type")) == QLatin1String("page") ? 1 : 0;
    pages += WordXml::descendants(body, QStringLiteral("w:pageBreakBefore")).size();
    for (const QDomElement &sectPr : WordXml::descendants(body, QStringLiteral("w:sectPr"))) {
        const bool continuous = sectPr.firstChildElement(QStringLiteral("w:type")).attribute(QStringLiteral("w:val"))
            == QLatin1String("continuous");
        pages += (sectPr.parentNode().toElement().tagName() == QLatin1String("w:pPr") && !continuous) ? 1 : 0;
    }
    return pages;
}
