#include "CSonarAlgorithm.h"

#include "BeamDirections.h"
#include "ContourPoints.h"
#include "NearSurface.h"
#include "SedimentFloor.h"
#include "WallContourParam.h"
#include "ThreePointCircle.h"
#include "WallShapeFit.h"
#include "WallTolerances.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {
const int kMinBeamsForCircle = 128;
const int kMinBeamsForMud = 64;
const int kCircleBeamStep = 10;
} // namespace

CSonarAlgorithm::CSonarAlgorithm(QObject *parent)
    : QObject(parent), rotation(0.0f), sampleCount(0), searchStart(0.0)
{
}

double CSonarAlgorithm::AngularToRadian(double degrees)
{
    return SonarAngles::ToRadians(degrees);
}

double CSonarAlgorithm::RadianToAngular(double radians)
{
    return SonarAngles::ToDegrees(radians);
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
    return ThreePointCircle::Through(p1, p2, p3, centre, radius);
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

QPointF CSonarAlgorithm::PlaneFromPosition(const QPointF &position, int n) const
{
    const double beamAngle = n > 0 ? position.x() * 360.0 / n : 0.0;
    const double a = AngularToRadian(beamAngle + 90.0 + rotation);
    return QPointF(std::cos(a) * position.y(), std::sin(a) * position.y());
}

QPointF CSonarAlgorithm::PositionFromPlane(const QPointF &point, int n) const
{
    const double degrees = RadianToAngular(std::atan2(point.y(), point.x())) - 90.0 - rotation;
    double beam = std::fmod(degrees, 360.0) * n / 360.0;
    if (beam < 0.0)
        beam += n;
    return QPointF(beam, std::hypot(point.x(), point.y()));
}

QPoint CSonarAlgorithm::GetCircle(QVector<int> &contour, int &radius) const
{
    radius = 0;
    WallContourParam wall;
    wall.vecWallContour = contour;
    FitWall(wall, 0.0);
    return wall.ptCenter;
}

void CSonarAlgorithm::FitWall(WallContourParam &wall, double enteredRadius) const
{
    const int n = wall.vecWallContour.size();
    if (n < kMinBeamsForCircle) {
        FitWallTo(wall, nullptr, enteredRadius);
        return;
    }
    const BeamDirections directions(n, rotation);
    const ContourPoints points(wall.vecWallContour, directions, sampleCount, heard, nearer);
    FitWallTo(wall, &points, enteredRadius);
}

void CSonarAlgorithm::FitWallTo(WallContourParam &wall, const ContourPoints *points, double enteredRadius) const
{
    const QVector<int> &contour = wall.vecWallContour;
    const int n = contour.size();
    wall.fWallRadiusX = 0.0f;
    wall.fWallRadiusY = 0.0f;
    wall.ptCenterFine = QPointF(0.0, 0.0);
    wall.ptCenter = QPoint(0, 0);
    if (n < kMinBeamsForCircle || !points)
        return;
    const WallShape shape = WallShapeFit(*points, enteredRadius).Fit();
    if (shape.found) {
        wall.ptCenter = SonarPosFromPt(shape.centre, n, 0.0f);
        wall.ptCenterFine = PositionFromPlane(shape.centre, n);
        wall.fWallRadiusX = static_cast<float>(shape.radiusX);
        wall.fWallRadiusY = static_cast<float>(shape.radiusY);
        return;
    }
    // No wall to measure from; the mean of three-point circles still puts
    // the pipe circle of the picture somewhere near it.
    QPointF mean;
    if (MeanThreePointCentre(contour, mean))
        wall.ptCenter = SonarPosFromPt(mean, n, 0.0f);
}

void CSonarAlgorithm::FitWallAndCalcMud(WallContourParam &wall, double enteredRadius, bool useFittedCentre,
                                        float mmPerSample, float surfaceRotation, int pipeRadius) const
{
    // Each beam's direction and each echo worked out once for both, where
    // the sediment is measured in the plane the wall is fitted in.
    const int n = wall.vecWallContour.size();
    if (n < kMinBeamsForMud || surfaceRotation != rotation) {
        FitWall(wall, enteredRadius);
        CalcMud(wall, useFittedCentre, mmPerSample, surfaceRotation, pipeRadius);
        return;
    }
    const BeamDirections directions(n, rotation);
    const ContourPoints points(wall.vecWallContour, directions, sampleCount, heard, nearer);
    FitWallTo(wall, &points, enteredRadius);
    MudFrom(wall, points, useFittedCentre, mmPerSample, pipeRadius);
}

WallShape CSonarAlgorithm::WallToMeasureFrom(const WallContourParam &wall, bool useFittedCentre,
                                             double enteredRadius, double mmPerSample) const
{
    const int n = wall.vecWallContour.size();
    WallShape shape;
    shape.radiusX = shape.radiusY = enteredRadius;
    // A turn that shows no wall has nothing to measure against, whichever
    // centre is used.
    if (!(wall.fWallRadiusX > 0.0f && wall.fWallRadiusY > 0.0f))
        return shape;
    if (!useFittedCentre) {
        // The operator's centre keeps the bore that was entered.
        const QPoint custom = wall.ptCenterCustom;
        shape.centre = PtFromSonarPos(custom.x(), custom.y(), n);
        shape.found = true;
        return shape;
    }
    shape.centre = PlaneFromPosition(wall.ptCenterFine, n);
    shape.found = true;
    // The fitted bore where it is the entered one give or take a squash or
    // a slip of the operator's pen. A bore far from it is a fit on
    // something else, or a pipe of another size than entered: either way
    // no circle on the wall to measure from.
    const double fittedDiameter = (wall.fWallRadiusX + wall.fWallRadiusY) * mmPerSample;
    const double enteredDiameter = 2.0 * enteredRadius * mmPerSample;
    shape.found = std::fabs(fittedDiameter - enteredDiameter) <= WallTolerances::kBoreAgreement * enteredDiameter;
    shape.radiusX = wall.fWallRadiusX;
    shape.radiusY = wall.fWallRadiusY;
    return shape;
}

void CSonarAlgorithm::NoMud(WallContourParam &wall)
{
    wall.nMudIndex = 0;
    wall.nMudWidth = 0;
    wall.nMudDepth = 0;
    wall.bMudFigure = false;
    wall.fMudBottom = 0.0f;
}

void CSonarAlgorithm::CalcMud(WallContourParam &wall, bool useFittedCentre, float mmPerSample,
                              float surfaceRotation, int pipeRadius) const
{
    const int n = wall.vecWallContour.size();
    if (n < kMinBeamsForMud) {
        wall.bMudFigure = false;
        return;
    }
    // Measured where the picture shows it: in the plane turned as the
    // surface is, so that "down" is the picture's down.
    CSonarAlgorithm plane;
    plane.rotation = surfaceRotation;
    plane.sampleCount = sampleCount;
    plane.heard = heard;
    plane.nearer = nearer;
    plane.searchStart = searchStart;
    const BeamDirections directions(n, surfaceRotation);
    plane.MudFrom(wall, ContourPoints(wall.vecWallContour, directions, sampleCount, heard, nearer), useFittedCentre, mmPerSample,
                  pipeRadius);
}

void CSonarAlgorithm::MudFrom(WallContourParam &wall, const ContourPoints &points, bool useFittedCentre,
                              float mmPerSample, int pipeRadius) const
{
    const int n = wall.vecWallContour.size();
    NoMud(wall);
    // A scale of zero or less (a range of 0 read from a file), or no bore,
    // gives the pipe no size in samples; such a frame has no mud measure.
    if (!(mmPerSample > 0.0f) || !std::isfinite(mmPerSample) || pipeRadius <= 0)
        return;
    const WallShape shape = WallToMeasureFrom(wall, useFittedCentre, pipeRadius / double(mmPerSample), mmPerSample);
    if (!shape.found)
        return;
    // A surface nearer the head than the wall search's start hides all
    // that the beams straight below it read: only the slanting ones see it.
    double height = 0.0;
    const NearSurface near(points, shape, searchStart);
    if (near.UnderTheHead() ? !near.Find(height) : !SedimentFloor(points, shape).Find(height))
        return;

    const QPointF &c = shape.centre;
    const double bottom = c.y() + shape.radiusY;
    const QPointF floorPoint(c.x(), height);
    qDebug() << "ptWallBot:" << floorPoint;
    int m = SonarPosFromPt(floorPoint, n, 0.0f).x();
    // 0 in the record means no sediment: a bottom seen by beam 0 is
    // measured at beam 1, its neighbour.
    m = std::min(std::max(m, 1), n - 1);
    qDebug() << "param.nMudIndex:" << m;

    // A surface above the centre is deeper than the radius, its chord the
    // shape's there; a floor within the wall search's scatter of the
    // bottom is the bare invert.
    double depth = bottom - height;
    if (depth <= WallTolerances::kWallScatterSamples)
        depth = 0.0;
    const double t = (height - c.y()) / shape.radiusY;
    const double halfWidth = depth > 0.0 && std::fabs(t) < 1.0 ? shape.radiusX * std::sqrt(1.0 - t * t) : 0.0;
    qDebug() << "rLen:" << shape.radiusY << " h:" << c.y() - height << " mudWidth:" << halfWidth;
    wall.nMudIndex = m;
    wall.nMudDepth = TruncToInt(depth * mmPerSample, 0);
    wall.nMudWidth = TruncToInt(2.0 * halfWidth * mmPerSample, 0);
    wall.bMudFigure = true;
    // The picture draws the centre from its stored, whole-numbered form.
    const QPoint drawn = wall.GetWallCenterIndex(useFittedCentre);
    wall.fMudBottom = static_cast<float>(bottom - PtFromSonarPos(drawn.x(), drawn.y(), n).y());
    qDebug() << "param.nMudWidth:" << wall.nMudWidth << " param.nMudDepth:" << wall.nMudDepth;
}
