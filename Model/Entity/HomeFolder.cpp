#include "HomeFolder.h"

#include "SharedText.h"

#include <QDir>

QString HomeFolder::Root()
{
    // Every frame's display record starts with this folder.
    static SharedText<QString> shared;
    return shared.Take(QDir::homePath() + QLatin1Char('/'));
}
