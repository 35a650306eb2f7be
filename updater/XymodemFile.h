#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// The firmware image, read into memory once when the reader is created, so
// a file rewritten during an update cannot mix two versions on the wire.
class XymodemFile : public QObject
{
    Q_OBJECT
public:
    // A file that cannot be opened or read is not reported; it reads as empty.
    explicit XymodemFile(const QString &name);

    int FileSize() const;
    // The name exactly as given to the constructor.
    QString FileName() const;
    // Block n of nBlockSize bytes, a short last block filled up with 0x00;
    // empty past the end of the image.
    QByteArray ReadBlock(int n);
    void SetBlockSize(int size);

private:
    int nPos = 0;          // byte offset of the block last read
    int nBlockSize = 1024;
    QString strName;
    QByteArray baImage;
};
