#ifndef SYNTHETICRECORDING_H
#define SYNTHETICRECORDING_H

// Recordings of a synthetic pipe (see SyntheticFrame) put straight into
// g_SonarDoc's frame list, for the demos and benchmarks that show or time
// whole recordings.
class SyntheticRecording
{
public:
    // An 80 m survey: 200 frames 0.4 m apart, 360 beams, contour found and
    // sediment measured. The wall echoes louder every 20 m, sediment lies on
    // the floor from 20 m to 36 m, deepest in the middle, and the probe
    // rolls up to 15 degrees either side of `roll`.
    static void Survey(float roll);
    // A long run for timing: `frames` frames 0.05 m apart with `beams`
    // short beams each (80 samples: only the sample at the wall is read),
    // contour found; sediment in the first 3 m of every 10 m, the echo
    // changing from frame to frame. With measureSediment each frame's
    // sediment is measured too (which logs every frame). Kept when the list
    // already holds that many frames.
    static void LongRun(int frames, int beams, bool measureSediment);
};

#endif
