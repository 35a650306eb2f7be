#ifndef PIPEGLSTATE_H
#define PIPEGLSTATE_H

// The GL state the pipe views set up, on the context current at the call.
class PipeGLState
{
public:
    // Smooth shading, depth test, the perspective hint and light 1 (lighting
    // itself stays off, so every colour shows as set); the clear colour is
    // black with the given alpha.
    static void SetUp(float clearAlpha);
    // The viewport and a 45 degree perspective for a w x h view (a height
    // of 0 counts as 1); leaves the model-view matrix current, at identity.
    static void SetProjection(int w, int h);
    // The views keep their angles in sixteenths of a degree, as the mouse
    // and key handlers step them.
    static void Rotate(float xRot, float yRot, float zRot);
    // The red x and blue y axes across the pipe's mouth, radius each way,
    // as vertices of the caller's GL_LINES; the z axis differs per view.
    static void DrawCrossAxes(float radius);
};

#endif
