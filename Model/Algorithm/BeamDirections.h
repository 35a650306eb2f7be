#ifndef BEAMDIRECTIONS_H
#define BEAMDIRECTIONS_H

#include <QPointF>
#include <QVector>

// The unit direction of every beam of a turn in the wall geometry's plane,
// worked out once: beam b of n points at b * 360 / n + 90 + rotation
// degrees. A point at a distance along a beam is then two products, and
// comes out as CSonarAlgorithm::PtFromSonarPos computes it, within a few
// units in the last place.
class BeamDirections
{
public:
    BeamDirections(int beamCount, double rotation);

    // Whether beam b of n, turned by rotation degrees, points below the
    // level through the head, worked out from its angle alone.
    static bool LooksDown(int beam, int beamCount, double rotation);

    int Count() const { return m_cos.size(); }
    QPointF Point(int beam, int distance) const
    {
        const float r = static_cast<float>(distance);
        return QPointF(m_cos[beam] * r, m_sin[beam] * r);
    }

private:
    QVector<double> m_cos;
    QVector<double> m_sin;
};

#endif
