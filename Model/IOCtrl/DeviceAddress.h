#ifndef DEVICEADDRESS_H
#define DEVICEADDRESS_H

#include <QString>

// Where the two field devices are reached. The product's addresses are fixed
// private ones; ARDVANE_SONAR_ADDR and ARDVANE_WINCH_ADDR ("host:port")
// override them, so bench and test runs talk to stand-ins on loopback.
class DeviceAddress
{
public:
    QString strHost;
    int nPort = 0;

    static DeviceAddress SonarHead();
    static DeviceAddress Winch();

    // "host:port" from the variable, or the fallback when it is unset or
    // malformed (a malformed value is reported on the debug output).
    static DeviceAddress FromEnvironment(const char *variable, const DeviceAddress &fallback);
    static bool Parse(const QString &text, DeviceAddress &out);
};

#endif
