#include "CSonarVideoView.h"

#include "CSonarAlgorithm.h"
#include "CSonarFramePainter.h"
#include "CSonarWaveBeam.h"
#include "FrameDrawStyle.h"
#include "myHelper.h"

#include <QCursor>
#include <QFont>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QRegion>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <new>

namespace {
// The value of pi the picking has always used.
const double kPi = 3.1415926;
// Pixels off each axis through the centre that a point needs before its
// angle is trusted.
const float kAxisDeadBand = 5.0f;
// A ring smaller than this could no longer be caught with the mouse: it
// is put back in the middle at half the image radius.
const float kSmallestRing = 10.0f;
// A right drag nearer the ring's centre than this leaves its radius alone.
const double kRingGrabRadius = 20.0;

// The frame painter draws these in this widget's translation context
// (FrameDrawStyle::textContext), listed here for the translation tools.
// Pictures for the report and the video are drawn in the frame's own
// context, which has no translation: they keep the report's language.
[[maybe_unused]] const char *const kPainterTexts[] = {
    QT_TRANSLATE_NOOP("CSonarVideoView", "距离\r\n%1m"),
    QT_TRANSLATE_NOOP("CSonarVideoView", "积深:%1mm\r\n积宽:%2mm"),
    QT_TRANSLATE_NOOP("CSonarVideoView", "积深:—\r\n积宽:—"),
    QT_TRANSLATE_NOOP("CSonarVideoView", "转角"),
    QT_TRANSLATE_NOOP("CSonarVideoView", "倾角"),
};

int Trunc(double value)
{
    return CSonarAlgorithm::TruncToInt(value, 0);
}

QFont LabelFont(int pointSize)
{
    return QFont(QStringLiteral("黑体"), pointSize);
}

QPen ToolPen()
{
    return QPen(QBrush(Qt::white), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}
} // namespace

CSonarVideoView::CSonarVideoView(QWidget *parent)
    : QWidget(parent), m_colorBackground(0, 0, 0, 128), m_pColorMapParam(nullptr),
      m_fRadius(CSonarFramePainter::ImageRadius(rect())), m_fRingRadius(m_fRadius / 2),
      m_bAlarmBlink(false), m_bLeftButton(false), m_bRightButton(false), m_bEditStroke(false),
      m_bMemoryNoticeQueued(false), m_bMemoryNoticeGiven(false)
{
}

CSonarVideoView::~CSonarVideoView() = default;

void CSonarVideoView::InitColorMapParam(ColorMapParam *colorMap)
{
    m_pColorMapParam = colorMap;
}

void CSonarVideoView::UpdateSonarVideoParam(SonarVideoParam param, bool repaint)
{
    m_videoParam = param;
    // CalcWallMud fits the centre itself.
    m_sonarFrame.CalcWallMud(m_videoParam.bAutoSetCenter, m_videoParam.bCorrectImageFromCorner);
    if (repaint)
        update();
}

void CSonarVideoView::UpdateSonarVideoFrame(CSonarFrame *frame, bool full)
{
    if (full) {
        m_sonarFrame.Copy(frame);
        m_sonarFrame.CalcWallMud(m_videoParam.bAutoSetCenter, m_videoParam.bCorrectImageFromCorner);
    } else if (frame) {
        // Live and rotated frames change only these between turns; the
        // beams and the operator's contour edits stay as they are.
        m_sonarFrame.fDistance = frame->fDistance;
        m_sonarFrame.fProbeCorner = frame->fProbeCorner;
        m_sonarFrame.fProbeDip = frame->fProbeDip;
    }
    update();
}

void CSonarVideoView::UpdateProbeStateInfo()
{
    // One counter for every view, as the alarm timer drives one view.
    static int i = 0;
    if (!m_videoParam.bShowProbeStateInfo)
        return;
    const int c = i++;
    if (c % 2 == 0) {
        m_bAlarmBlink = true;
    } else {
        m_bAlarmBlink = false;
        i = 0;
    }
    update(m_rcCornerInfo);
    update(m_rcDipInfo);
}

void CSonarVideoView::SetDlgBackgroundColor(QColor color)
{
    m_colorBackground = color;
    update();
}

QPixmap CSonarVideoView::CatchPic()
{
    return grab(rect());
}

float CSonarVideoView::PhysicalLengthToPixel(float mm) const
{
    return CSonarFramePainter::LengthToPixels(m_fRadius, m_videoParam.nScanRadius, mm);
}

int CSonarVideoView::PixelToPhysicalLength(float pixels) const
{
    return CSonarFramePainter::PixelsToLength(m_fRadius, m_videoParam.nScanRadius, pixels);
}

float CSonarVideoView::AdjustPixels() const
{
    return PhysicalLengthToPixel(m_sonarFrame.nAdjustScanLen);
}

QPoint CSonarVideoView::SonarPosFromPt(QPointF point) const
{
    const QPoint none(-1, -1);
    const int beamCount = m_sonarFrame.WaveBeamCount();
    if (beamCount == 0 || !(m_fRadius > 0.0f))
        return none;
    const QPoint middle = rect().center();
    const float dx = static_cast<float>(point.x() - middle.x());
    const float dy = static_cast<float>(point.y() - middle.y());
    // Near an axis the angle swings wildly with a pixel's move.
    if (std::abs(dx) < kAxisDeadBand || std::abs(dy) < kAxisDeadBand)
        return none;

    const double a0 = std::atan(std::abs(static_cast<double>(dy) / dx)) * 180.0 / kPi;
    double a;
    if (dx < 0 && dy < 0)
        a = 360.0 - a0;
    else if (dx < 0)
        a = a0;
    else if (dy > 0)
        a = 180.0 - a0;
    else
        a = 180.0 + a0;
    // The clockwise screen angle less the 90 degrees of beam 0, turned back
    // by the roll the image was turned by: the inverse of a beam's angle.
    const double roll = m_videoParam.bCorrectImageFromCorner ? -m_sonarFrame.fProbeCorner : 0.0;
    a = std::fmod((360.0 - a) - roll + 90.0, 360.0);
    if (a < 0)
        a += 360.0;

    const int beamIndex = Trunc(beamCount * a / 360.0);
    const CSonarWaveBeam *beam = m_sonarFrame.WaveBeam(beamIndex);
    if (!beam)
        return none;
    // Sample 0 is drawn the adjust length out from the centre: the sample
    // under the point is counted from there.
    const float along = std::sqrt(dx * dx + dy * dy) - AdjustPixels();
    if (along < 0.0f)
        return none;
    const int n = beam->nDataLen;
    const int sample = Trunc(n * along / m_fRadius);
    if (sample >= n)
        return none;
    return QPoint(beamIndex, sample);
}

void CSonarVideoView::EditWallContourFromPt(QPointF point)
{
    const QPoint q = SonarPosFromPt(point);
    if (m_sonarFrame.EditWallContour(q.x(), q.y(), m_videoParam.bAutoSetCenter,
                                     m_videoParam.bCorrectImageFromCorner)) {
        m_ptLastEdit = point;
        m_bEditStroke = true;
    }
}

void CSonarVideoView::EditWallContourToPt(QPointF point)
{
    const QPoint from = SonarPosFromPt(m_ptLastEdit);
    const QPoint to = SonarPosFromPt(point);
    if (to.x() < 0 || to.y() < 0)
        return;
    const int beamCount = m_sonarFrame.WaveBeamCount();
    int lo = std::min(from.x(), to.x());
    int hi = std::max(from.x(), to.x());
    auto setWall = [this, &to](int beam) {
        // beams outside the frame are refused here
        m_sonarFrame.EditWallContour(beam, to.y(), m_videoParam.bAutoSetCenter,
                                     m_videoParam.bCorrectImageFromCorner);
    };
    // More than half a turn apart, the drag went the other way round, over
    // beam 0.
    if (std::abs(to.x() - from.x()) > beamCount / 2) {
        for (int beam = hi; beam < beamCount; ++beam)
            setWall(beam);
        hi = lo;
        lo = 0;
    }
    for (int beam = lo; beam <= hi; ++beam)
        setWall(beam);
    m_ptLastEdit = point;
}

void CSonarVideoView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_bLeftButton = true;
    else if (event->button() == Qt::RightButton)
        m_bRightButton = true;
    const QPointF point = event->localPos();

