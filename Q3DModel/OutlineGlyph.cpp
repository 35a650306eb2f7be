#include "OutlineGlyph.h"

#include <QPainterPath>
#include <QRawFont>
#include <QRectF>
#include <QTransform>

#include <GL/glu.h>

#include <array>
#include <cmath>
#include <deque>
#include <memory>

namespace {
// Qt flattens curves to within half a unit of the coordinates it is given:
// flattening at this many units to the em keeps the chords within 1/2000 em,
// far below a pixel at any size the labels are seen.
const qreal kFlattenUnitsPerEm = 1000.0;

// What the tessellator hands back: every vertex it names (the contours'
// points and the ones it makes where edges cross) must stay where it is until
// the polygon ends, so they live in a deque.
struct TessellationOutput
{
    std::deque<std::array<GLdouble, 3>> vertices;
    QVector<QPointF> triangles;
    bool failed = false;
};

void GLAPIENTRY OnBegin(GLenum, void *) {}

// Having an edge-flag callback makes the tessellator emit plain triangles,
// never fans or strips.
void GLAPIENTRY OnEdgeFlag(GLboolean, void *) {}

void GLAPIENTRY OnVertex(void *vertex, void *data)
{
    const auto *v = static_cast<const GLdouble *>(vertex);
    static_cast<TessellationOutput *>(data)->triangles.append(QPointF(v[0], v[1]));
}

void GLAPIENTRY OnEnd(void *) {}

void GLAPIENTRY OnCombine(const GLdouble coords[3], void *[4], const GLfloat[4], void **out, void *data)
{
    auto *output = static_cast<TessellationOutput *>(data);
    output->vertices.push_back({coords[0], coords[1], coords[2]});
    *out = output->vertices.back().data();
}

void GLAPIENTRY OnError(GLenum, void *data)
{
    static_cast<TessellationOutput *>(data)->failed = true;
}

template <typename Callback>
void SetCallback(GLUtesselator *tess, GLenum which, Callback callback)
{
    gluTessCallback(tess, which, reinterpret_cast<_GLUfuncptr>(callback));
}

struct TessDeleter
{
    void operator()(GLUtesselator *tess) const { gluDeleteTess(tess); }
};
}

OutlineGlyph OutlineGlyph::FromFont(const QRawFont &font, uint ch)
{
    OutlineGlyph glyph;
    if (!font.isValid() || !font.supportsCharacter(ch))
        return glyph;
    const QVector<quint32> indexes = font.glyphIndexesForString(QString::fromUcs4(&ch, 1));
    // Glyph 0 is the font's box for missing characters: no label shows it.
    if (indexes.size() != 1 || indexes.first() == 0)
        return glyph;

    const qreal em = font.pixelSize();
    const QPainterPath path = font.pathForGlyph(indexes.first());
    // Font paths run y down; the scene's y runs up.
    const QTransform fine = QTransform::fromScale(kFlattenUnitsPerEm / em, -kFlattenUnitsPerEm / em);
    for (QPolygonF polygon : path.toSubpathPolygons(fine)) {
        for (QPointF &p : polygon)
            p /= kFlattenUnitsPerEm;
        if (polygon.size() > 1 && polygon.first() == polygon.last())
            polygon.removeLast();
        if (polygon.size() >= 3)
            glyph.m_contours.append(polygon);
    }

    const QVector<QPointF> advances = font.advancesForGlyphIndexes(indexes);
    glyph.m_metrics.gmfCellIncX = float(advances.value(0).x() / em);
    glyph.m_metrics.gmfCellIncY = 0.0f;
    QRectF box;
    for (const QPolygonF &contour : qAsConst(glyph.m_contours))
        box = box.united(contour.boundingRect());
    glyph.m_metrics.gmfBlackBoxX = float(box.width());
    glyph.m_metrics.gmfBlackBoxY = float(box.height());
    glyph.m_metrics.gmfptGlyphOrigin.x = float(box.left());
    glyph.m_metrics.gmfptGlyphOrigin.y = float(box.bottom());  // y up: the top of the ink
    glyph.Tessellate();
    return glyph;
}

