#ifndef BENCHFOLDER_H
#define BENCHFOLDER_H

#include <QString>

// Where a benchmark writes its large recordings: the folder the named
// environment variable gives (kept between runs, so a recording is made
// once), else a temporary folder removed when the program ends.
class BenchFolder
{
public:
    static QString Path(const char *environmentVariable);
};

#endif
