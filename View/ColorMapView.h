#ifndef COLORMAPVIEW_H
#define COLORMAPVIEW_H

#include <QWidget>

class ColorMapParam;
class QPaintEvent;
class QPainter;
class QRect;

// The colour bar beside the colour-map sliders: the whole 256-entry table
// from top (amplitude 0) to bottom (amplitude 255), stretched over the
// bar's height.
class ColorMapView : public QWidget
{
    Q_OBJECT
public:
    explicit ColorMapView(QWidget *parent = nullptr);

    // Not owned. The bar shows the table as it is at the next repaint;
    // setting the record repaints nothing by itself.
    void InitColorMapParam(ColorMapParam *colorMap);

    // The bar as it paints itself into area; without a record only the
    // dark fill and the outline.
    static void Draw(QPainter &painter, const QRect &area, const ColorMapParam *colorMap);
    // Table index shown in row y of a bar h pixels high: rows run one past
    // the bottom so that the last entry is reached.
    static int IndexAtRow(int y, int h);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ColorMapParam *m_pColorMapParam;
};

#endif
