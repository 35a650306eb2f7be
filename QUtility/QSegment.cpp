/*
 * Draws a row of equal segments, one of them selected, and picks the segment under a left-button
 * press. Each paint divides the framed area evenly, paints every item and stores its rectangle in
 * the item. Hit testing reads those stored rectangles, so a press before the first paint finds
 * nothing. setCurrentIndex changes the selection by unflagging the old item and flagging the new
 * one.
 */
#include "QSegment.h"

#include "QSegmentItem.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
const int kMargin = 2;
const QString kFontFamily = QStringLiteral("黑体");
}

QSegment::QSegment(QWidget *parent)
    : QWidget(parent)
{
    setMouseTracking(true);
}

QSegment::~QSegment()
{
    qDeleteAll(m_items);
}

int QSegment::addTab(const QStringList &texts, int index)
{
    for (const QString &text : texts)
        m_items.append(new QSegmentItem(text));
    // The index counts over all items, set quietly: callers fill a fresh
    // segment before anyone listens.
    if (index >= 0 && index < texts.size()) {
        m_currentIndex = index;
        m_items.at(index)->selected = true;
    }
    update();
    // Returns the index of the last item: three texts added to an empty segment return 2.
    return m_items.size() - 1;
}

void QSegment::setBorderWidth(int width)
{
    m_borderWidth = width;
}

void QSegment::setSelectedColor(QColor color)
{
    m_color = color;
    // The saved copy is what setEnabled(true) restores.
    m_savedColor = color;
}

void QSegment::setCurrentIndex(int index, bool notify)
{
    // Ignores the -1 of a press outside every segment, any index out of range, and the current
    // index, so repeating a choice fires no signal.
    if (index < 0 || index >= m_items.size() || index == m_currentIndex)
        return;
    if (m_currentIndex >= 0 && m_currentIndex < m_items.size())
        m_items.at(m_currentIndex)->selected = false;
    m_items.at(index)->selected = true;
    m_currentIndex = index;
    update();
    if (notify)
        emit currentChanged(index);
}

void QSegment::setCurrentStringValue(QString text)
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i)->text == text) {
            // Only the first segment with that text is chosen, and no signal fires; a text that no
            // segment has changes nothing.
            setCurrentIndex(i, false);
            return;
        }
    }
}

void QSegment::setEnabled(bool enabled)
{
    m_enabled = enabled;
    m_color = enabled ? m_savedColor : m_disabledColor;
    update();
    QWidget::setEnabled(enabled);
}

QRect QSegment::itemRect(int index) const
{
    if (index < 0 || index >= m_items.size())
        return QRect();
    return m_items.at(index)->rect;
}

int QSegment::indexByPosition(const QPoint &position) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i)->rect.contains(position))
            return i;
    }
    return -1;
}

void QSegment::paintItem(const QRectF &rect, QPainter *painter, int index, int x)
{
    paintContent(rect, painter, index, x);
    // Stores the painted area, rounded to whole pixels, for indexByPosition and itemRect.
    m_items.at(index)->rect = rect.toRect();
}

void QSegment::paintContent(const QRectF &rect, QPainter *painter, int index, int)
{
    const QSegmentItem *item = m_items.at(index);
    painter->save();
    QFont font(kFontFamily);
    font.setBold(true);
    if (item->selected) {
        painter->setPen(QPen(m_color, 0));
        painter->setBrush(QBrush(m_color, Qt::SolidPattern));
        painter->drawRect(rect);
        painter->setPen(Qt::white);
        font.setPointSize(20);
    } else {
        painter->setPen(m_color);
        font.setPointSize(16);
    }
    painter->setFont(font);
    painter->drawText(rect, Qt::AlignCenter, item->text);

    // A divider goes on the right edge of every segment but the last, which meets the frame.
    if (index < m_items.size() - 1) {
        painter->setPen(QPen(m_color, m_borderWidth));
        painter->drawLine(rect.topRight(), rect.bottomRight());
    }
    painter->restore();
}

void QSegment::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect content = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
    painter.setPen(QPen(m_color, m_borderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(content);
    if (m_items.isEmpty())
        return;

    // For a widget 206 pixels wide the frame is 202 wide; with two items each takes 101, starting
    // at x 2 and x 103.
    const qreal width = qreal(content.width()) / m_items.size();
    qreal x = kMargin;
    for (int i = 0; i < m_items.size(); ++i) {
        paintItem(QRectF(x, kMargin, width, content.height()), &painter, i, int(x));
        x += width;
    }
}

void QSegment::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        setCurrentIndex(indexByPosition(event->pos()), true);
}

void QSegment::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    // Only schedules a repaint; the painting itself does not read the cursor.
    update();
}

void QSegment::enterEvent(QEvent *event)
{
    QWidget::enterEvent(event);
    update();
}

void QSegment::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    update();
}
