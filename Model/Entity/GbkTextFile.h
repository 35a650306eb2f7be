#ifndef GBKTEXTFILE_H
#define GBKTEXTFILE_H

#include <QString>

// Text files in GBK, as the settings files are stored. Their declaration names
// GB2312, which lacks characters such as 喆; reading decodes GBK explicitly
// rather than relying on what codec that name happens to map to.
class GbkTextFile
{
public:
    // Replaces the file at path in one step: a failed write leaves the old
    // file as it was. Characters GBK cannot hold are written as "?": XML
    // texts have them as references already (RecordXml::ReferenceOutsideGbk).
    static bool Write(const QString &path, const QString &text, QString *error = nullptr);
    static bool Read(const QString &path, QString &text, QString *error = nullptr);
    static bool ReadBytes(const QString &path, QByteArray &bytes, QString *error = nullptr);
    static QString Decode(const QByteArray &bytes);

private:
    GbkTextFile() = delete;
};

#endif
