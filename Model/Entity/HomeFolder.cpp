#include "HomeFolder.h"

#include <QDir>

QString HomeFolder::Root()
{
    // Every frame's display record starts with this folder: the frames of
    // a thread share one copy of the text rather than hold one each.
    thread_local QString shared;
    const QString fresh = QDir::homePath() + QLatin1Char('/');
    if (fresh != shared)
        shared = fresh;
    return shared;
}
