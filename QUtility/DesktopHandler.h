#ifndef DESKTOPHANDLER_H
#define DESKTOPHANDLER_H

#include <QString>

// Opens a file with the application the desktop keeps for its kind, and
// says whether one was there. Qt hands the file to xdg-open and counts it
// opened as soon as xdg-open starts, though xdg-open may then find nothing
// to open it with; where the desktop's own xdg-mime can tell, a kind
// without an application is known before, so the operator can be told.
class DesktopHandler
{
public:
    static bool Open(const QString &path);

private:
    // False only when xdg-mime answers that no application opens the
    // file's kind; without xdg-mime, Qt's own answer decides.
    static bool HasHandler(const QString &path);
};

#endif
