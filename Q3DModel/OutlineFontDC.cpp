/*
 * Turns a run of characters into extruded glyph display lists for the labels. CreateFont builds
 * the font, SelectFont stores it and marks it selected, and UseFontOutlines compiles each
 * character's OutlineGlyph into its own list and keeps that glyph's metrics.
 */
#include "OutlineFontDC.h"

#include "OutlineGlyph.h"

#include <QRawFont>

#include <algorithm>
#include <cstdlib>

QFont OutlineFontDC::CreateFont(int height, int weight, const QString &face)
{
    QFont font(face);
    // Only the absolute height counts, and it is at least 1: -18 gives 18 px and 0 gives 1.
    font.setPixelSize(std::max(1, std::abs(height)));
    font.setWeight(weight);
    // Labels are drawn at any size and angle: the outline as drawn, not as
    // bent to a pixel grid.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

void OutlineFontDC::SelectFont(const QFont &font)
{
    m_font = font;
    m_bSelected = true;
}

const QFont &OutlineFontDC::SelectedFont() const
{
    return m_font;
}

bool OutlineFontDC::UseFontOutlines(uint first, int count, GLuint listBase, float extrusion,
                                    GlyphMetricsFloat *metrics) const
{
    if (count <= 0)
        return false;
    std::fill(metrics, metrics + count, GlyphMetricsFloat());
    if (!m_bSelected)
        return false;
    const QRawFont raw = QRawFont::fromFont(m_font);
    if (!raw.isValid())
        return false;
    for (int k = 0; k < count; ++k) {
        const OutlineGlyph glyph = OutlineGlyph::FromFont(raw, first + uint(k));
        metrics[k] = glyph.Metrics();
        // Each list is only compiled here, so the glyph's closing advance moves the pen when the
        // list is called, not now.
        glNewList(listBase + GLuint(k), GL_COMPILE);
        glyph.Draw(extrusion);
        glEndList();
    }
    return true;
}
