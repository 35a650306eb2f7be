#ifndef ROLLINGSURVEY_H
#define ROLLINGSURVEY_H

class CSonarFrame;

// Frames of a survey as a real head records them, for benchmarks that must
// meet what the station meets: the head rolls as the cable twists, its roll
// read as raw / 32768 x 180 degrees (so hardly ever a whole degree, and
// different in every frame), the pipe's centre drifts, and every sample
// carries noise of its own. The same frame number always gives the same
// frame.
class RollingSurvey
{
public:
    // The roll of frame n in degrees, as the head reports it.
    static float Roll(int n);
    // Frame n (from 0) of `beams` beams of `samples` samples, 0.05 m after
    // frame n - 1, its wall contour found and sediment measured as a
    // recording stores it; the caller owns it.
    static CSonarFrame *Frame(int n, int beams, int samples);
};

#endif
