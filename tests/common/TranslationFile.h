#ifndef TRANSLATIONFILE_H
#define TRANSLATIONFILE_H

// A translation file made for a test: the sources and their translations
// in the context "QObject", written as a .ts text and compiled with Qt's
// lrelease into the .qm file the program loads.
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QVector>

namespace TranslationFile {

// Returns the .qm path, empty when it could not be made.
inline QString Make(const QDir &dir, const QVector<QPair<QString, QString>> &messages)
{
    const QString ts = dir.filePath("English.ts");
    const QString qm = dir.filePath("English.qm");
    QString text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
                   "<TS version=\"2.1\" language=\"en\"><context><name>QObject</name>";
    for (const auto &m : messages)
        text += "<message><source>" + m.first + "</source><translation>" + m.second + "</translation></message>";
    text += "</context></TS>\n";
    QFile source(ts);
    if (!source.open(QIODevice::WriteOnly) || source.write(text.toUtf8()) < 0)
        return QString();
    source.close();
    QProcess lrelease;
    lrelease.start(QLibraryInfo::location(QLibraryInfo::BinariesPath) + "/lrelease", {ts, "-qm", qm});
    if (!lrelease.waitForFinished(30000) || !QFile::exists(qm))
        return QString();
    return qm;
}

} // namespace TranslationFile

#endif
