#pragma once

#include <QString>

// Where the updater looks for the sonar head unless the user types another
// address: the head's address on the survey van's network, the same one the
// station uses, or ARDVANE_SONAR_ADDR ("host:port") when that is set.
class DeviceAddress
{
public:
    QString strHost;
    int nPort = 0;

    static DeviceAddress DefaultSonarHead();
    // False, with out untouched, unless text is "host:port" with a port of 1 to 65535.
    static bool Parse(const QString &text, DeviceAddress &out);
};
