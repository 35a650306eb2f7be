#ifndef OUTLINEGLYPH_H
#define OUTLINEGLYPH_H

#include "GlyphMetricsFloat.h"

#include <QPointF>
#include <QPolygonF>
#include <QVector>

class QRawFont;

// One character of an outline font as flat geometry in em units, the pen
// on the baseline at the origin, y up: the closed contours of the glyph and
// its face cut into triangles (nonzero winding, so the counters of "0" or
// "8" stay open and overlapping strokes of a bold face merge).
class OutlineGlyph
{
public:
    // The glyph of character ch; a glyph without ink and without advance
    // when the font has none for it.
    static OutlineGlyph FromFont(const QRawFont &font, uint ch);

    bool HasOutline() const;
    const GlyphMetricsFloat &Metrics() const;
    const QVector<QPolygonF> &Contours() const;  // closed; the first point is not repeated
    const QVector<QPointF> &Triangles() const;   // three points each

    // Emits the glyph as GL primitives: the face at z = 0, a back face at
    // z = -depth and the sides between them; then moves the current
    // position by the advance, so the next glyph follows. Made to be
    // compiled into a display list.
    void Draw(float depth) const;

private:
    void Tessellate();
    void DrawFaces(float depth) const;
    void DrawSides(float depth) const;

    QVector<QPolygonF> m_contours;
    QVector<QPointF> m_triangles;
    GlyphMetricsFloat m_metrics;
};

#endif
