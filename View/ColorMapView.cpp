#include "ColorMapView.h"

#include "ColorMapParam.h"

#include <QPainter>
#include <QPen>

ColorMapView::ColorMapView(QWidget *parent) : QWidget(parent), m_pColorMapParam(nullptr)
{
}

void ColorMapView::InitColorMapParam(ColorMapParam *colorMap)
{
    m_pColorMapParam = colorMap;
}

int ColorMapView::IndexAtRow(int y, int h)
{
    // The factor first, then the row: the bar's colours follow this rounding.
    return static_cast<int>((255.0 / h) * y);
}

void ColorMapView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    Draw(painter, rect(), m_pColorMapParam);
}

void ColorMapView::Draw(QPainter &painter, const QRect &area, const ColorMapParam *colorMap)
{
    painter.fillRect(area, QColor(0, 0, 0, 191));

    // A bar squeezed to no height has no rows to spread the table over.
    const int h = area.height();
    if (colorMap && h > 0) {
        for (int y = 0; y <= h; ++y) {
            painter.setPen(colorMap->ColorFromIndex(IndexAtRow(y, h)));
            painter.drawLine(area.right(), area.top() + y, area.left(), area.top() + y);
        }
    }

    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area);
}
