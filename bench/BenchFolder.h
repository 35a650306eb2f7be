#ifndef BENCHFOLDER_H
#define BENCHFOLDER_H

#include <QByteArray>
#include <QString>

// Where a benchmark writes its large inputs: the folder the named
// environment variable gives (kept between runs, so an input is made
// once), else a temporary folder removed when the program ends.
class BenchFolder
{
public:
    static QString Path(const char *environmentVariable);
    // The path of a kept input in that folder: stem, a short hash of
    // madeFrom, then suffix. madeFrom is a sample of what the input's
    // generator gives, so that an input made before the generator changed
    // is never taken for one of today's.
    static QString KeptFile(const char *environmentVariable, const QString &stem, const QByteArray &madeFrom,
                            const QString &suffix);
};

#endif
