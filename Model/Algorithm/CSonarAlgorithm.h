#ifndef CSONARALGORITHM_H
#define CSONARALGORITHM_H

#include "SonarAngles.h"
#include "WallShape.h"

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QVector>

class ContourPoints;
class WallContourParam;

// Geometry of a frame's wall contour. Plane coordinates put the head at the
// origin and measure distances in samples; beam b of a turn of n beams
// points at b * 360 / n + 90 + rotation degrees, so beam 0 looks down.
class CSonarAlgorithm : public QObject
{
    Q_OBJECT
public:
    explicit CSonarAlgorithm(QObject *parent = nullptr);

    static constexpr double kPi = SonarAngles::kPi;

    static double AngularToRadian(double degrees);
    static double RadianToAngular(double radians);

    QPointF PtFromSonarPos(int beam, int distance, int n) const;
    // (beam index, sample index); the beam index is -1 for a point without
    // a direction (the origin) or coordinates too large to be a position.
    QPoint SonarPosFromPt(QPointF point, int n, float extra) const;

    // A position with a fractional beam index, and back: the centre of a
    // fitted wall lies between beams.
    QPointF PlaneFromPosition(const QPointF &position, int n) const;
    QPointF PositionFromPlane(const QPointF &point, int n) const;

    // False when the three points lie on one line and have no circle.
    static bool GetCircle(QPointF &p1, QPointF &p2, QPointF &p3, QPointF &centre, float &radius);
    QPoint GetCircle(QVector<int> &contour, int &radius) const;

    // The wall of the turn (see WallShapeFit); enteredRadius is the bore's
    // radius in samples, 0 when unknown. Writes the fitted centre into the
    // record (ptCenter and its unrounded form) and the half-widths, 0 when
    // no wall was found; ptCenter then holds the three-point mean, for the
    // picture only.
    void FitWall(WallContourParam &wall, double enteredRadius) const;

    // The sediment, measured in the plane turned by surfaceRotation, about
    // the fitted wall or the operator's centre with the entered bore. Sets
    // the record's index, width and depth, whether they are a figure, and
    // the bottom they were measured from.
    void CalcMud(WallContourParam &wall, bool useFittedCentre, float mmPerSample, float surfaceRotation,
                 int pipeRadius) const;
    // FitWall, then CalcMud: what a frame does on every measure.
    void FitWallAndCalcMud(WallContourParam &wall, double enteredRadius, bool useFittedCentre, float mmPerSample,
                           float surfaceRotation, int pipeRadius) const;

    // Truncation toward zero that refuses what has no integer: NaN, the
    // infinities and values beyond the int range give noValue.
    static int TruncToInt(double value, int noValue);

    float rotation;
    // Samples a beam holds; a wall index at the last is no wall. 0: unknown.
    int sampleCount;
    // Per beam, whether its beam holds an echo at its contour point; empty
    // where only the contour is known (every point inside the range is one).
    QVector<bool> heard;
    // Per beam, whether it meets a surface nearer the head than the wall
    // search's start; empty where unknown.
    QVector<bool> nearer;
    // Where the wall search starts, in samples from the head: a surface
    // nearer than this is seen only by beams slanting onto it. 0: unknown.
    double searchStart;

private:
    // The mean centre of three-point circles over the whole contour, in
    // plane coordinates; false when no three points made a circle.
    bool MeanThreePointCentre(const QVector<int> &contour, QPointF &centre) const;
    void FitWallTo(WallContourParam &wall, const ContourPoints *points, double enteredRadius) const;
    void MudFrom(WallContourParam &wall, const ContourPoints &points, bool useFittedCentre, float mmPerSample,
                 int pipeRadius) const;
    WallShape WallToMeasureFrom(const WallContourParam &wall, bool useFittedCentre, double enteredRadius,
                                double mmPerSample) const;
    static void NoMud(WallContourParam &wall);
};

#endif
