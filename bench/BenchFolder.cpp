#include "BenchFolder.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

QString BenchFolder::Path(const char *environmentVariable)
{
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
