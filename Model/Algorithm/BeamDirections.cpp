#include "BeamDirections.h"

#include "SonarAngles.h"

#include <cmath>

namespace {
const int kFreshEvery = 16;
} // namespace

BeamDirections::BeamDirections(int beamCount, double rotation)
{
    const int n = beamCount > 0 ? beamCount : 0;
    m_cos.resize(n);
    m_sin.resize(n);
    // Worked out afresh every so many beams and turned by one beam's step
    // in between: a sine and cosine for each of hundreds of beams cost the
    // measure more than all its sums, and the turns drift by no more than a
    // few units in the last place.
    double stepCos = 1.0, stepSin = 0.0;
    if (n > 0) {
        const double step = SonarAngles::ToRadians(360.0 / n);
        stepCos = std::cos(step);
        stepSin = std::sin(step);
    }
    for (int b = 0; b < n; ++b) {
        if (b % kFreshEvery == 0) {
            const double a = SonarAngles::ToRadians(b * 360.0 / n + 90.0 + rotation);
            m_cos[b] = std::cos(a);
            m_sin[b] = std::sin(a);
            continue;
        }
        m_cos[b] = m_cos[b - 1] * stepCos - m_sin[b - 1] * stepSin;
        m_sin[b] = m_sin[b - 1] * stepCos + m_cos[b - 1] * stepSin;
    }
}

bool BeamDirections::LooksDown(int beam, int beamCount, double rotation)
{
    if (beamCount <= 0)
        return false;
    double angle = beam * 360.0 / beamCount + 90.0 + rotation;
    angle -= 360.0 * std::floor(angle / 360.0);
    return angle > 0.0 && angle < 180.0;
}
