#include "CSonarAlgorithm.h"

#include "WallCircleFit.h"
#include "WallContourParam.h"

#include <QDebug>

#include <cmath>
#include <limits>

namespace {
const int kMinBeamsForCircle = 128;
const int kMinBeamsForMud = 64;
const int kCircleBeamStep = 10;
// The wall fit needs the wall on at least one beam in this many.
const int kWallShareOfBeams = 10;
} // namespace

CSonarAlgorithm::CSonarAlgorithm(QObject *parent) : QObject(parent), rotation(0.0f)
{
}

double CSonarAlgorithm::AngularToRadian(double degrees)
{
    return degrees * kPi / 180.0;
}

double CSonarAlgorithm::RadianToAngular(double radians)
{
    return radians * 180.0 / kPi;
}

int CSonarAlgorithm::TruncToInt(double value, int noValue)
{
    if (!std::isfinite(value))
        return noValue;
    const double t = std::trunc(value);
    if (t > static_cast<double>(std::numeric_limits<int>::max())
        || t < static_cast<double>(std::numeric_limits<int>::min()))
        return noValue;
    return static_cast<int>(t);
}

QPointF CSonarAlgorithm::PtFromSonarPos(int beam, int distance, int n) const
{
    // A turn without beams has no angle step; such a position is read as
    // beam 0 rather than divided by zero.
    const double beamAngle = n > 0 ? beam * 360.0 / n : 0.0;
    const double a = beamAngle + 90.0 + rotation;
    const float r = static_cast<float>(distance);
    return QPointF(std::cos(AngularToRadian(a)) * r, std::sin(AngularToRadian(a)) * r);
}

QPoint CSonarAlgorithm::SonarPosFromPt(QPointF point, int n, float extra) const
{
    const float x = static_cast<float>(point.x());
    const float y = static_cast<float>(point.y());
    const float sampleIndex = std::sqrt(x * x + y * y);
    const int sample = TruncToInt(sampleIndex, -1);
    if (x == 0.0f && y == 0.0f)
        return QPoint(-1, 0);

    // On the y axis the quotient is infinite and its angle a right angle.
    // The arc tangent is taken in double and only its result rounded: in
    // single precision it is off in the last place often enough to move an
    // angle near a beam's edge into the next beam.
    float a = x == 0.0f ? 90.0f
                        : static_cast<float>(std::atan(static_cast<double>(std::fabs(y / x))) * 180.0 / kPi);
    if (x < 0 && y < 0)
        a = 360.0f - a;
    else if (x > 0 && y > 0)
        a = 180.0f - a;
    else if (x > 0 && y < 0)
        a = a + 180.0f;
    a = 360.0f - a;
    a = a - rotation + extra + 90.0f;
    a = static_cast<float>(std::fmod(a, 360.0));
    if (a < 0)
        a = a + 360.0f;

    const int beam = TruncToInt(n * a / 360.0, -1);
    if (sample < 0)
        return QPoint(-1, -1);
    return QPoint(beam, sample);
}

bool CSonarAlgorithm::GetCircle(QPointF &p1, QPointF &p2, QPointF &p3, QPointF &centre, float &radius)
{
    const double x1 = p1.x(), y1 = p1.y();
    const double x2 = p2.x(), y2 = p2.y();
    const double x3 = p3.x(), y3 = p3.y();
    const double s1 = x1 * x1 + y1 * y1;
    const double s2 = x2 * x2 + y2 * y2;
    const double s3 = x3 * x3 + y3 * y3;
    const double d = (y2 - y3) * x1 - (x2 - x3) * y1 + x2 * y3 - x3 * y2;
    if (d == 0.0)
        return false;
    const double e = (y3 - y2) * s1 + (y1 - y3) * s2 + (y2 - y1) * s3;
    const double f = (x2 - x3) * s1 + (x3 - x1) * s2 + (x1 - x2) * s3;
    const double cx = -e / 2.0 / d;
    const double cy = -f / 2.0 / d;
    if (!std::isfinite(cx) || !std::isfinite(cy))
        return false;
    centre = QPointF(cx, cy);
    radius = static_cast<float>(std::sqrt((x1 - cx) * (x1 - cx) + (y1 - cy) * (y1 - cy)));
    return true;
}

bool CSonarAlgorithm::MeanThreePointCentre(const QVector<int> &contour, QPointF &centre) const
{
    // Circles through three beams a third of a turn apart, every tenth beam.
    const int n = contour.size();
    double sumX = 0.0, sumY = 0.0;
    int circles = 0;
    for (int i = 0; i < n / 3 - 1; i += kCircleBeamStep) {
        const int b1 = i;
        const int b2 = i + n / 3;
        const int b3 = qMin(i + (2 * n) / 3, n - 1);
        QPointF p1 = PtFromSonarPos(b1, contour[b1], n);
        QPointF p2 = PtFromSonarPos(b2, contour[b2], n);
        QPointF p3 = PtFromSonarPos(b3, contour[b3], n);
        QPointF circleCentre;
        float circleRadius = 0.0f;
        if (!GetCircle(p1, p2, p3, circleCentre, circleRadius))
            continue;
        sumX += circleCentre.x();
        sumY += circleCentre.y();
        ++circles;
    }
    if (circles == 0)
        return false;
    centre = QPointF(sumX / circles, sumY / circles);
    return true;
}

