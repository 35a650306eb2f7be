#ifndef WALLCONTOURPARAM_H
#define WALLCONTOURPARAM_H

#include <QDomDocument>
#include <QDomElement>
#include <QPoint>
#include <QString>
#include <QVector>

// The wall contour of one frame: per beam the sample index taken as the
// pipe wall, the sediment measured on it, and the wall centre as fitted and
// as set by the operator (both as beam index, sample index).
class WallContourParam
{
public:
    WallContourParam();

    void SetDefault();
    QPoint GetWallCenterIndex(bool useFittedCentre) const;

    void SaveToXml(QDomDocument &doc, QDomElement &parent) const;
    bool LoadFromXml(QDomElement &parent);
    QString toXMLString() const;
    bool fromXMLString(QString &text);

    QVector<int> vecWallContour;
    int nMudIndex;  // beam index of the sediment surface; 0 = none
    int nMudWidth;  // mm
    int nMudDepth;  // mm
    int nClearWallContourD;
    QPoint ptCenter;
    QPoint ptCenterCustom;
    int nWallRadiusIndex;
    // Echo amplitudes along the contour; worked out from the beams, never stored.
    int nWallContourMax;
    int nWallContourMin;

private:
    bool ReadWrittenXml(const QString &text);
    // The contour's comma-separated text; empty parts are points at 0, so
    // an empty text is a contour of one point.
    void ReadContour(const QStringRef &text);
};

#endif
