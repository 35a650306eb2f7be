#include "GbkTextFile.h"

#include <QFile>
#include <QSaveFile>
#include <QTextCodec>

namespace {
QTextCodec *Gbk()
{
    return QTextCodec::codecForName("GBK");
}

bool Fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}
} // namespace

bool GbkTextFile::Write(const QString &path, const QString &text, QString *error)
{
    QTextCodec *codec = Gbk();
    if (!codec)
        return Fail(error, QStringLiteral("no GBK text codec"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Fail(error, file.errorString());
    const QByteArray bytes = codec->fromUnicode(text);
    // A short text sits in the device's buffer until commit, and commit
    // does not notice when writing it out falls short (a full disk): flush
    // first, so such a write is refused and the old file stays.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return Fail(error, reason);
    }
    if (!file.commit())
        return Fail(error, file.errorString());
    return true;
}

bool GbkTextFile::Read(const QString &path, QString &text, QString *error)
{
    if (!Gbk())
        return Fail(error, QStringLiteral("no GBK text codec"));
    QByteArray bytes;
    if (!ReadBytes(path, bytes, error))
        return false;
    text = Decode(bytes);
    return true;
}

bool GbkTextFile::ReadBytes(const QString &path, QByteArray &bytes, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(error, file.errorString());
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Fail(error, file.errorString());
    return true;
}

QString GbkTextFile::Decode(const QByteArray &bytes)
{
    QTextCodec *codec = Gbk();
    return codec ? codec->toUnicode(bytes) : QString();
}
