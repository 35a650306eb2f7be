/*
 * Gathers a frame's own picture settings into one style, from its range, blind radius, pipe,
 * distance and display options, with the colour map the painter currently holds.
 */
#include "FrameDrawStyle.h"

#include "CSonarFrame.h"
#include "CSonarFramePainter.h"

FrameDrawStyle FrameDrawStyle::OfFrame(const CSonarFrame &frame)
{
    FrameDrawStyle style;
    // Only the map's address is kept, not a copy of it.
    style.colorMap = &CSonarFramePainter::CurrentColorMap();
    style.nScanRadius = frame.nScanRadius;
    style.nBlindRadius = frame.nClearWallContourD;
    style.nPipeDiameter = frame.nPipeDiameter;
    style.fDistance = frame.fDistance;
    style.bShowWallContour = frame.m_videoParam.bShowWallContour;
    style.bAutoSetCenter = frame.m_videoParam.bAutoSetCenter;
    style.bCorrectImageFromCorner = frame.m_videoParam.bCorrectImageFromCorner;
    return style;
}
