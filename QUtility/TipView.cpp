/*
 * Shows a short text on a frameless translucent dialog half the screen wide and a tenth of it
 * high, centred, and accepts the dialog when its timer fires. The constructor starts the timer, so
 * the count runs from construction rather than from exec. paintEvent draws a dark fill and the
 * text, shrinking the font until the wrapped text fits.
 */
#include "TipView.h"

#include "myHelper.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTimer>

namespace {
const int kPointSize = 26;
const int kSmallestPointSize = 10;
}

TipView::TipView(long ms, QWidget *parent)
    : QDialog(parent)
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::Dialog);
    setWindowOpacity(0.95);
    // This call replaces the flags set two lines up rather than adding to them, leaving
    // FramelessWindowHint alone.
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    myHelper::FormInCenter(this, 0.5f, 0.1f);

    m_timeOut = ms;
    m_timer = new QTimer(this);
    // The timer repeats, but its first timeout already accepts the dialog.
    m_timer->setInterval(static_cast<int>(ms));
    connect(m_timer, &QTimer::timeout, this, &TipView::TimeOut);

    m_title = "TipView";
    m_timer->start();
}

TipView::~TipView() = default;

void TipView::setTitle(QString title)
{
    m_title = title;
}

void TipView::TimeOut()
{
    accept();
}

void TipView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(60, 60, 60, 210));
    if (m_title.isEmpty())
        return;
    QFont font = painter.font();
    font.setBold(true);
    font.setPointSize(kPointSize);
    // A tip too long for one line (translations run longer than the
    // Chinese) wraps, and its letters shrink until the tip holds it.
    const int flags = Qt::AlignCenter | Qt::TextWordWrap;
    // Starting at 26 points, the size drops one point at a time; text whose wrapped bounds still
    // overflow at 11 points is drawn at 10 regardless.
    while (font.pointSize() > kSmallestPointSize
           && !rect().contains(QFontMetrics(font).boundingRect(rect(), flags, m_title)))
        font.setPointSize(font.pointSize() - 1);
    painter.setFont(font);
    painter.setPen(QColor(0, 255, 0));
    painter.drawText(rect(), flags, m_title);
}
