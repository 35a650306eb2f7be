#include "MyImageUnitConverter.h"

#include <QApplication>
#include <QScreen>

namespace {
const double kPointsPerCentimeter = 28.35;
const double kPointsPerInch = 72.0;
const double kCentimetersPerInch = 2.54;
const int kDefaultDpi = 96;

// The desktop is only there in a widget application; a plain core or gui
// application has no desktop widget to ask.
const QScreen *Desktop()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
}
} // namespace

float MyImageUnitConverter::CentimetersToPoints(float cm)
{
    return static_cast<float>(cm * kPointsPerCentimeter);
}

int MyImageUnitConverter::PointsToPixel(float pt)
{
    return qRound(ScreenLogicalDpiY() * pt / kPointsPerInch);
}

int MyImageUnitConverter::CentimetersToPixel(float cm)
{
    // Rounded twice on purpose: first to the float points the template
    // speaks, then to whole pixels.
    return PointsToPixel(CentimetersToPoints(cm));
}

int MyImageUnitConverter::PixelToPoints(int px)
{
    return qRound(static_cast<double>(px) / ScreenLogicalDpiY() * kPointsPerInch);
}

float MyImageUnitConverter::PixelToCentimeters(int px)
{
    const double inches = static_cast<double>(px) / ScreenLogicalDpiY();
    return static_cast<float>(qRound(inches * kCentimetersPerInch * 100.0) / 100.0);
}

int MyImageUnitConverter::ScreenLogicalDpiY()
{
    const QScreen *screen = Desktop();
    return screen ? qRound(screen->logicalDotsPerInchY()) : kDefaultDpi;
}

int MyImageUnitConverter::ScreenLogicalDpiX()
{
    const QScreen *screen = Desktop();
    return screen ? qRound(screen->logicalDotsPerInchX()) : kDefaultDpi;
}
