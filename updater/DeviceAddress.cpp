/*
 * Resolves the sonar head's address from a built-in default, overridden by an environment
 * variable, and parses "host:port" text.
 */
#include "DeviceAddress.h"

#include "DeviceDefaults.h"

#include <QDebug>

DeviceAddress DeviceAddress::DefaultSonarHead()
{
    DeviceAddress address;
    // The built-in default is parsed first, so a malformed override still leaves a usable address.
    Parse(QString::fromLatin1(ARDVANE_DEFAULT_SONAR_HEAD), address);
    const QString configured = qEnvironmentVariable("ARDVANE_SONAR_ADDR").trimmed();
    if (!configured.isEmpty() && !Parse(configured, address))
        qDebug() << "ARDVANE_SONAR_ADDR is not host:port, ignored:" << configured;
    return address;
}

bool DeviceAddress::Parse(const QString &text, DeviceAddress &out)
{
    // The last colon is used, so "fe80::1:23" gives host "fe80::1" and port 23; a leading colon
    // fails.
    const int colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return false;
    bool ok = false;
    const int port = text.mid(colon + 1).toInt(&ok);
    const QString host = text.left(colon).trimmed();
    if (!ok || port < 1 || port > 65535 || host.isEmpty())
        return false;
    out.strHost = host;
    out.nPort = port;
    return true;
}
