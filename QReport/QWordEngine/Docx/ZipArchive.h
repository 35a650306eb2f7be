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
    // The most a package's entries may hold together, and a package file
    // may take: a few entries each under the cap above must not take the
    // station's memory either (a "zip bomb" of deflated zeros).
    static constexpr qint64 kLargestPackage = 512 * 1024 * 1024;

    // Why a package was not read.
    enum class Refusal { None, Unreadable, TooLarge };

    // Every entry's size is checked against the caps before any is inflated.
    static bool readFile(const QString &path, Entries &entries, QString *error, Refusal *refusal = nullptr);
    static bool readBytes(const QByteArray &zip, Entries &entries, QString *error, Refusal *refusal = nullptr);
    static bool writeBytes(const Entries &entries, QByteArray &zip, QString *error);
    // Written to a temporary file and renamed over the target, so a failed
    // save never leaves half a report under the operator's file name.
    static bool writeFile(const QString &path, const Entries &entries, QString *error);
};

#endif
