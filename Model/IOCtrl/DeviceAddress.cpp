#include "DeviceAddress.h"

#include <QDebug>

namespace {
// The head and the winch's counter sit on the survey van's own network.
const char *const SonarHeadHost = "192.168.1.200";
const int SonarHeadPort = 2040;
const char *const WinchHost = "192.168.1.201";
const int WinchPort = 2000;
} // namespace

DeviceAddress DeviceAddress::SonarHead()
{
    return FromEnvironment("ARDVANE_SONAR_ADDR", {QString::fromLatin1(SonarHeadHost), SonarHeadPort});
}

DeviceAddress DeviceAddress::Winch()
{
    return FromEnvironment("ARDVANE_WINCH_ADDR", {QString::fromLatin1(WinchHost), WinchPort});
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
    out.strHost = text.left(colon).trimmed();
    out.nPort = port;
    return !out.strHost.isEmpty();
}
