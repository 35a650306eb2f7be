#ifndef WALLCONTOURPARAM_H
#define WALLCONTOURPARAM_H

#include <QDomDocument>
#include <QDomElement>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <QStringList>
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
    // The same, and false too for a text that does not parse to its end
    // (read up to a cut, the contour would pass for whole), or that holds
    // a number that is none: those elements are named in unparsed, when
    // given.
    bool fromWholeXMLString(QString &text, QStringList *unparsed = nullptr);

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

    // Whether nMudDepth and nMudWidth are a figure. A turn that shows no
    // wall (the bore does not fit the range, too few beams on the wall),
    // or a frame that could not be read whole, has none: its fields hold
    // 0, or what was stored, and nothing may read them as a clean pipe.
    // Worked out, never stored.
    bool bMudFigure;
    // Where the depth was measured from: the pipe bottom, this many samples
    // straight below the centre (in the plane the sediment was measured
    // in). 0 when there is no figure. Worked out, never stored.
    float fMudBottom;
    // The wall fitted to the turn, in samples: the half-widths across and
    // up and down (equal for a round bore), 0 when none was found, and its
    // centre unrounded (fractional beam index, sample index), of which
    // ptCenter is the stored, truncated form. Worked out, never stored.
    float fWallRadiusX;
    float fWallRadiusY;
    QPointF ptCenterFine;

private:
    bool ReadWrittenXml(const QString &text);
    // The contour's comma-separated text; empty parts are points at 0, so
    // an empty text is a contour of one point.
    void ReadContour(const QStringRef &text);
    static void NoteIfNoInteger(const QStringRef &part);
};

#endif
