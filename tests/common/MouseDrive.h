#ifndef MOUSEDRIVE_H
#define MOUSEDRIVE_H

// Mouse presses, drags and releases at sub-pixel points, sent straight to
// a widget as the operator's hand would make them, shown or not.
#include <QApplication>
#include <QMouseEvent>
#include <QPointF>
#include <QVector>
#include <QWidget>

namespace MouseDrive {

// held: the buttons down once the event has happened.
inline void Mouse(QWidget *widget, QEvent::Type type, Qt::MouseButton button, const QPointF &at,
                  Qt::MouseButtons held)
{
    const QPointF global = at + QPointF(widget->mapToGlobal(QPoint(0, 0)));
    QMouseEvent event(type, at, global, button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Press at the first point, move through the others, release at the last.
inline void Drag(QWidget *widget, Qt::MouseButton button, const QVector<QPointF> &points)
{
    Mouse(widget, QEvent::MouseButtonPress, button, points.first(), button);
    for (int i = 1; i < points.size(); ++i)
        Mouse(widget, QEvent::MouseMove, Qt::NoButton, points.at(i), button);
    Mouse(widget, QEvent::MouseButtonRelease, button, points.last(), Qt::NoButton);
}

} // namespace MouseDrive

#endif
