#include "BeamDirections.h"

#include "SonarAngles.h"

#include <cmath>

BeamDirections::BeamDirections(int beamCount, double rotation)
{
    const int n = beamCount > 0 ? beamCount : 0;
    m_cos.resize(n);
    m_sin.resize(n);
    for (int b = 0; b < n; ++b) {
        const double a = SonarAngles::ToRadians(b * 360.0 / n + 90.0 + rotation);
        m_cos[b] = std::cos(a);
        m_sin[b] = std::sin(a);
    }
}
