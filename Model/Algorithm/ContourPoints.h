#ifndef CONTOURPOINTS_H
#define CONTOURPOINTS_H

#include <QPointF>
#include <QVector>

class BeamDirections;

// The plane points of a wall contour, one per beam, and which of them are
// echoes worth fitting or measuring: a beam without an echo (0) is none,
// nor one at the end of the range, nor one whose beam holds no echo there,
// nor a lone echo far from what the beams
// beside it see (noise, a ghost of a single beam, a fleck of debris): a
// wall, a sediment or a water surface runs on from beam to beam.
class ContourPoints
{
public:
    // samples: how many each beam has; an echo at the last of them is the
    // end of the range reached without one. 0 when unknown. heard: per
    // beam, whether it holds an echo at its point; empty where only the
    // contour is known, and then every point inside the range is one.
    // nearer: per beam, whether it meets a surface nearer the head than the
    // wall search's start; empty where unknown.
    ContourPoints(const QVector<int> &contour, const BeamDirections &directions, int samples,
                  const QVector<bool> &heard = QVector<bool>(), const QVector<bool> &nearer = QVector<bool>());

    int Count() const { return m_points.size(); }
    const QPointF &Point(int beam) const { return m_points[beam]; }
    bool Usable(int beam) const { return m_usable[beam]; }
    // An echo, lone or not.
    bool Echo(int beam) const { return m_echo[beam]; }
    int UsableCount() const { return m_usableCount; }
    // The beam meets a surface nearer the head than the wall search's start.
    bool Nearer(int beam) const { return beam < m_nearer.size() && m_nearer[beam]; }
    // The beam looks down within this many degrees of straight down.
    bool LooksDown(int beam, double degrees) const;

private:
    static bool IsLone(const QVector<int> &contour, int i);

    QVector<QPointF> m_points;
    QVector<bool> m_usable;
    QVector<bool> m_echo;
    QVector<bool> m_nearer;
    QVector<double> m_downward;  // the y of each beam's unit direction
    int m_usableCount = 0;
};

#endif
