/*
 * Resolves where the sonar head and the winch are reached. Each address comes from its environment
 * variable and falls back to a compiled-in default text. Both sources go through the same Parse.
 */
#include "DeviceAddress.h"

#include "DeviceDefaults.h"

#include <QDebug>

namespace {
// Parses the default text. If the text fails Parse, the result can be left with an empty host.
DeviceAddress Default(const char *text)
{
    DeviceAddress address;
    DeviceAddress::Parse(QString::fromLatin1(text), address);
    return address;
}
} // namespace

DeviceAddress DeviceAddress::SonarHead()
{
    return FromEnvironment("ARDVANE_SONAR_ADDR", Default(ARDVANE_DEFAULT_SONAR_HEAD));
}

DeviceAddress DeviceAddress::Winch()
{
    return FromEnvironment("ARDVANE_WINCH_ADDR", Default(ARDVANE_DEFAULT_WINCH));
}

DeviceAddress DeviceAddress::FromEnvironment(const char *variable, const DeviceAddress &fallback)
{
    const QString text = qEnvironmentVariable(variable);
    if (text.isEmpty())
        return fallback;
    DeviceAddress parsed;
    if (Parse(text, parsed))
        return parsed;
    qDebug() << variable << "is not host:port, ignored:" << text;
    return fallback;
}

bool DeviceAddress::Parse(const QString &text, DeviceAddress &out)
{
    const int colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return false;
    bool ok = false;
    const int port = text.mid(colon + 1).toInt(&ok);
    if (!ok || port < 1 || port > 65535)
        return false;
    // out is filled before the empty-host test. When that test fails, out still holds the trimmed
    // empty host and the port.
    out.strHost = text.left(colon).trimmed();
    out.nPort = port;
    return !out.strHost.isEmpty();
}
