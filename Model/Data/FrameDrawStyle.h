#ifndef FRAMEDRAWSTYLE_H
#define FRAMEDRAWSTYLE_H

#include <QColor>

class ColorMapParam;
class CSonarFrame;

// What a frame's picture is drawn from besides the frame's own beams,
// contour, adjust length and angles. The frame's picture (toImage, Draw)
// and the image widget draw the same layers with the same code; wherever
// they differ, it is one of these choices, never a second copy.
// Lengths in millimetres, converted at R pixels for nScanRadius / 2 mm.
struct FrameDrawStyle
{
    // The frame's own picture: its range, blind radius, pipe, distance and
    // display options, the document's colour map.
    static FrameDrawStyle OfFrame(const CSonarFrame &frame);

    QColor backdrop = QColor(0, 0, 0, 191);   // over the whole picture, under the disc
    const ColorMapParam *colorMap = nullptr;  // null: samples keep the pen's white
    int nScanRadius = 0;    // mm across the image
    int nBlindRadius = 0;   // mm around the head inside which no sample is drawn
    int nPipeDiameter = 0;  // mm
    float fDistance = 0;    // m, shown in the distance box
    bool bShowWallContour = false;
    bool bAutoSetCenter = true;           // fitted wall centre, else the operator's
    bool bCorrectImageFromCorner = true;  // turn image and contour back by the roll

    // Pictures of frames always drew the beam angles with the
    // single-precision pi and spaced contour samples in single precision;
    // they stay so, pixel for pixel. The widget computes both in double.
    bool bDoublePrecision = false;
    // The frame remembers R so that its own length conversions follow its
    // last contour drawing; the widget keeps its scale to itself.
    bool bStoreImageRadius = true;
    // A black disc over the image out to the larger of the blind radius and
    // the adjust length, so that the head's ring-down does not get in the
    // way while the operator redraws the contour.
    bool bBlankInnerZone = false;
    int nProbeFontSize = 14;
    // Dip shown as a signed angle, like the roll.
    bool bSignedDip = false;
    // Roll and dip boxes drawn in the alarm colour.
    bool bRollAlarm = false;
    bool bDipAlarm = false;
    // Translation context of the texts: each window translates its own.
    const char *textContext = "CSonarFrame";
};

#endif
