/*
 * Chooses ticks for the distance axis: getTickStep splits the range into about six steps and
 * rounds the step's mantissa down, and getSubTickCount divides a step with a whole or half
 * mantissa into round sub-steps, otherwise returning the fallback.
 */
#include "DistanceAxisTicker.h"

#include <cmath>

namespace {
const int kStepsOverRange = 6;
}

DistanceAxisTicker::DistanceAxisTicker(int fallbackSubTicks) : m_nFallbackSubTicks(fallbackSubTicks)
{
    setTickCount(kStepsOverRange);
}

double DistanceAxisTicker::Magnitude(double value)
{
    return std::pow(10.0, std::floor(std::log10(value)));
}

double DistanceAxisTicker::getTickStep(const QCPRange &range)
{
    // The tiny addition keeps a range of exactly n steps from jittering.
    const double exact = range.size() / (tickCount() + 1e-10);
    const double magnitude = Magnitude(exact);
    const double mantissa = exact / magnitude;
    // For example, a 100 m range gives an exact step of 16.67 and a mantissa of 1.667, which
    // rounds down to the half 1.5, so steps are 15 m.
    if (mantissa < 5.0)
        return static_cast<int>(mantissa * 2.0) / 2.0 * magnitude;
    return static_cast<int>(mantissa / 2.0) * 2.0 * magnitude;
}

int DistanceAxisTicker::getSubTickCount(double tickStep)
{
    double whole = 0.0;
    const double fraction = std::modf(tickStep / Magnitude(tickStep), &whole);
    int digit = static_cast<int>(whole);
    const double epsilon = 0.01;
    // A mantissa within 0.01 of a whole number counts as whole, so 1.995 counts as 2.
    if (fraction < epsilon || 1.0 - fraction < epsilon) {
        if (1.0 - fraction < epsilon)
            ++digit;
        // Sub-steps of 0.2, 0.5, 1, 1, 1, 2, 1, 2, 3 for mantissas 1 to 9.
        static const int kWhole[] = {4, 3, 2, 3, 4, 2, 6, 3, 2};
        if (digit >= 1 && digit <= 9)
            return kWhole[digit - 1];
    } else if (std::fabs(fraction - 0.5) < epsilon) {
        // Mantissas 1.5 to 9.5.
        static const int kHalf[] = {2, 4, 4, 2, 4, 4, 2, 4, 4};
        if (digit >= 1 && digit <= 9)
            return kHalf[digit - 1];
    }
    return m_nFallbackSubTicks;
}