    if (m_videoParam.bEditWallContourEnabled) {
        PressInContourMode(point);
    } else if (m_videoParam.bShowMeasureRuler) {
        PlaceRulerEnd(point);
    } else if (m_videoParam.bShowMeasureRing) {
        PressInRingMode();
    }
}

void CSonarVideoView::mouseReleaseEvent(QMouseEvent *)
{
    m_bLeftButton = false;
    m_bRightButton = false;
    m_bEditStroke = false;
    setCursor(Qt::ArrowCursor);
}

void CSonarVideoView::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF point = event->localPos();
    if (m_videoParam.bEditWallContourEnabled) {
        DragInContourMode(point);
    } else if (m_videoParam.bShowMeasureRuler) {
        PlaceRulerEnd(point);
    } else if (m_videoParam.bShowMeasureRing) {
        DragInRingMode(point);
    }
}

void CSonarVideoView::PressInContourMode(const QPointF &point)
{
    if (m_bLeftButton) {
        EditWallContourFromPt(point);
        update();
        setCursor(Qt::CrossCursor);
    } else if (m_bRightButton && !m_videoParam.bAutoSetCenter) {
        SetCustomCentre(point);
        setCursor(Qt::SizeAllCursor);
    }
}

void CSonarVideoView::DragInContourMode(const QPointF &point)
{
    if (m_bLeftButton) {
        // A stroke whose press fell beside every sample starts where the
        // drag first meets one, not at the end of the last stroke.
        if (m_bEditStroke)
            EditWallContourToPt(point);
        else
            EditWallContourFromPt(point);
        update();
    } else if (m_bRightButton && !m_videoParam.bAutoSetCenter) {
        SetCustomCentre(point);
    }
}

