#ifndef MYIMAGEUNITCONVERTER_H
#define MYIMAGEUNITCONVERTER_H

// Picture sizes between the report template's centimetres, the word
// processor's points and the pixels of the pictures the report draws.
// Pixels are screen pixels at the screen's vertical logical resolution,
// which stands for the horizontal one too, so a square in centimetres stays
// square in pixels.
class MyImageUnitConverter
{
public:
    // The template's measure is 28.35 points to the centimetre (not
    // 72 / 2.54): its tables were laid out with that factor.
    static float CentimetersToPoints(float cm);
    static int PointsToPixel(float pt);
    static int CentimetersToPixel(float cm);
    static int PixelToPoints(int px);
    static float PixelToCentimeters(int px);
    // 96 where there is no desktop to ask (no QApplication).
    static int ScreenLogicalDpiY();
    static int ScreenLogicalDpiX();

private:
    MyImageUnitConverter() = delete;
};

#endif
