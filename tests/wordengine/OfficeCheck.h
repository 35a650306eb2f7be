#ifndef OFFICECHECK_H
#define OFFICECHECK_H

#include <QString>
#include <QStringList>
#include <QVector>

// What LibreOffice makes of a written document: it is converted to PDF with
// a profile of the test's own, then read with poppler's tools.
struct RenderedDocument
{
    bool converted = false;
    QString text;   // pdftotext
    int images = 0; // rows of type "image" in pdfimages -list
    int pages = 0;  // pdfinfo
    QString pdf;
};

class OfficeCheck
{
public:
    // All documents in one office start (starting it is the slow part).
    static QVector<RenderedDocument> render(const QStringList &documents, const QString &outputFolder);
    // The first page of a PDF as a PNG, for looking at.
    static bool pagePicture(const QString &pdf, int page, const QString &pngStem);
};

#endif
