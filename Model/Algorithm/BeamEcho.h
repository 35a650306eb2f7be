#ifndef BEAMECHO_H
#define BEAMECHO_H

#include <QtGlobal>

// Whether a beam holds an echo at a sample index. The wall search takes
// the first strong window from its start, and on a row of noise, on the
// ring-down of the transducer or on the tail of a surface nearer than its
// start it still returns an index; only the samples tell whether anything
// was heard there.
class BeamEcho
{
public:
    // samples: the beam's count samples; index: where the wall search put
    // the beam's contour point. An echo stands well above the beam's own
    // background and rises there from what lies just before it: a tail or
    // a ring-down only falls.
    static bool Heard(const qint16 *samples, int count, int index);

private:
    static double Background(const qint16 *samples, int count);
};

#endif