void CSonarVideoView::SetCustomCentre(const QPointF &point)
{
    // A point beside every sample keeps the centre where it was.
    const QPoint q = SonarPosFromPt(point);
    if (q.x() != -1 && q.y() != -1) {
        m_sonarFrame.m_wallContourParam.ptCenterCustom = q;
        m_sonarFrame.CalcWallMud(m_videoParam.bAutoSetCenter, m_videoParam.bCorrectImageFromCorner);
    }
    update();
}

void CSonarVideoView::PlaceRulerEnd(const QPointF &point)
{
    // Press and drag alike: the left button holds the measuring end, the
    // right one the start.
    if (m_bLeftButton)
        m_ptRulerEnd = point;
    else if (m_bRightButton)
        m_ptRulerStart = point;
    update();
}

void CSonarVideoView::PressInRingMode()
{
    // The pointer jumps to the handle being dragged, so that the drag moves
    // the ring from where it is rather than from where the press was.
    if (m_bLeftButton) {
        QCursor::setPos(mapToGlobal(QPoint(Trunc(m_ptRingCenter.x()), Trunc(m_ptRingCenter.y()))));
        setCursor(Qt::SizeAllCursor);
    } else if (m_bRightButton) {
        QCursor::setPos(mapToGlobal(
            QPoint(Trunc(m_ptRingCenter.x()), Trunc(m_ptRingCenter.y() - m_fRingRadius))));
        setCursor(Qt::SizeBDiagCursor);
    }
}

void CSonarVideoView::DragInRingMode(const QPointF &point)
{
    if (m_bLeftButton) {
        m_ptRingCenter = point;
        update();
    } else if (m_bRightButton) {
        const double r = std::hypot(point.x() - m_ptRingCenter.x(), point.y() - m_ptRingCenter.y());
        if (r > kRingGrabRadius) {
            m_fRingRadius = static_cast<float>(r);
            update();
        }
    }
}

FrameDrawStyle CSonarVideoView::DrawStyle() const
{
    FrameDrawStyle style;
    style.backdrop = m_colorBackground;
    style.colorMap = m_pColorMapParam;
    style.nScanRadius = m_videoParam.nScanRadius;
    style.nBlindRadius = m_videoParam.nClearWallContourD;
    style.nPipeDiameter = m_videoParam.nPipeDiameter;
    style.fDistance = m_videoParam.fDistance;
    style.bShowWallContour = m_videoParam.bShowWallContour;
    style.bAutoSetCenter = m_videoParam.bAutoSetCenter;
    style.bCorrectImageFromCorner = m_videoParam.bCorrectImageFromCorner;
    style.bDoublePrecision = true;
    // The frame copy is replaced by every new frame: a scale stored in it
    // would mean nothing.
    style.bStoreImageRadius = false;
    style.bBlankInnerZone = m_videoParam.bShowWallContour && m_videoParam.bEditWallContourEnabled;
    style.nProbeFontSize = 12;
    style.bSignedDip = true;
    style.textContext = staticMetaObject.className();
    return style;
}

