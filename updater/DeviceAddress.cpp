#include "DeviceAddress.h"

#include <QtGlobal>

namespace {
// The address the sonar head is given at the factory.
const char kPrivateSonarHeadAddress[] = "192.168.1.10";
} // namespace

QString DeviceAddress::DefaultSonarHead()
{
    const QString configured = qEnvironmentVariable("ARDVANE_SONAR_ADDR").trimmed();
    if (configured.isEmpty())
        return QString::fromLatin1(kPrivateSonarHeadAddress);
    const int colon = configured.lastIndexOf(QLatin1Char(':'));
    return colon < 0 ? configured : configured.left(colon);
}
