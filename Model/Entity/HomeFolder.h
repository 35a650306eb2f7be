#ifndef HOMEFOLDER_H
#define HOMEFOLDER_H

#include <QString>

// Where the settings point before the operator chose a folder. The station
// once defaulted to the root of a drive; here that is the user's home.
class HomeFolder
{
public:
    // The home folder with a trailing "/", as the drive roots were written.
    static QString Root();

private:
    HomeFolder() = delete;
};

#endif