void CSonarVideoView::paintEvent(QPaintEvent *event)
{
    m_fRadius = CSonarFramePainter::ImageRadius(rect());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);

    // A recording too large for the memory left must not end the program
    // here: what could not be drawn is left out, and the operator is told
    // once the paint is over. No exception may leave paintEvent.
    try {
        PaintImageLayers(painter, *event);
    } catch (const std::bad_alloc &) {
        m_imageLayers = QImage();
        ImageTooLargeForMemory();
        try {
            DrawImageLayers(painter, nullptr, QPoint(), QRect(), false);
        } catch (const std::bad_alloc &) {
        }
    }
    try {
        if (m_videoParam.bShowProbeStateInfo)
            DrawProbeStateInfo(painter, m_bAlarmBlink);
        if (m_videoParam.bShowMeasureRing)
            DrawMeasureRing(painter);
        if (m_videoParam.bShowMeasureRuler)
            DrawMeasureRuler(painter);
        if (m_videoParam.bShowWallContour)
            DrawWallContour(painter);
    } catch (const std::bad_alloc &) {
        ImageTooLargeForMemory();
    }
}

void CSonarVideoView::PaintImageLayers(QPainter &painter, const QPaintEvent &event)
{
    // The image layers are drawn offscreen, the polar image filled into the
    // picture's pixels on several threads: the whole widget, or for a
    // partial repaint (the blinking boxes) only the part repainted, in the
    // widget's coordinates, unless the last whole repaint's layers still
    // stand.
    const bool whole = QRegion(rect()).subtracted(event.region()).isEmpty();
    const QRect area = whole ? rect() : event.region().boundingRect().intersected(rect());
    if (!whole && m_imageLayers.size() == size()) {
        painter.drawImage(area.topLeft(), m_imageLayers, area);
        return;
    }
    QImage canvas;
    if (devicePixelRatioF() == 1.0 && !area.isEmpty())
        canvas = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
    if (!canvas.isNull()) {
        canvas.fill(Qt::transparent);
        QPainter layers(&canvas);
        layers.setViewport(QRect(-area.topLeft(), size()));
        DrawImageLayers(layers, &canvas, area.topLeft(), whole ? QRect() : area, true);
        layers.end();
        painter.drawImage(area.topLeft(), canvas);
    } else {
        DrawImageLayers(painter, nullptr, QPoint(), whole ? QRect() : event.rect(), true);
    }
    m_imageLayers = whole ? canvas : QImage();
}

void CSonarVideoView::DrawImageLayers(QPainter &painter, QImage *target, const QPoint &targetOffset,
                                      const QRect &dirty, bool withSonarImage)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    CSonarFramePainter frame(m_sonarFrame, DrawStyle());
    frame.DrawBackdropAndDisc(painter, rect());
    if (withSonarImage)
        frame.DrawSonarImage(painter, rect(), target, dirty, targetOffset);
    if (m_videoParam.bShowGridScal)
        DrawGridScale(painter);
    painter.setWindow(0, 0, width(), height());
}

void CSonarVideoView::ImageTooLargeForMemory()
{
    if (m_bMemoryNoticeQueued)
        return;
    // Queued even when it was told already: the recording may have changed
    // by the time it runs. Without memory for the queued call the next
    // paint tries again.
    try {
        QTimer::singleShot(0, this, &CSonarVideoView::TellImageTooLargeForMemory);
        m_bMemoryNoticeQueued = true;
    } catch (const std::bad_alloc &) {
    }
}

void CSonarVideoView::TellImageTooLargeForMemory()
{
    m_bMemoryNoticeQueued = false;
    const QString recording = m_videoParam.strSNRFilePath;
    if (m_bMemoryNoticeGiven && m_strMemoryNoticeRecording == recording)
        return;
    // Marked first: the player repaints while the box is up.
    m_bMemoryNoticeGiven = true;
    m_strMemoryNoticeRecording = recording;
    myHelper::ShowMessageBoxInfo(tr("记录文件太大，剩余内存不足以显示声纳图像"));
}

