#include "CDefectsMarkView.h"

#include <QDebug>
#include <QPainter>

#include <algorithm>

namespace {
const QColor kBackground(167, 205, 231);
// The bars of the first and last frame stay clear of the slider's ends:
// 3 px in from the left, and the last one flush right.
const float kEndsMargin = 14.0f;
const double kFirstBarX = 3.0;
const int kWidestBar = 8;
const int kNarrowestBar = 1;
} // namespace

CDefectsMarkView::CDefectsMarkView(QWidget *parent) : QWidget(parent), m_colorMark(223, 0, 0)
{
}

void CDefectsMarkView::UpdateView(QVector<int> marks)
{
    m_vecMarks = std::move(marks);
    update();
}

void CDefectsMarkView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), kBackground);

    const int n = m_vecMarks.size();
    if (n == 0)
        return;
    float spacing = static_cast<float>(width()) / n;
    if (n > 1)
        spacing = (width() - kEndsMargin) / (n - 1);
    qDebug() << "perLen:" << spacing;

    // A strip narrower than its margins gives a negative spacing: the bars
    // then crowd at the left, one pixel wide, and the last stays flush right.
    const int barWidth = std::clamp(static_cast<int>(spacing), kNarrowestBar, kWidestBar);
    for (int i = 0; i < n; ++i) {
        if (m_vecMarks.at(i) < 0)
            continue;
        int x = static_cast<int>(i * spacing + kFirstBarX);
        if (i == n - 1)
            x = width() - barWidth;
        painter.fillRect(QRect(x, 0, barWidth, height()), m_colorMark);
    }
}
