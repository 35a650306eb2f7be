#ifndef WALLPLANVIEW_H
#define WALLPLANVIEW_H

#include <QColor>
#include <QMap>
#include <QMargins>
#include <QRect>
#include <QVector>
#include <QWidget>

class QPainter;
class QPaintEvent;
class WallPlanSnapshot;

// The unrolled pipe wall of the open or growing recording: one band per
// frame at the height of its distance (distances grow downwards), 120
// columns once round the pipe coloured by the echo at the wall, and a light
// bar at the frame now shown. It keeps no frame data: every paint reads the
// document's frame list afresh. The wall plan panel sets the range.
class WallPlanView : public QWidget
{
    Q_OBJECT
public:
    explicit WallPlanView(QWidget *parent = nullptr);

    void SetDefault();
    void InitColor();
    // Metres at the top and bottom edge of the plot (two different
    // distances); the caller repaints.
    void SetYRange(float min, float max);
    // Pixel row of distance d in the plot rectangle last drawn; distances
    // outside the range land outside the rectangle.
    double DistanceToPos(float d) const;
    void Draw(QPainter &painter, QRect &plot);

    // The wall-echo scale, weakest first: dark blue through green and
    // purple to red.
    static const QVector<QColor> &EchoScale();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor StopColor(qint16 wallValue) const;
    void DrawBands(QPainter &painter, const WallPlanSnapshot &snapshot) const;
    void DrawBar(QPainter &painter, const WallPlanSnapshot &snapshot) const;

    float m_fMinDistance;  // m
    float m_fMaxDistance;  // m
    QMargins m_Margins;
    QMap<int, QColor> m_mapColor;  // the wall-echo scale, keys 0 .. 10
    QRect m_rectPlot;
};

#endif
