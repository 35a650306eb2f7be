/*
 * Opens a local file with the desktop's default application, after first asking xdg-mime whether
 * its MIME type has a default. HasHandler answers true whenever it cannot tell (no xdg-mime, a
 * timeout or a crash), so only an empty answer stops Open.
 */
#include "DesktopHandler.h"

#include <QDebug>
#include <QDesktopServices>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {
// xdg-mime reads a few small lists; a query that takes longer than this
// is taken for one that cannot tell.
const int kQueryMs = 3000;
} // namespace

bool DesktopHandler::Open(const QString &path)
{
    if (!HasHandler(path))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool DesktopHandler::HasHandler(const QString &path)
{
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (query.isEmpty())
        return true;
    const QString kind = QMimeDatabase().mimeTypeForFile(path).name();
    QProcess process;
    process.start(query, {QStringLiteral("query"), QStringLiteral("default"), kind});
    if (!process.waitForFinished(kQueryMs) || process.exitStatus() != QProcess::NormalExit) {
        // The process is killed and waited for, so the QProcess is not destroyed while it is still
        // running.
        process.kill();
        process.waitForFinished();
        return true;
    }
    const QByteArray application = process.readAllStandardOutput().trimmed();
    qDebug() << "desktop handler for" << kind << ":" << application;
    return !application.isEmpty();
}
