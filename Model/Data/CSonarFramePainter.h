#ifndef CSONARFRAMEPAINTER_H
#define CSONARFRAMEPAINTER_H

#include <QPointF>
#include <QRect>
#include <QString>

class ColorMapParam;
class CSonarFrame;
class QPainter;

// Draws one frame without any widget: the polar sonar image on its dark
// blue disc, the probe-state boxes and, when switched on, the wall contour
// with the fitted pipe circle and the sediment marking. The live image, the
// video export and the report pictures all come from here.
//
// Geometry: R = min(w, h) / 2 - 5 pixels stands for nScanRadius / 2 mm.
// Angles are degrees from the painter's +x axis towards +y (clockwise on
// screen); beam i of N lies at i * 360 / N + 90, so beam 0 points down.
class CSonarFramePainter
{
public:
    CSonarFramePainter(CSonarFrame &frame, const ColorMapParam &colorMap);

    void Draw(QPainter &painter, const QRect &rect);
    void DrawSonarImage(QPainter &painter, const QRect &rect);
    void DrawWallContour(QPainter &painter, const QRect &rect);
    void DrawProbeStateInfo(QPainter &painter, const QRect &rect);
    static void DrawCompass(QPainter &painter, const QRect &box, float angle);

    static float ImageRadius(const QRect &rect);
    // The roll as the operator reads it: turned into -180 … 180 and signed.
    static QString RollText(float probeCorner);
    static QString DipText(float probeDip);
    static QString DistanceText(float distance);
    static QString MudText(int depth, int width);

    // The colour map frames draw with: the document's.
    static const ColorMapParam &CurrentColorMap();

private:
    float RollCorrection() const;
    void DrawBeam(QPainter &painter, int i, float R, double adjustPx, double blindPx);
    void DrawContourOutline(QPainter &painter, const QPointF &middle, float k, float R,
                            float roll) const;
    void DrawMud(QPainter &painter, const QPointF &middle, const QPointF &centre, float k,
                 double pipeRadius, float roll) const;

    CSonarFrame &m_frame;
    const ColorMapParam &m_colorMap;
};

#endif
