#ifndef GBKTEXTFILE_H
#define GBKTEXTFILE_H

#include <QString>

// Text files in GBK, as the settings files are stored (their declaration says
// GB2312, whose decoders lose characters such as 喆 that only GBK has, so
// readers decode GBK themselves instead of trusting the declaration).
class GbkTextFile
{
public:
    // Replaces the file at path in one step: a failed write leaves the old
    // file as it was. Characters GBK cannot hold are written as "?".
    static bool Write(const QString &path, const QString &text, QString *error = nullptr);
    static bool Read(const QString &path, QString &text, QString *error = nullptr);

private:
    GbkTextFile() = delete;
};

#endif
