#ifndef GLYPHMETRICSFLOAT_H
#define GLYPHMETRICSFLOAT_H

// Where one outline glyph puts its ink and how far it moves the pen, in em
// units (the em square is one unit), y up from the baseline. Labels are
// aligned with these before their display lists are called.
struct GlyphMetricsFloat
{
    struct Point
    {
        float x = 0.0f;
        float y = 0.0f;
    };

    float gmfBlackBoxX = 0.0f;  // width of the smallest box around the ink
    float gmfBlackBoxY = 0.0f;  // its height
    Point gmfptGlyphOrigin;     // the box's top-left corner, from the pen position
    float gmfCellIncX = 0.0f;   // pen advance after the glyph
    float gmfCellIncY = 0.0f;
};

#endif
