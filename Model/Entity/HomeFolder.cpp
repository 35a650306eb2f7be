#include "HomeFolder.h"

#include <QDir>

QString HomeFolder::Root()
{
    return QDir::homePath() + QLatin1Char('/');
}
