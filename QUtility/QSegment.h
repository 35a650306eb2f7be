#ifndef QSEGMENT_H
#define QSEGMENT_H

#include <QColor>
#include <QList>
#include <QStringList>
#include <QWidget>

class QSegmentItem;

// A painted row of equal segments of which one at a time is selected, like
// joined radio buttons. Hit testing uses the rectangles of the last paint.
class QSegment : public QWidget
{
    Q_OBJECT
public:
    explicit QSegment(QWidget *parent = nullptr);
    ~QSegment() override;

    int addTab(const QStringList &texts, int index);
    void setBorderWidth(int width);
    void setSelectedColor(QColor color);
    void setCurrentIndex(int index, bool notify);
    void setCurrentStringValue(QString text);
    void setEnabled(bool enabled);

    int count() const { return m_items.size(); }
    int currentIndex() const { return m_currentIndex; }
    QColor currentColor() const { return m_color; }
    // The rectangle where the segment was last painted; empty before that.
    QRect itemRect(int index) const;
    int indexByPosition(const QPoint &position) const;

    void paintItem(const QRectF &rect, QPainter *painter, int index, int x);
    void paintContent(const QRectF &rect, QPainter *painter, int index, int x);

signals:
    void currentChanged(int index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color = QColor(72, 169, 192);      // frame, dividers, fill, text
    QColor m_savedColor = QColor(72, 169, 192); // the colour while enabled
    QColor m_disabledColor = Qt::darkGray;
    int m_borderWidth = 1;
    int m_currentIndex = -1;
    bool m_enabled = true;
    QList<QSegmentItem *> m_items;
};

#endif
