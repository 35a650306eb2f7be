#ifndef C3DMODELPARAM_H
#define C3DMODELPARAM_H

// The 3D display settings: the camera view, how the pipe mesh is drawn and
// the automatic rotation. The 3D dialog keeps one and hands it to the view,
// which keeps a copy of its own and reads only the view type.
class C3DModelParam
{
public:
    C3DModelParam();

    C3DModelParam &SetDefault();

    int nViewType;          // 0 free view, 1 inside the pipe, 2 outside the pipe
    int nDrawMode;          // GL polygon mode of the mesh: GL_POINT, GL_LINE or GL_FILL
    bool bAnimatedRotate;   // the automatic rotation runs
    int nAnimateInterval;   // ms between two rotation steps
    int nAnimateDirection;  // 0 left, 1 right
};

#endif
