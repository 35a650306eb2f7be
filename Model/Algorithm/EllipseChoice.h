#ifndef ELLIPSECHOICE_H
#define ELLIPSECHOICE_H

#include "WallCircle.h"
#include "WallShape.h"

#include <QVector>

class WallEchoes;

// Whether the wall is an upright ellipse rather than the fitted circle (a
// squashed bore, or one pressed taller at the sides), and which. It is
// where it is clearly better: the mean square offset about it well below
// that about the circle, half-widths that differ, and a shape near the
// circle (a squashed bore, not a new pipe).
class EllipseChoice
{
public:
    explicit EllipseChoice(const WallEchoes &echoes) : m_echoes(echoes) {}

    // Replaces shape (the circle) and its band by the ellipse where it is
    // the wall; false, and nothing changed, where it is not.
    bool Choose(const WallCircle &circle, QVector<int> &band, WallShape &shape) const;

private:
    const WallEchoes &m_echoes;
};

#endif
