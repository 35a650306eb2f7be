#ifndef ZIPARCHIVE_H
#define ZIPARCHIVE_H

#include <QByteArray>
#include <QPair>
#include <QString>
#include <QVector>

// The ZIP container of an Office package, read and written whole (a report
// package is a few megabytes at most). Entries keep their order, which
// matters: "[Content_Types].xml" is written first.
class ZipArchive
{
public:
    using Entries = QVector<QPair<QString, QByteArray>>;

    // The most an entry may hold, in bytes: a report template's largest part
    // (a picture) is a few megabytes. A package with a larger entry, or one
    // whose entry holds less than it claims, is refused whole.
    static constexpr qint64 kLargestEntry = 256 * 1024 * 1024;

    static bool readFile(const QString &path, Entries &entries, QString *error);
    static bool readBytes(const QByteArray &zip, Entries &entries, QString *error);
    static bool writeBytes(const Entries &entries, QByteArray &zip, QString *error);
    // Written to a temporary file and renamed over the target, so a failed
    // save never leaves half a report under the operator's file name.
    static bool writeFile(const QString &path, const Entries &entries, QString *error);
};

#endif
