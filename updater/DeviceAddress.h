#pragma once

#include <QString>

// Where the updater looks for the sonar head unless the user types another address.
class DeviceAddress
{
public:
    // The head's fixed private address, or the host part of
    // ARDVANE_SONAR_ADDR ("host:port") when that is set.
    static QString DefaultSonarHead();

    static constexpr int kDefaultPort = 2040;
};
