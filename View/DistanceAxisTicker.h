#ifndef DISTANCEAXISTICKER_H
#define DISTANCEAXISTICKER_H

#include <qcustomplot.h>

// Ticks of the distance strip: about six steps over the range, the step's
// mantissa rounded down to a half below 5 and to an even number from 5 on
// (10, 15, 20 m ...), with sub-ticks that fall on round values between.
// The plan's operators read distances off this scale; QCustomPlot's own
// ticker would pick other steps (25 m, 4 sub-ticks everywhere).
class DistanceAxisTicker : public QCPAxisTicker
{
public:
    // fallbackSubTicks: for a step whose mantissa has no round division.
    explicit DistanceAxisTicker(int fallbackSubTicks);

protected:
    double getTickStep(const QCPRange &range) override;
    int getSubTickCount(double tickStep) override;

private:
    static double Magnitude(double value);

    int m_nFallbackSubTicks;
};

#endif
