#include "WallPlanView.h"

#include "CSonarModelDoc.h"
#include "WallPlanSnapshot.h"

#include <QPainter>

#include <algorithm>

namespace {
const QColor kBackground(50, 50, 50);
const QColor kBar(255, 255, 255, 225);
// Echoes beyond the head's 0 .. 255 (a damaged recording) have no stop.
const QColor kOutsideScale(Qt::black);
const int kLoudestEcho = 255;
const double kBarHeight = 4.0;     // px
const double kBandOverlap = 0.5;   // px, closes hairline gaps between bands
}

WallPlanView::WallPlanView(QWidget *parent) : QWidget(parent)
{
    SetDefault();
    InitColor();
}

void WallPlanView::SetDefault()
{
    m_fMinDistance = 0.0f;
    m_fMaxDistance = 80.0f;
    // Top and right leave room for the axis strips' end labels.
    m_Margins = QMargins(0, 10, 10, 1);
}

const QVector<QColor> &WallPlanView::EchoScale()
{
    static const QVector<QColor> scale = {{0, 0, 72},     {0, 74, 148},   {0, 110, 220}, {0, 148, 214},
                                          {0, 184, 142},  {0, 222, 72},   {0, 252, 72},  {74, 178, 155},
                                          {148, 102, 204}, {185, 66, 132}, {255, 0, 0}};
    return scale;
}

void WallPlanView::InitColor()
{
    m_mapColor.clear();
    const QVector<QColor> &scale = EchoScale();
    for (int key = 0; key < scale.size(); ++key)
        m_mapColor.insert(key, scale.at(key));
}

void WallPlanView::SetYRange(float min, float max)
{
    m_fMinDistance = min;
    m_fMaxDistance = max;
}

double WallPlanView::DistanceToPos(float d) const
{
    const float t = (d - m_fMinDistance) / (m_fMaxDistance - m_fMinDistance);
    const float p = m_rectPlot.height() * t;
    return m_rectPlot.top() + p;
}

void WallPlanView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRect area = rect();
    painter.fillRect(area, kBackground);
    QRect plot(area.left() + m_Margins.left(), area.top() + m_Margins.top(),
               area.width() - m_Margins.left() - m_Margins.right(),
               area.height() - m_Margins.top() - m_Margins.bottom());
    Draw(painter, plot);
}

void WallPlanView::Draw(QPainter &painter, QRect &plot)
{
    m_rectPlot = plot;
    painter.fillRect(plot, kBackground);
    WallPlanSnapshot snapshot;
    {
        auto lock = g_SonarDoc.LockSonarVideo();
        const CSonarVideo &video = g_SonarDoc.m_SonarVideo;
        snapshot = WallPlanSnapshot(video.SonarFrameCount(), [&video](int i) { return video.SonarFrame(i); },
                                    g_SonarDoc.m_VideoParam.nCurFrameIndex);
    }
    DrawBands(painter, snapshot);
    DrawBar(painter, snapshot);
}

QColor WallPlanView::StopColor(qint16 wallValue) const
{
    // Truncation alone would still give 256 .. 280 the top stop.
    if (wallValue > kLoudestEcho)
        return kOutsideScale;
    const int key = static_cast<int>((m_mapColor.size() - 1) * (wallValue / double(kLoudestEcho)));
    return m_mapColor.value(key, kOutsideScale);
}

void WallPlanView::DrawBands(QPainter &painter, const WallPlanSnapshot &snapshot) const
{
    const int columns = WallPlanSnapshot::kColumns;
    // Integer edges: the columns tile the plot width exactly.
    QVector<int> edges(columns + 1);
    for (int c = 0; c <= columns; ++c)
        edges[c] = m_rectPlot.left() + m_rectPlot.width() * c / columns;

    // Later bands paint over earlier ones where distances run back.
    for (const WallPlanSnapshot::Band &band : snapshot.Bands()) {
        const double from = DistanceToPos(band.fFrom);
        const double to = DistanceToPos(band.fTo) + kBandOverlap;
        const double top = std::min(from, to);
        const double bottom = std::max(from, to);
        // Neighbouring columns of one colour go as one rectangle: their
        // edges are whole pixels, so the picture is the same, and a wall of
        // even echo is one fill instead of 120.
        int first = 0;
        QColor colour = StopColor(band.values[0]);
        for (int c = 1; c <= columns; ++c) {
            const QColor next = c < columns ? StopColor(band.values[c]) : QColor();
            if (c < columns && next == colour)
                continue;
            painter.fillRect(QRectF(QPointF(edges[first], top), QPointF(edges[c], bottom)), colour);
            first = c;
            colour = next;
        }
    }
}

void WallPlanView::DrawBar(QPainter &painter, const WallPlanSnapshot &snapshot) const
{
    if (!snapshot.HasBar())
        return;
    const double y = DistanceToPos(snapshot.BarDistance());
    painter.fillRect(QRectF(m_rectPlot.left(), y, m_rectPlot.width(), kBarHeight), kBar);
}
