/*
 * Runs the busy overlay. The constructor sizes the box to its parent and calls setActive(true),
 * which places the ring, starts the 40 ms timer and shows the box. Each DoAnimate tick advances
 * m_phase and repaints, and paintAnimate turns the ring by that phase. While shown, the box
 * filters events application-wide to stop operator input to its own window; hideEvent and the
 * destructor remove that filter. Close stops the timer and accepts.
 */
#include "WaitView.h"

#include <QApplication>
#include <QConicalGradient>
#include <QEvent>
#include <QPainter>
#include <QTimer>

WaitView::WaitView(QWidget *parent)
    : QDialog(parent)
{
    // Without a parent there is nothing to cover: the box stays inert.
    if (!parent)
        return;

    setWindowFlags(Qt::FramelessWindowHint | Qt::Dialog);
    setWindowOpacity(0.95);
    // As in the tip, only FramelessWindowHint remains, so with a parent the box is a child widget
    // inside the parent's window.
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // The parent's rect starts at 0,0, so in the parent's coordinates the box covers all of it.
    setGeometry(parent->rect());

    m_timer = new QTimer(this);
    m_timer->setInterval(40);
    // An empty title makes paintEvent draw no caption until setTitle supplies one.
    m_title = tr("");
    connect(m_timer, &QTimer::timeout, this, &WaitView::DoAnimate);

    m_active = true;
    setActive(true);
}

WaitView::~WaitView()
{
    if (m_timer)
        m_timer->stop();
    // Also covers a box destroyed while still shown; removing a filter that was never installed
    // does nothing.
    qApp->removeEventFilter(this);
}

void WaitView::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Installed on qApp, the filter sees events for every object, which lets it stop input to the
    // parent window's other widgets too.
    qApp->installEventFilter(this);
}

void WaitView::hideEvent(QHideEvent *event)
{
    qApp->removeEventFilter(this);
    QDialog::hideEvent(event);
}

namespace {
// Only these input types are blocked; paint, resize and timer events still pass, so the window
// keeps drawing and the ring keeps turning.
bool IsOperatorInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}
} // namespace

// Whatever waits behind the box (a recording being loaded into the
// document) must not meet a save or a second open pressed meanwhile, nor
// an Escape that would end the box's own wait early.
bool WaitView::eventFilter(QObject *watched, QEvent *event)
{
    if (!IsOperatorInput(event->type()))
        return false;
    const auto *widget = qobject_cast<QWidget *>(watched);
    // Returning true swallows the event. Input is stopped only for widgets in the same top-level
    // window as the box; other windows and non-widget receivers still get it.
    return widget && widget->window() == window();
}

void WaitView::setActive(bool active)
{
    // A parentless box never created a timer, so this must return before m_timer is used.
    if (!parentWidget()) {
        hide();
        return;
    }
    m_phase = 0;
    m_active = active;
    if (active) {
        // For an 800 x 600 box the middle rectangle is 400 x 300, so the ring square is 150
        // pixels. Its centre sits about 30 pixels above the box's middle, because lowering the
        // bottom by 60 lifts the centre by half that.
        const QRect whole(0, 0, width(), height());
        QRect box(0, 0, width() / 2, height() / 2);
        box.moveCenter(whole.center());
        const int side = box.height() / 2;
        QRect raised = box;
        raised.setBottom(raised.bottom() - 60);
        m_ringRect = QRect(0, 0, side, side);
        m_ringRect.moveCenter(raised.center());
        m_timer->start();
    } else {
        m_timer->stop();
    }
    setVisible(active);
}

void WaitView::setTitle(QString title)
{
    m_title = title;
    if (m_active)
        update();
}

void WaitView::DoAnimate()
{
    // With the 40 ms interval the phase steps 0, 40 … 960 and wraps to 0, so one turn takes a
    // second.
    m_phase = (m_phase + m_timer->interval()) % 1000;
    update();
}

void WaitView::Close()
{
    if (m_timer)
        m_timer->stop();
    accept();
}

void WaitView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(60, 60, 60, 210));
    if (!m_title.isEmpty()) {
        // The caption sits in a 50-pixel band just under the ring square, with its font at 25
        // points.
        const QRect textRect(0, m_ringRect.bottom() + 5, width(), 50);
        painter.setPen(QColor(0, 255, 0));
        QFont font = painter.font();
        font.setBold(true);
        font.setPointSize(textRect.height() / 2);
        painter.setFont(font);
        painter.drawText(textRect, Qt::AlignCenter, m_title);
    }
    painter.setBrush(Qt::NoBrush);
    paintAnimate(&painter, m_ringRect, m_phase);
}

void WaitView::paintAnimate(QPainter *painter, QRect ring, long phase)
{
    // An inactive box gets only the dark fill and the caption.
    if (!m_active)
        return;
    // save and restore keep the rotation and pen from leaking into later painting.
    painter->save();
    const double turn = phase / 1000.0;
    painter->setRenderHint(QPainter::Antialiasing, true);

    const QPointF centre = ring.center();
    painter->translate(centre);
    // Rotating about the centre turns the phase in thousandths of a turn into degrees: phase 250
    // turns the ring 90 degrees.
    painter->rotate(turn * 360.0);
    painter->translate(-centre);

    QConicalGradient gradient(centre, 0);
    gradient.setColorAt(0.0, QColor(0, 255, 0, 255));
    gradient.setColorAt(1.0, QColor(255, 255, 255, 10));
    gradient.setSpread(QGradient::ReflectSpread);

    QPen pen = painter->pen();
    // For a 150-pixel ring square the pen is 12 pixels wide and the circle's radius is 50.
    pen.setWidth(ring.width() / 12);
    pen.setBrush(gradient);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    const int radius = ring.width() / 3;
    painter->drawEllipse(centre, radius, radius);
    painter->restore();
}
