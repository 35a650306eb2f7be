#ifndef CSONARFRAMEPAINTER_H
#define CSONARFRAMEPAINTER_H

#include "FrameDrawStyle.h"
#include "PolarStrokeBlender.h"

#include <QColor>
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
// video export and the report pictures all come from here; the style says
// how the frame's own picture and the image widget differ.
//
// Geometry: R = min(w, h) / 2 - 5 pixels stands for nScanRadius / 2 mm.
// Angles are degrees from the painter's +x axis towards +y (clockwise on
// screen); beam i of N lies at i * 360 / N + 90, so beam 0 points down.
class CSonarFramePainter
{
public:
    CSonarFramePainter(CSonarFrame &frame, const FrameDrawStyle &style);

    // The whole picture into an image of the frame's own (toImage): the
    // polar image, most of the work, is drawn by several threads.
    void DrawImage(QImage &image);
    // target: the image the painter paints on, whose pixels the polar image
    // may be filled into directly or drawn into in bands; null for one
    // painter.
    void Draw(QPainter &painter, const QRect &rect, QImage *target = nullptr);
    // The style's backdrop over the rectangle, the painter's origin moved to
    // its middle, and the dark disc of the image there.
    void DrawBackdropAndDisc(QPainter &painter, const QRect &rect);
    // The polar image around the painter's logical origin. target as for
    // Draw, targetOffset where its pixel (0,0) lies in the rectangle's
    // coordinates (an image holding part of the rectangle); dirty, when not
    // empty, is the part of the rectangle being repainted: lines that reach
    // none of its rows are not drawn.
    void DrawSonarImage(QPainter &painter, const QRect &rect, QImage *target = nullptr,
                        const QRect &dirty = QRect(), const QPoint &targetOffset = QPoint());
    static bool CanDrawInBands(const QImage &image, const QRect &rect);
    void DrawWallContour(QPainter &painter, const QRect &rect);
    void DrawProbeStateInfo(QPainter &painter, const QRect &rect);
    static void DrawCompass(QPainter &painter, const QRect &box, float angle);

    static float ImageRadius(const QRect &rect);
    // Roll and dip compass boxes of a picture.
    static QRect RollBox(const QRect &rect);
    static QRect DipBox(const QRect &rect);
    // R pixels for scanRadius / 2 mm; 0 where that gives no scale.
    static float LengthToPixels(float R, int scanRadius, float mm);
    static int PixelsToLength(float R, int scanRadius, float pixels);

    // The roll as the operator reads it: turned into -180 … 180 and signed.
    static QString RollText(float probeCorner);
    // signedDip: above 180 the dip reads as negative, and positive values
    // carry a sign, as the roll does.
    static QString DipText(float probeDip, bool signedDip = false);
    static QString DistanceText(float distance, const char *context = "CSonarFrame");
    static QString MudText(int depth, int width, const char *context = "CSonarFrame");
    // The label of a frame whose turn showed no wall to measure from.
    static QString NoMudText(const char *context = "CSonarFrame");

    // The colour map frames draw with: the document's.
    static const ColorMapParam &CurrentColorMap();

private:
    // One beam's share of the polar image, worked out once per picture: its
    // strokes as the blender takes them (directions of the inner and outer
    // ends, pixels per sample, radius of sample 0, the samples drawn from
    // the blind radius out to R, of those held), and the radii they lie
    // within.
    struct BeamGeometry : PolarStrokeBlender::Beam
    {
        float R = 0;         // image radius, pixels
        double blindPx = 0;  // samples nearer are not drawn
    };

    float RollCorrection() const;
    // The colour of each amplitude, and the amplitude a sample is drawn as.
    QVector<QColor> SampleColours() const;
    static int ColourIndex(qint16 sample);
    double Pixels(float R, float mm) const;
    // Also stores each drawn beam's display angle in its nWaveBeamDip.
    bool ImageGeometry(const QRect &rect, QVector<BeamGeometry> &beams);
    void AngleDirections(int displayAngle, double step, BeamGeometry &g) const;
    static double LongestLine(const QVector<BeamGeometry> &beams);
    // Calls visit(from, to, sample) for every sample's line, in the order
    // they are drawn, in the painter's logical coordinates.
    template <typename Visit>
    static void ForEachSampleLine(const QVector<BeamGeometry> &beams, Visit visit);
    // Lines reaching logical rows top … bottom only.
    void DrawBeams(QPainter &painter, const QVector<BeamGeometry> &beams, double top,
                   double bottom) const;
    // The lines blended pixel by pixel; false, with nothing drawn, when the
    // picture must be left to the painter.
    bool DrawSonarImageBlended(QImage &image, const QRect &rect, const QVector<BeamGeometry> &beams,
                               const QPoint &imageOffset) const;
    void DrawSonarImageInBands(QPainter &painter, QImage &image, const QRect &rect,
                               const QVector<BeamGeometry> &beams);
    void BlankInnerZone(QPainter &painter, float R) const;
    // Distance of a sample index from the middle, pixels.
    double ContourDistance(int samples, double k) const;
    void DrawContourOutline(QPainter &painter, const QPointF &middle, double k, float R,
                            float roll) const;
    void DrawMud(QPainter &painter, const QPointF &centre, double k, double pipeRadius, float R) const;
    void DrawAngleBox(QPainter &painter, const QRect &box, float needle, bool alarm,
                      const QString &title, const QRect &valueBox, int valueAlignment,
                      const QString &value) const;
    QString Text(const char *source) const;

    CSonarFrame &m_frame;
    FrameDrawStyle m_style;
};

#endif
