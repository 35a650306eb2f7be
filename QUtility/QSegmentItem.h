#ifndef QSEGMENTITEM_H
#define QSEGMENTITEM_H

#include <QRect>
#include <QString>

// One segment of a QSegment: its text, whether it is the selected one, and
// where it was last painted (empty until the first paint).
class QSegmentItem
{
public:
    explicit QSegmentItem(const QString &text = QString());

    QString text;
    bool selected = false;
    QRect rect;
};

#endif