bool OutlineGlyph::HasOutline() const
{
    return !m_triangles.isEmpty();
}

const GlyphMetricsFloat &OutlineGlyph::Metrics() const
{
    return m_metrics;
}

const QVector<QPolygonF> &OutlineGlyph::Contours() const
{
    return m_contours;
}

const QVector<QPointF> &OutlineGlyph::Triangles() const
{
    return m_triangles;
}

void OutlineGlyph::Tessellate()
{
    if (m_contours.isEmpty())
        return;
    std::unique_ptr<GLUtesselator, TessDeleter> tess(gluNewTess());
    if (!tess)
        return;
    TessellationOutput output;
    SetCallback(tess.get(), GLU_TESS_BEGIN_DATA, OnBegin);
    SetCallback(tess.get(), GLU_TESS_EDGE_FLAG_DATA, OnEdgeFlag);
    SetCallback(tess.get(), GLU_TESS_VERTEX_DATA, OnVertex);
    SetCallback(tess.get(), GLU_TESS_END_DATA, OnEnd);
    SetCallback(tess.get(), GLU_TESS_COMBINE_DATA, OnCombine);
    SetCallback(tess.get(), GLU_TESS_ERROR_DATA, OnError);
    gluTessProperty(tess.get(), GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    gluTessNormal(tess.get(), 0.0, 0.0, 1.0);

    gluTessBeginPolygon(tess.get(), &output);
    for (const QPolygonF &contour : qAsConst(m_contours)) {
        gluTessBeginContour(tess.get());
        for (const QPointF &p : contour) {
            output.vertices.push_back({p.x(), p.y(), 0.0});
            gluTessVertex(tess.get(), output.vertices.back().data(), output.vertices.back().data());
        }
        gluTessEndContour(tess.get());
    }
    gluTessEndPolygon(tess.get());

    // A glyph the tessellator cannot cut draws no ink rather than a wrong one.
    if (output.failed || output.triangles.size() % 3 != 0)
        return;
    m_triangles = output.triangles;
}

void OutlineGlyph::Draw(float depth) const
{
    if (HasOutline()) {
        DrawFaces(depth);
        DrawSides(depth);
    }
    glTranslatef(m_metrics.gmfCellIncX, m_metrics.gmfCellIncY, 0.0f);
}

void OutlineGlyph::DrawFaces(float depth) const
{
    glBegin(GL_TRIANGLES);
    glNormal3f(0.0f, 0.0f, 1.0f);
    for (const QPointF &p : m_triangles)
        glVertex3f(float(p.x()), float(p.y()), 0.0f);
    // The back face turns the other way round, so it faces -z.
    glNormal3f(0.0f, 0.0f, -1.0f);
    for (int i = m_triangles.size() - 1; i >= 0; --i)
        glVertex3f(float(m_triangles.at(i).x()), float(m_triangles.at(i).y()), -depth);
    glEnd();
}

void OutlineGlyph::DrawSides(float depth) const
{
    glBegin(GL_QUADS);
    for (const QPolygonF &contour : m_contours) {
        for (int i = 0; i < contour.size(); ++i) {
            const QPointF a = contour.at(i);
            const QPointF b = contour.at((i + 1) % contour.size());
            const QPointF edge = b - a;
            const qreal length = std::hypot(edge.x(), edge.y());
            if (length <= 0.0)
                continue;
            glNormal3f(float(edge.y() / length), float(-edge.x() / length), 0.0f);
            glVertex3f(float(a.x()), float(a.y()), 0.0f);
            glVertex3f(float(b.x()), float(b.y()), 0.0f);
            glVertex3f(float(b.x()), float(b.y()), -depth);
            glVertex3f(float(a.x()), float(a.y()), -depth);
        }
    }
    glEnd();
}
