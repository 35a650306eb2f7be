#ifndef CSONARVIDEOVIEW_H
#define CSONARVIDEOVIEW_H

#include "CSonarFrame.h"
#include "SonarVideoParam.h"

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QWidget>

class ColorMapParam;
struct FrameDrawStyle;
class QImage;
class QMouseEvent;
class QPaintEvent;
class QPainter;

// The polar sonar image in the middle of the player: one frame drawn as the
// frame draws itself, plus the operator's tools on top of it (grid with
// range rings, a movable measuring ring, a two-point ruler, the probe-state
// boxes with blinking angle alarms, and the wall contour, which the mouse
// can redraw).
//
// The widget works on copies: its own display state and its own frame. The
// player refreshes both; contour edits stay in the frame copy until the
// player takes them back (GetSonarFrame) or a new full frame replaces it.
//
// Geometry: R = min(w, h) / 2 - 5 pixels around rect().center() stands for
// nScanRadius / 2 mm of the display state.
class CSonarVideoView : public QWidget
{
    Q_OBJECT
public:
    explicit CSonarVideoView(QWidget *parent = nullptr);
    ~CSonarVideoView() override;

    // Not owned; the player passes the document's colour map. Without one
    // every sample is drawn white.
    void InitColorMapParam(ColorMapParam *colorMap);
    // Takes a copy of the display state, refits the frame copy's wall circle
    // and measures its sediment with the new switches.
    void UpdateSonarVideoParam(SonarVideoParam param, bool repaint);
    // full: the frame copy becomes a copy of frame (null empties it) and its
    // circle and sediment are worked out again; otherwise only the frame's
    // distance, roll and dip are taken. Repaints in both cases.
    void UpdateSonarVideoFrame(CSonarFrame *frame, bool full);
    // One blink step of the angle alarms (the player's 200 ms alarm timer);
    // repaints only the roll and dip boxes.
    void UpdateProbeStateInfo();
    void SetDlgBackgroundColor(QColor color);
    // The whole widget as shown.
    QPixmap CatchPic();

    // Image scale of the last paint: R pixels for nScanRadius / 2 mm.
    float PhysicalLengthToPixel(float mm) const;
    int PixelToPhysicalLength(float pixels) const;
    // (beam index, sample index) drawn under a widget point, or (-1, -1).
    QPoint SonarPosFromPt(QPointF point) const;
    // A contour edit by mouse: the first point sets the wall sample of the
    // beam under it; each further point sets every beam passed over.
    void EditWallContourFromPt(QPointF point);
    void EditWallContourToPt(QPointF point);

    // The frame copy shown and edited.
    CSonarFrame *GetSonarFrame() { return &m_sonarFrame; }
    const SonarVideoParam &GetVideoParam() const { return m_videoParam; }

    // Where the operator's tools stand, in widget pixels.
    float ImageRadius() const { return m_fRadius; }
    QPointF RingCenter() const { return m_ptRingCenter; }
    float RingRadius() const { return m_fRingRadius; }
    QPointF RulerStart() const { return m_ptRulerStart; }
    QPointF RulerEnd() const { return m_ptRulerEnd; }
    // Roll and dip boxes of the last paint; empty before the first.
    QRect CornerInfoRect() const { return m_rcCornerInfo; }
    QRect DipInfoRect() const { return m_rcDipInfo; }
    bool AlarmBlink() const { return m_bAlarmBlink; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    FrameDrawStyle DrawStyle() const;
    // The backdrop, the disc, the polar image and the grid, for the part
    // the event repaints.
    void PaintImageLayers(QPainter &painter, const QPaintEvent &event);
    // target: the image the painter paints on, holding the widget's area
    // from targetOffset on; dirty: the part being repainted, empty for all.
    void DrawImageLayers(QPainter &painter, QImage *target, const QPoint &targetOffset, const QRect &dirty,
                         bool withSonarImage);
    // The picture could not be drawn whole for want of memory: the operator
    // is told after painting, once for each recording.
    void ImageTooLargeForMemory();
    void TellImageTooLargeForMemory();
    void DrawGridScale(QPainter &painter);
    void DrawMeasureRing(QPainter &painter);
    void DrawMeasureRuler(QPainter &painter);
    void DrawWallContour(QPainter &painter);
    void DrawProbeStateInfo(QPainter &painter, bool blink);

    void PressInContourMode(const QPointF &point);
    void DragInContourMode(const QPointF &point);
    void PlaceRulerEnd(const QPointF &point);
    void PressInRingMode();
    void DragInRingMode(const QPointF &point);
    void SetCustomCentre(const QPointF &point);
    float AdjustPixels() const;

    QColor m_colorBackground;
    ColorMapParam *m_pColorMapParam;
    SonarVideoParam m_videoParam;
    CSonarFrame m_sonarFrame;
    float m_fRadius;
    QPointF m_ptRingCenter;
    float m_fRingRadius;
    QPointF m_ptRulerStart;
    QPointF m_ptRulerEnd;
    QRect m_rcCornerInfo;
    QRect m_rcDipInfo;
    bool m_bAlarmBlink;
    QPointF m_ptLastEdit;
    bool m_bLeftButton;
    bool m_bRightButton;
    // A drag extends only a stroke that a press (or an earlier drag point)
    // started on a sample: never the last stroke's end.
    bool m_bEditStroke;
    // The image layers (backdrop, disc, polar image, grid) of the last whole
    // repaint: a partial repaint (the blinking boxes) follows no change to
    // them, every change repainting the whole widget, so it shows them again.
    QImage m_imageLayers;
    bool m_bMemoryNoticeQueued;
    bool m_bMemoryNoticeGiven;
    QString m_strMemoryNoticeRecording;  // the recording the operator was told of
};

#endif
