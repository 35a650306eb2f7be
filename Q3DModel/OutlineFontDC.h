#ifndef OUTLINEFONTDC_H
#define OUTLINEFONTDC_H

#include "GlyphMetricsFloat.h"

#include <QFont>
#include <QString>
#include <qopengl.h>

// The font the 3D view's labels are made from, and the step that turns a
// run of characters into extruded glyphs in GL display lists. Works like a
// window's drawing context with an outline font selected into it: create a
// font, select it, then ask for the outlines while the GL context that is
// to own the lists is current.
class OutlineFontDC
{
public:
    // A font whose em square is |height| pixels tall, of the given weight
    // (QFont's scale). A face that is not installed resolves, as fontconfig
    // aliases it, to a metric twin ("Courier New" to Liberation Mono), and at
    // worst to some fixed-pitch face: never to nothing.
    static QFont CreateFont(int height, int weight, const QString &face);

    void SelectFont(const QFont &font);
    const QFont &SelectedFont() const;

    // Fills count display lists from listBase, list listBase + k with
    // character first + k: its face at z = 0, extruded `extrusion` units
    // along -z, the em square one unit, ending with a move of the current
    // position by the glyph's advance. metrics[k] gets that glyph's
    // metrics. A character the font lacks gets an empty list and zero
    // metrics. False, with the lists left alone and the metrics zeroed, when
    // no font is selected or it has no outlines.
    bool UseFontOutlines(uint first, int count, GLuint listBase, float extrusion,
                         GlyphMetricsFloat *metrics) const;

private:
    QFont m_font;
    bool m_bSelected = false;
};

#endif
