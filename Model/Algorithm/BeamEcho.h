#ifndef BEAMECHO_H
#define BEAMECHO_H

#include <QtGlobal>

// What a beam's samples say about its contour point. The wall search takes
// the first strong window from its start, and on a row of noise, on the
// ring-down of the transducer or on the tail of a surface nearer than its
// start it still returns an index; only the samples tell whether anything
// was heard there.
class BeamEcho
{
public:
    // samples: the beam's count samples; index: where the wall search put
    // the beam's contour point; searchStart: where the search started.
    BeamEcho(const qint16 *samples, int count, int index, int searchStart);
    // A looser judgement against the samples just before the point alone,
    // with no look for a nearer surface: for beams looking up, where no
    // silt lies and the far wall's echoes are weak at a slant, but a row
    // of noise past the range still gives a point.
    static bool StandsOut(const qint16 *samples, int count, int index);

    // An echo at the point: it stands well above the beam's own background
    // and rises there from what lies just before it (a tail or a ring-down
    // only falls), and no surface nearer than the search start hides it.
    bool Heard() const { return m_heard; }
    // An echo rises out of the ring-down before the search start: the beam
    // meets a surface nearer than that, and past it holds only that
    // surface's multiples and tail.
    bool Nearer() const { return m_nearer; }

private:
    static double Background(const qint16 *samples, int count);
    static bool EchoBefore(const qint16 *samples, int searchStart, double needed);

    bool m_heard = false;
    bool m_nearer = false;
};

#endif
