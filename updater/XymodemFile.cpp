/*
 * Holds the whole image in memory and serves it as fixed-size, zero-padded blocks.
 */
#include "XymodemFile.h"

#include <QFile>

XymodemFile::XymodemFile(const QString &name) : strName(name)
{
    QFile file(name);
    if (file.open(QIODevice::ReadOnly))
        baImage = file.readAll();
}

int XymodemFile::FileSize() const
{
    return baImage.size();
}

QString XymodemFile::FileName() const
{
    return strName;
}

QByteArray XymodemFile::ReadBlock(int n)
{
    if (n < 0 || nBlockSize <= 0)
        return {};
    // Example: 2500 bytes in 1024-byte blocks gives block 2 as 452 bytes plus 572 zeros; block 3
    // is empty.
    const qint64 pos = qint64(n) * nBlockSize;
    if (pos >= baImage.size())
        return {};
    nPos = int(pos);
    QByteArray block = baImage.mid(nPos, nBlockSize);
    block.append(QByteArray(nBlockSize - block.size(), '\0'));
    return block;
}

void XymodemFile::SetBlockSize(int size)
{
    nBlockSize = size;
}
