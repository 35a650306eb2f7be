#ifndef WALLECHOES_H
#define WALLECHOES_H

#include "WallShape.h"

#include <QPointF>
#include <QVector>

#include <vector>

class ContourPoints;

// The echoes of a turn that may lie on the wall (ContourPoints' usable
// ones), in beam order, with what the fit asks of them again and again:
// the corners of their hull, an even share of them to score candidates on,
// the bands about a shape and the scatter in a band.
class WallEchoes
{
public:
    explicit WallEchoes(const ContourPoints &points);

    const std::vector<QPointF> &Points() const { return m_points; }
    const QPointF &Point(int i) const { return m_points[static_cast<size_t>(i)]; }
    int Count() const { return static_cast<int>(m_points.size()); }
    const std::vector<int> &Hull() const { return m_hull; }
    const std::vector<QPointF> &Scored() const { return m_scored; }
    // The distance of the farthest echo from the head: no wall lies beyond.
    double Farthest() const { return m_farthest; }
    // Echoes the wall needs at the least: a tenth of the beams.
    int FewestOnWall() const { return m_minWallPoints; }
    // Echoes a sector of the wall needs to count as seen.
    int PerSector() const { return m_echoesPerSector; }

    // The echoes within width of the shape, as indexes.
    QVector<int> Band(const WallShape &shape, double width) const;
    // A robust sigma of the band's offsets from the shape.
    double Scatter(const WallShape &shape, const QVector<int> &band) const;
    // Every echo of the band counts here, each by its square: a squash
    // shows as a few samples along much of the wall, which a median
    // passes over.
    double MeanSquareOffset(const WallShape &shape, const QVector<int> &band) const;

private:
    std::vector<QPointF> m_points;
    std::vector<int> m_hull;
    std::vector<QPointF> m_scored;
    double m_farthest = 0.0;
    int m_minWallPoints = 0;
    int m_echoesPerSector = 1;
};

#endif
