#ifndef CDEFECTSMARKVIEW_H
#define CDEFECTSMARKVIEW_H

#include <QColor>
#include <QVector>
#include <QWidget>

class QPaintEvent;

// The thin strip under the player's frame slider: a short bar wherever a
// frame of the open recording carries a defect judgement, spread along
// the strip as the frames are along the slider. It reads nothing itself;
// the player hands it one entry per frame (the defect code, or -1 for a
// normal frame).
class CDefectsMarkView : public QWidget
{
    Q_OBJECT
public:
    explicit CDefectsMarkView(QWidget *parent = nullptr);

    void UpdateView(QVector<int> marks);

    QColor MarkColor() const { return m_colorMark; }
    QVector<int> Marks() const { return m_vecMarks; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_colorMark;
    QVector<int> m_vecMarks;
};

#endif
