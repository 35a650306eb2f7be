#include "C3DModelParam.h"

#include <qopengl.h>

C3DModelParam::C3DModelParam()
{
    SetDefault();
}

C3DModelParam &C3DModelParam::SetDefault()
{
    nViewType = 0;
    nDrawMode = GL_LINE;
    bAnimatedRotate = false;
    // One degree a step: 20 degrees a second.
    nAnimateInterval = 50;
    nAnimateDirection = 0;
    return *this;
}