QPoint CSonarAlgorithm::GetCircle(QVector<int> &contour, int &radius) const
{
    radius = 0;
    const int n = contour.size();
    if (n < kMinBeamsForCircle)
        return QPoint(0, 0);

    // The mean of three-point circles leans towards every point inside the
    // wall (sediment surface, water surface, debris): it starts the wall
    // fit, and stands only where too little wall is left to fit.
    QPointF centre;
    if (!MeanThreePointCentre(contour, centre))
        return QPoint(0, 0);
    QVector<QPointF> points(n);
    for (int b = 0; b < n; ++b)
        points[b] = PtFromSonarPos(b, contour[b], n);
    WallCircleFit wall(points);
    const int minWallPoints = (n + kWallShareOfBeams - 1) / kWallShareOfBeams;
    if (wall.Fit(centre, minWallPoints))
        centre = wall.Centre();
    return SonarPosFromPt(centre, n, 0.0f);
}

int CSonarAlgorithm::MudBeamIndex(const QVector<int> &contour, const QPointF &centre) const
{
    // The first pair of neighbouring wall points that straddles the vertical
    // through the centre, walking from beam 0, and lies below the centre:
    // the bottom of the pipe. A debris echo near the crown straddles that
    // vertical too, and is reached first when the head is off to one side;
    // taken for the floor it would read a full pipe. A level head under the
    // pipe's centre looks straight at the bottom with beam 0, so the pair
    // that closes the circle (the last beam and beam 0) is walked too.
    const int n = contour.size();
    for (int i = 0; i < n; ++i) {
        const int next = (i + 1) % n;
        const QPointF p = PtFromSonarPos(i, contour[i], n);
        const QPointF q = PtFromSonarPos(next, contour[next], n);
        // Plane y grows downwards; a pair at the centre's height still
        // counts, as the floor of a pipe silted to exactly half.
        const bool belowCentre = p.y() >= centre.y() && q.y() >= centre.y();
        if (belowCentre && p.x() >= centre.x() && centre.x() >= q.x()) {
            qDebug() << "ptWallBot:" << p;
            const int beam = SonarPosFromPt(p, n, 0.0f).x();
            if (beam > 0 && beam < n)
                return beam;
            // 0 in the record means no sediment: a bottom seen by beam 0 is
            // measured at beam 1, the pair's other end. Wall points at the
            // head itself (no wall found) are no bottom.
            return contour[i] > 0 && contour[next] > 0 ? 1 : 0;
        }
    }
    return 0;
}

void CSonarAlgorithm::CalcMud(WallContourParam &wall, bool useFittedCentre, float mmPerSample,
                              float surfaceRotation, int pipeRadius) const
{
    QVector<int> &contour = wall.vecWallContour;
    const int n = contour.size();
    if (n < kMinBeamsForMud)
        return;

    const QPoint centreIndex = wall.GetWallCenterIndex(useFittedCentre);
    const QPointF c = PtFromSonarPos(centreIndex.x(), centreIndex.y(), n);
    const int m = MudBeamIndex(contour, c);
    qDebug() << "param.nMudIndex:" << m;
    wall.nMudIndex = m;
    wall.nMudWidth = 0;
    wall.nMudDepth = 0;
    // A scale of zero or less (a range of 0 read from a file) gives the
    // pipe no size in samples; such a frame has no mud measure.
    if (!(m > 0 && m < n) || !(mmPerSample > 0.0f) || !std::isfinite(mmPerSample))
        return;

    // Each quantity is worked out in double and kept in float, exactly as
    // the depths of earlier recordings were: doing the sums in float moves
    // a truncated millimetre now and then.
    const float rLen = pipeRadius / mmPerSample;
    const float angle = static_cast<float>(m * (360.0 / n) + surfaceRotation + 90.0);
    float surfaceY = static_cast<float>(contour[m] * std::sin(angle * kPi / 180.0));
    if (c.y() > surfaceY)
        surfaceY = static_cast<float>(c.y());
    const float h = static_cast<float>(std::fabs(surfaceY - c.y()));
    const float halfWidth = std::sqrt(rLen * rLen - h * h);
    qDebug() << "rLen:" << rLen << " h:" << h << " mudWidth:" << halfWidth;
    if (rLen - h > 0) {
        wall.nMudWidth = TruncToInt(2 * halfWidth * mmPerSample, 0);
        wall.nMudDepth = TruncToInt((rLen - h) * mmPerSample, 0);
    }
    qDebug() << "param.nMudWidth:" << wall.nMudWidth << " param.nMudDepth:" << wall.nMudDepth;
}
