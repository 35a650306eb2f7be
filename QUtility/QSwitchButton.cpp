/*
 * Paints an on/off switch and animates its slider. A press flips the state, aims at the new
 * state's end and starts a 5 ms timer. Each tick moves the slider's left offset one step toward
 * that end until it arrives. setChecked and resizing skip the glide and place the slider at its
 * end at once.
 */
#include "QSwitchButton.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

QSwitchButton::QSwitchButton(QWidget *parent)
    : QWidget(parent)
{
    // Computed again on each press and each resize, as the width changes.
    m_step = stepForWidth();
    m_timer = new QTimer(this);
    m_timer->setInterval(5);
    connect(m_timer, &QTimer::timeout, this, &QSwitchButton::updateValue);
    setText(QStringLiteral("OFF"), QStringLiteral("ON"));
    setFont(QFont(QStringLiteral("Microsoft Yahei"), 10));
}

bool QSwitchButton::isAnimating() const
{
    return m_timer->isActive();
}

int QSwitchButton::stepForWidth() const
{
    // A fiftieth of the width per 5 ms tick, but never less than a pixel:
    // a zero step on a narrow switch would leave the timer running forever.
    return qMax(1, width() / 50);
}

int QSwitchButton::targetWhenOn() const
{
    switch (buttonStyle) {
    case ButtonStyle_Rect:
        // The slider fills half the width and ends at the right edge: a width of 101 gives 101 -
        // 50 = 51.
        return width() - width() / 2;
    case ButtonStyle_CircleIn:
        // The round slider's box is as wide as the height: an 80 by 30 switch gives 50. The image
        // style has no slider, so its target stays as it was.
        return width() - height();
    case ButtonStyle_CircleOut:
        return width() - height() + space;
    case ButtonStyle_Image:
        break;
    }
    return m_endX;
}

int QSwitchButton::targetFor(bool on) const
{
    return on ? targetWhenOn() : 0;
}

void QSwitchButton::mousePressEvent(QMouseEvent *)
{
    // Any mouse button toggles the switch, and the signal fires before the glide starts.
    checked = !checked;
    emit checkedChanged(checked);
    m_step = stepForWidth();
    m_endX = targetFor(checked);
    m_timer->start();
}

void QSwitchButton::updateValue()
{
    if (checked) {
        m_startX += m_step;
        // Clamping stops an overshoot: with step 2 going from 0 toward 51, the offset runs 0, 2,
        // ..., 50, then 52 is cut back to 51 and the timer stops.
        if (m_startX >= m_endX) {
            m_startX = m_endX;
            m_timer->stop();
        }
    } else {
        m_startX -= m_step;
        if (m_startX <= m_endX) {
            m_startX = m_endX;
            m_timer->stop();
        }
    }
    update();
}

void QSwitchButton::setChecked(bool value)
{
    if (checked == value)
        return;
    checked = value;
    emit checkedChanged(checked);
    // A glide still running toward the old state would carry the slider to
    // that state's end: the slider jumps to the new state's end instead.
    m_timer->stop();
    m_endX = targetFor(checked);
    m_startX = m_endX;
    update();
}

void QSwitchButton::resizeEvent(QResizeEvent *)
{
    m_step = stepForWidth();
    // The slider jumps to where it belongs; a glide aimed at the old width's
    // end would otherwise drag it back there.
    m_timer->stop();
    m_endX = targetFor(checked);
    m_startX = m_endX;
    update();
}

void QSwitchButton::setButtonStyle(ButtonStyle value)
{
    buttonStyle = value;
    update();
}

void QSwitchButton::setBgColor(QColor off, QColor on)
{
    bgColorOff = off;
    bgColorOn = on;
    update();
}

void QSwitchButton::setSliderColor(QColor off, QColor on)
{
    sliderColorOff = off;
    sliderColorOn = on;
    update();
}

void QSwitchButton::setTextColor(QColor off, QColor on)
{
    textColorOff = off;
    textColorOn = on;
    update();
}

void QSwitchButton::setText(QString off, QString on)
{
    textOff = off;
    textOn = on;
    update();
}

void QSwitchButton::setImage(QString off, QString on)
{
    imageOff = off;
    imageOn = on;
    update();
}

void QSwitchButton::setSpace(int value)
{
    space = value;
    update();
}

void QSwitchButton::setRectRadius(int value)
{
    rectRadius = value;
    update();
}

void QSwitchButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The image style draws only the picture, with no background, slider or text.
    if (buttonStyle == ButtonStyle_Image) {
        drawImage(&painter);
        return;
    }
    drawBackground(&painter);
    drawSlider(&painter);
    drawText(&painter);
}

void QSwitchButton::drawBackground(QPainter *painter)
{
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(checked ? bgColorOn : bgColorOff);
    const int w = width();
    const int h = height();
    if (buttonStyle == ButtonStyle_Rect) {
        painter->drawRoundedRect(rect(), rectRadius, rectRadius);
    } else if (buttonStyle == ButtonStyle_CircleIn) {
        // Half circles of the full height at both ends, joined by straight edges.
        QPainterPath capsule;
        // The path starts at the top of the left half circle and runs it counter-clockwise to the
        // bottom. It then goes along the bottom, around the right half circle back to the top, and
        // closes along the top.
        capsule.moveTo(h / 2.0, 0);
        capsule.arcTo(QRectF(0, 0, h, h), 90, 180);
        capsule.lineTo(w - h / 2.0, h);
        capsule.arcTo(QRectF(w - h, 0, h, h), 270, 180);
        capsule.closeSubpath();
        painter->drawPath(capsule);
    } else {
        painter->drawRoundedRect(QRect(space, space, w - 2 * space, h - 2 * space),
                                 rectRadius, rectRadius);
    }
    painter->restore();
}

void QSwitchButton::drawSlider(QPainter *painter)
{
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(checked ? sliderColorOn : sliderColorOff);
    const int w = width();
    const int h = height();
    if (buttonStyle == ButtonStyle_Rect) {
        painter->drawRoundedRect(QRect(m_startX + space, space, w / 2 - 2 * space, h - 2 * space),
                                 rectRadius, rectRadius);
    } else if (buttonStyle == ButtonStyle_CircleIn) {
        painter->drawEllipse(QRect(m_startX + space, space, h - 2 * space, h - 2 * space));
    } else {
        // A diameter of h - space starting at space / 2 overhangs the inset band: with height 30
        // and space 2, the circle spans 1 to 29 against a band from 2 to 28.
        painter->drawEllipse(QRect(m_startX, space / 2, h - space, h - space));
    }
    painter->restore();
}

void QSwitchButton::drawText(QPainter *painter)
{
    painter->save();
    const int w = width();
    const int h = height();
    // The text sits on the half the slider has left.
    if (checked) {
        painter->setPen(textColorOn);
        // When on, the text sits over the left part, half the width plus twice the inset; when
        // off, it sits over the right half less the inset.
        painter->drawText(QRect(0, 0, w / 2 + 2 * space, h), Qt::AlignCenter, textOn);
    } else {
        painter->setPen(textColorOff);
        painter->drawText(QRect(w / 2, 0, w / 2 - space, h), Qt::AlignCenter, textOff);
    }
    painter->restore();
}

void QSwitchButton::drawImage(QPainter *painter)
{
    // The picture is loaded from its path on every paint, and a path that gives no picture leaves
    // the widget unpainted.
    const QPixmap picture(checked ? imageOn : imageOff);
    if (picture.isNull())
        return;
    QRect target(QPoint(0, 0), picture.size());
    target.moveCenter(rect().center());
    painter->drawPixmap(target, picture);
}