void CSonarVideoView::DrawGridScale(QPainter &painter)
{
    const float R = m_fRadius;
    if (!(R > 0.0f))
        return;
    painter.setPen(ToolPen());
    painter.setBrush(Qt::NoBrush);
    const int r = Trunc(R);
    painter.drawLine(-r, 0, r, 0);
    painter.drawLine(0, -r, 0, r);
    const float e = R / 1.4142135f;
    painter.drawLine(Trunc(-e), Trunc(e), Trunc(e), Trunc(-e));
    painter.drawLine(Trunc(-e), Trunc(-e), Trunc(e), Trunc(e));

    painter.setFont(LabelFont(8));
    const float step = R / 4;
    for (int k = 1; k <= 4; ++k) {
        painter.drawEllipse(QPointF(0.0, 0.0), k * step, k * step);
        // Each ring's radius in mm, written just below the horizontal axis
        // so that it ends at the ring.
        const qint64 mm = (k * static_cast<qint64>(m_videoParam.nScanRadius) / 2) / 4;
        painter.drawText(QRectF((k - 1) * step, 2.0, step, step), Qt::AlignRight | Qt::AlignTop,
                         tr("%1mm").arg(mm));
    }
}

void CSonarVideoView::DrawMeasureRing(QPainter &painter)
{
    if (m_fRingRadius < kSmallestRing) {
        m_fRingRadius = m_fRadius / 2;
        m_ptRingCenter = rect().center();
    }
    painter.setPen(ToolPen());
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(m_ptRingCenter, m_fRingRadius, m_fRingRadius);
    painter.setFont(LabelFont(10));
    // The ring's diameter in mm.
    const int mm = m_fRadius > 0.0f
                       ? Trunc(static_cast<double>(m_fRingRadius) * m_videoParam.nScanRadius / m_fRadius)
                       : 0;
    painter.drawText(m_ptRingCenter, tr("%1mm").arg(mm));
}

void CSonarVideoView::DrawMeasureRuler(QPainter &painter)
{
    if (m_ptRulerStart.isNull()) {
        m_ptRulerStart = rect().center();
        m_ptRulerEnd = rect().center();
    }
    painter.setPen(ToolPen());
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(m_ptRulerStart, m_ptRulerEnd);
    painter.drawRect(QRect(Trunc(m_ptRulerStart.x() - 4), Trunc(m_ptRulerStart.y() - 4), 8, 8));
    painter.drawEllipse(QRect(Trunc(m_ptRulerEnd.x() - 4), Trunc(m_ptRulerEnd.y() - 4), 8, 8));
    painter.setFont(LabelFont(10));
    const QPointF d = m_ptRulerStart - m_ptRulerEnd;
    const qint64 pixels = Trunc(std::sqrt(d.x() * d.x() + d.y() * d.y()));
    const int mm = m_fRadius > 0.0f
                       ? Trunc(((m_videoParam.nScanRadius * pixels) / 2) / static_cast<double>(m_fRadius))
                       : 0;
    painter.drawText(QPoint(Trunc(m_ptRulerEnd.x() + 4), Trunc(m_ptRulerEnd.y())), tr("%1mm").arg(mm));
}

void CSonarVideoView::DrawWallContour(QPainter &painter)
{
    CSonarFramePainter(m_sonarFrame, DrawStyle()).DrawWallContour(painter, rect());
}

void CSonarVideoView::DrawProbeStateInfo(QPainter &painter, bool blink)
{
    m_rcCornerInfo = CSonarFramePainter::RollBox(rect());
    m_rcDipInfo = CSonarFramePainter::DipBox(rect());
    // The alarm tests read the angles from the display state.
    m_videoParam.fProbeCorner = m_sonarFrame.fProbeCorner;
    m_videoParam.fProbeDip = m_sonarFrame.fProbeDip;
    FrameDrawStyle style = DrawStyle();
    style.bRollAlarm = blink && m_videoParam.IsProbeCornerAlarm();
    style.bDipAlarm = blink && m_videoParam.IsProbeDipAlarm();
    CSonarFramePainter(m_sonarFrame, style).DrawProbeStateInfo(painter, rect());
}
