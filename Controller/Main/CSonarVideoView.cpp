#include "CSonarVideoView.h"

#include <QMouseEvent>
#include <QPaintEvent>

CSonarVideoView::CSonarVideoView(QWidget *parent)
    : QWidget(parent), m_colorBackground(0, 0, 0, 128), m_pColorMapParam(nullptr), m_fRadius(0),
      m_fRingRadius(0), m_bAlarmBlink(false), m_bLeftButton(false), m_bRightButton(false),
      m_bEditStroke(false)
{
}

CSonarVideoView::~CSonarVideoView() = default;

void CSonarVideoView::InitColorMapParam(ColorMapParam *colorMap) { m_pColorMapParam = colorMap; }
void CSonarVideoView::UpdateSonarVideoParam(SonarVideoParam param, bool) { m_videoParam = param; }
void CSonarVideoView::UpdateSonarVideoFrame(CSonarFrame *frame, bool) { m_sonarFrame.Copy(frame); }
void CSonarVideoView::UpdateProbeStateInfo() {}
void CSonarVideoView::SetDlgBackgroundColor(QColor color) { m_colorBackground = color; }
QPixmap CSonarVideoView::CatchPic() { return grab(rect()); }
float CSonarVideoView::PhysicalLengthToPixel(float) const { return 0; }
int CSonarVideoView::PixelToPhysicalLength(float) const { return 0; }
QPoint CSonarVideoView::SonarPosFromPt(QPointF) const { return QPoint(-1, -1); }
void CSonarVideoView::EditWallContourFromPt(QPointF) {}
void CSonarVideoView::EditWallContourToPt(QPointF) {}
CSonarFrame *CSonarVideoView::GetSonarFrame() { return &m_sonarFrame; }
const SonarVideoParam &CSonarVideoView::GetVideoParam() const { return m_videoParam; }
float CSonarVideoView::ImageRadius() const { return m_fRadius; }
QPointF CSonarVideoView::RingCenter() const { return m_ptRingCenter; }
float CSonarVideoView::RingRadius() const { return m_fRingRadius; }
QPointF CSonarVideoView::RulerStart() const { return m_ptRulerStart; }
QPointF CSonarVideoView::RulerEnd() const { return m_ptRulerEnd; }
QRect CSonarVideoView::CornerInfoRect() const { return m_rcCornerInfo; }
QRect CSonarVideoView::DipInfoRect() const { return m_rcDipInfo; }
bool CSonarVideoView::AlarmBlink() const { return m_bAlarmBlink; }
void CSonarVideoView::mousePressEvent(QMouseEvent *) {}
void CSonarVideoView::mouseReleaseEvent(QMouseEvent *) {}
void CSonarVideoView::mouseMoveEvent(QMouseEvent *) {}
void CSonarVideoView::paintEvent(QPaintEvent *) {}
