#ifndef ZIPFIXTURE_H
#define ZIPFIXTURE_H

#include <QByteArray>
#include <QString>
#include <QVector>

// ZIP packages written byte by byte, so that a test can make an entry claim
// a size its data does not have, or cut its data short, as a damaged or
// hostile report template would.
class ZipFixture
{
public:
    struct Entry
    {
        QString name;
        QByteArray data;       // the entry's real content
        qint64 claimedSize = -1;  // the size the headers give; -1: the real one
        bool zip64 = false;    // sizes in the zip64 extra field (forced past 4 GiB)
        int keptBytes = -1;    // compressed bytes actually written; -1: all
        qint64 zeros = 0;      // > 0: the content is this many zero bytes instead of data,
                               // deflated to about a thousandth without ever being held whole
    };

    // Deflated entries, one local header each, the central directory and its
    // end record.
    static QByteArray Package(const QVector<Entry> &entries);
    static bool Write(const QString &path, const QVector<Entry> &entries);
};

#endif
