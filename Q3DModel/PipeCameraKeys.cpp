#include "PipeCameraKeys.h"

#include <Qt>

namespace {
// A full turn in sixteenths of a degree.
const int kFullTurn = 360 * 16;
const float kDegree = 16.0f;       // the A, D, W and S keys turn one degree
const float kZoomStep = 0.2f;      // GL units
const float kPanKeyStep = 0.5f;    // GL units
const float kAccelStep = 0.5f;     // added to the arrow-key factor per press
const float kArrowDegrees = 8.0f;  // sixteenths per unit of the factor
}

PipeCameraKeys::Effect PipeCameraKeys::Apply(int key, const State &state, int &xTurn)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // Held down, the key turns faster with every repeat.
        state.fRotateAccel += kAccelStep;
        const float turn = state.fRotateAccel * kArrowDegrees;
        xTurn = int(key == Qt::Key_Up ? state.xRot + turn : state.xRot - turn);
        return TurnX;
    }
    case Qt::Key_Left:
        state.xTrans -= kPanKeyStep;
        return Redraw;
    case Qt::Key_Right:
        state.xTrans += kPanKeyStep;
        return Redraw;
    case Qt::Key_PageUp:
        state.zTrans += kZoomStep;
        return Redraw;
    case Qt::Key_PageDown:
        state.zTrans -= kZoomStep;
        return Redraw;
    case Qt::Key_A:
        state.zRot += kDegree;
        return Redraw;
    case Qt::Key_D:
        state.zRot -= kDegree;
        return Redraw;
    case Qt::Key_W:
        state.yRot += kDegree;
        return Redraw;
    case Qt::Key_S:
        state.yRot -= kDegree;
        return Redraw;
    case Qt::Key_Alt:
        state.bAltPressed = true;
        return Nothing;
    default:
        return Nothing;
    }
}

void PipeCameraKeys::NormalizeAngle(int &angle)
{
    while (angle < 0)
        angle += kFullTurn;
    while (angle > kFullTurn)
        angle -= kFullTurn;
}

bool PipeCameraKeys::SetAngle(float &stored, int angle)
{
    NormalizeAngle(angle);
    if (angle == stored)
        return false;
    stored = float(angle);
    return true;
}
