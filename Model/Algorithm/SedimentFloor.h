#ifndef SEDIMENTFLOOR_H
#define SEDIMENTFLOOR_H

#include <cstddef>
#include <vector>

class ContourPoints;
struct WallShape;

// The floor of the pipe, or the surface of the sediment on it, straight
// below the centre of the wall, read from the echoes of several beams: one
// beam reading nothing, noise or a ghost there would decide it alone.
//
// The echoes are those under the head within a narrow window either side
// of the centre's vertical, widened where a high head sees too few of them.
// Echoes beyond the wall (the ghosts of multipath echoes, an opening) are
// none of the floor. The floor is one surface: its echoes lie together in
// height, and it runs on beyond the window. A run of ghosts also lies
// together, but further down; a lost echo read as noise lies anywhere, but
// seldom with others and never far along the floor. So the floor is the
// nearest height where echoes of the window lie together and the wider
// floor around it agrees.
class SedimentFloor
{
public:
    SedimentFloor(const ContourPoints &points, const WallShape &wall);

    // The plane height of the surface; false where no echo shows it.
    bool Find(double &height) const;

private:
    std::vector<double> Heights(double halfWidth) const;
    // Echoes of the sorted heights within a distance of a height.
    static int Support(const std::vector<double> &heights, double height, double within);
    bool IsBareInvert(double surface) const;
    // Echoes on the wall beside the window, out to the wider floor's edge.
    int WallEchoesBeside(double narrowHalfWidth, double wideHalfWidth) const;
    double BestSupported(const std::vector<double> &narrow, size_t from, size_t to,
                         const std::vector<double> &wide) const;

    const ContourPoints &m_points;
    const WallShape &m_wall;
    double m_spread = 0.0;   // how far a surface's echoes lie from its height
    double m_outside = 0.0;  // beyond the wall by more than this: no floor
};

#endif
