#ifndef CSONARFRAMEPAINTER_H
#define CSONARFRAMEPAINTER_H

#include <QPointF>
#include <QRect>
#include <QString>
#include <QVector>

class ColorMapParam;
class CSonarFrame;
class QImage;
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

    // The whole picture into an image of the frame's own (toImage): the
    // polar image, most of the work, is drawn by several threads.
    void DrawImage(QImage &image);
    // bandTarget: the image the painter paints on, when the polar image may
    // be drawn into it in bands (see DrawImage); null for one painter.
    void Draw(QPainter &painter, const QRect &rect, QImage *bandTarget = nullptr);
    void DrawSonarImage(QPainter &painter, const QRect &rect);
    void DrawSonarImageInBands(QPainter &painter, QImage &image, const QRect &rect);
    static bool CanDrawInBands(const QImage &image, const QRect &rect);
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
    // One beam's share of the polar image, worked out once per picture.
    struct BeamGeometry
    {
        float R = 0;          // image radius, pixels
        double adjustPx = 0;  // radius of sample 0
        double blindPx = 0;   // samples nearer are not drawn
        float k = 0;          // pixels per sample
        double c1 = 0, s1 = 0, c2 = 0, s2 = 0;  // inner and outer line directions
        int count = 0;        // samples that may be drawn
        const qint16 *samples = nullptr;
    };

    float RollCorrection() const;
    // Also stores each drawn beam's display angle in its nWaveBeamDip.
    bool ImageGeometry(const QRect &rect, QVector<BeamGeometry> &beams);
    static double LongestLine(const QVector<BeamGeometry> &beams);
    // Lines reaching logical rows top … bottom only.
    void DrawBeams(QPainter &painter, const QVector<BeamGeometry> &beams, double top,
                   double bottom) const;
    void DrawContourOutline(QPainter &painter, const QPointF &middle, float k, float R,
                            float roll) const;
    void DrawMud(QPainter &painter, const QPointF &middle, const QPointF &centre, float k,
                 double pipeRadius, float roll) const;

    CSonarFrame &m_frame;
    const ColorMapParam &m_colorMap;
};

#endif
