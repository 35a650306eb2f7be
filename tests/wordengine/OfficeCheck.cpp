/*
 * Runs external command-line tools to see how LibreOffice renders written documents. render
 * converts every document to PDF in a single soffice start with a throwaway profile, then reads
 * each resulting PDF with poppler's pdftotext, pdfimages and pdfinfo into a RenderedDocument.
 * pagePicture rasterises one page with pdftoppm. Every tool goes through run, which gives back
 * standard output, or an empty string when the process does not finish in time.
 */
#include "OfficeCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// Standard error is not read, and only standard output is returned. When waitForFinished fails, on
// timeout or error, the process is killed and waited for so that no child outlives the call, and
// the empty result then reads as "no output" to every caller.
QString run(const QString &program, const QStringList &arguments, int timeoutMs = 60000)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

QVector<RenderedDocument> OfficeCheck::render(const QStringList &documents, const QString &outputFolder)
{
    // One result per input, in input order, so callers can pair results with documents by index;
    // an empty list starts no process.
    QVector<RenderedDocument> rendered(documents.size());
    if (documents.isEmpty())
        return rendered;
    // A fresh user profile in a temporary directory keeps the conversion from using or altering a
    // profile already on the machine; it is removed when render returns.
    QTemporaryDir profile;
    QStringList arguments = {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                             QStringLiteral("--headless"), QStringLiteral("--norestore"),
                             QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"),
                             outputFolder};
    arguments += documents;
    // Four minutes for the whole batch. Its output is ignored, and success is judged per document
    // by whether its PDF appears.
    run(QStringLiteral("soffice"), arguments, 240000);
    for (int i = 0; i < documents.size(); ++i) {
        RenderedDocument &result = rendered[i];
        // soffice names the output after the input's base name, so a.docx becomes
        // outputFolder/a.pdf.
        result.pdf = QDir(outputFolder).filePath(QFileInfo(documents.at(i)).completeBaseName() + ".pdf");
        result.converted = QFileInfo::exists(result.pdf);
        if (!result.converted)
            continue;
        result.text = run(QStringLiteral("pdftotext"), {result.pdf, QStringLiteral("-")});
        // Counts the rows whose third column is "image": a row such as "1 0 image 400 200 rgb ..."
        // counts, while the header, the dashed line and other types such as smask do not.
        for (const QString &line : run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), result.pdf})
                                       .split(QLatin1Char('\n'))) {
            const QStringList columns = line.simplified().split(QLatin1Char(' '));
            result.images += columns.size() > 2 && columns.at(2) == QLatin1String("image") ? 1 : 0;
        }
        const QRegularExpressionMatch pages =
            QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(run(QStringLiteral("pdfinfo"), {result.pdf}));
        // "Pages:          3" gives 3, and missing or unreadable pdfinfo output gives 0.
        result.pages = pages.hasMatch() ? pages.captured(1).toInt() : 0;
    }
    return rendered;
}

bool OfficeCheck::pagePicture(const QString &pdf, int page, const QString &pngStem)
{
    // Renders only the page asked for (-f and -l equal) at 60 dpi. -singlefile makes pdftoppm
    // write pngStem.png without a page suffix, which is the file checked for below.
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                     QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                     QString::number(page), QStringLiteral("-singlefile"), pdf, pngStem});
    return QFileInfo::exists(pngStem + QStringLiteral(".png"));
}
