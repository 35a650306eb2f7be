/*
 * Resolves where benchmark inputs live: the folder an environment variable names, created if
 * needed, or else one temporary folder for the whole process. KeptFile names a file there by stem
 * and a hash prefix of madeFrom.
 */
#include "BenchFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>

#include <memory>

QString BenchFolder::Path(const char *environmentVariable)
{
    // Static, so every call made without the variable shares the one folder, which is created on
    // first need.
    static std::unique_ptr<QTemporaryDir> temporary;
    const QString named = qEnvironmentVariable(environmentVariable);
    if (!named.isEmpty()) {
        QDir().mkpath(named);
        return named;
    }
    if (!temporary)
        temporary = std::make_unique<QTemporaryDir>();
    return temporary->path();
}

QString BenchFolder::KeptFile(const char *environmentVariable, const QString &stem, const QByteArray &madeFrom,
                              const QString &suffix)
{
    // Takes the first 12 hex digits of the SHA-1, 48 bits.
    const QByteArray hash = QCryptographicHash::hash(madeFrom, QCryptographicHash::Sha1).toHex().left(12);
    return Path(environmentVariable) + QLatin1Char('/') + stem + QLatin1Char('-') + QString::fromLatin1(hash)
           + suffix;
}
