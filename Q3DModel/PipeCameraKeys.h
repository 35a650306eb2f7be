#ifndef PIPECAMERAKEYS_H
#define PIPECAMERAKEYS_H

// The camera rules the pipe views share: the keys they answer to and how a
// rotation setter keeps its angle. Angles are sixteenths of a degree,
// translations GL units.
class PipeCameraKeys
{
public:
    // The camera fields a key moves, held by the view.
    struct State
    {
        float &xRot;
        float &yRot;
        float &zRot;
        float &fRotateAccel;  // grows with every Up or Down press
        float &xTrans;
        float &zTrans;
        bool &bAltPressed;
    };

    enum Effect {
        Nothing,  // no key of the map, or one that only notes a state
        Redraw,   // the camera moved
        TurnX     // Up or Down: set the x rotation to xTurn, then redraw
    };

    // Applies one key press to the camera. Up and Down leave the turn to
    // the view's own setter, which normalises the angle.
    static Effect Apply(int key, const State &state, int &xTurn);
    // Applies one key press and repaints the view when the camera moved; a
    // turn goes through the view's own x rotation setter.
    template <class View>
    static void Press(View &view, int key, const State &state)
    {
        int xTurn = 0;
        switch (Apply(key, state, xTurn)) {
        case TurnX:
            view.setXRotation(xTurn);
            view.updateGL();
            break;
        case Redraw:
            view.updateGL();
            break;
        case Nothing:
            break;
        }
    }

    // Brings an angle into 0 .. one full turn (both ends included).
    static void NormalizeAngle(int &angle);
    // Stores the normalised angle; false when it was stored already.
    static bool SetAngle(float &stored, int angle);
};

#endif
