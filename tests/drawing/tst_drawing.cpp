#include "CSonarFrame.h"
#include "CSonarFramePainter.h"
#include "CSonarModelDoc.h"
#include "CSonarWaveBeam.h"
#include "ColorMapParam.h"
#include "PicturePixels.h"
#include "RollingSurvey.h"
#include "SonarVideoParam.h"
#include "SyntheticFrame.h"

#include <QImage>
#include <QRegularExpression>
#include <QPainter>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

using namespace PicturePixels;

// A frame as the picture tests draw it: the long-range pipe with sediment,
// its contour found.
struct PictureCase
{
    int beams = 400;
    int samples = 500;
    float roll = 33.0f;
    bool correct = true;
    bool speckled = false;
    bool lit = false;  // every sample echoes, out to the last
    int scanRadius = 2000;
    int adjust = 12;
    int blind = 80;
};

Q_DECLARE_METATYPE(PictureCase)

namespace {
const int kWidth = 1024;
const int kHeight = 768;
// min(768 / 2, 1024 / 2) - 5
const float kRadius = 379.0f;
// The polar image is drawn around the device's middle, the contour around
// QRect::center(), one pixel up and left of it.
const QPointF kImageOrigin(512.0, 384.0);
const QPointF kContourOrigin(511.0, 383.0);
const QRgb kDisc = qRgba(0, 0, 72, 255);
const QRgb kContour = qRgba(90, 167, 45, 255);
// Where the sediment label is written: the top-left corner, clear of the disc.
const QRect kLabelCorner(0, 0, 130, 60);

QImage NewImage(int w = kWidth, int h = kHeight)
{
    return QImage(w, h, QImage::Format_ARGB32);
}

// Radius in pixels at which sample j of a 500-sample beam starts.
double SampleRadius(int j, int samples = 500, int scanRadius = 2000, int adjust = 12)
{
    return j * (kRadius / samples) + kRadius * adjust / (scanRadius / 2.0);
}

// What lies outside the disc: the translucent white of toImage under the
// translucent black backdrop.
QRgb Backdrop()
{
    QImage ref(1, 1, QImage::Format_ARGB32);
    ref.fill(qRgba(255, 255, 255, 128));
    QPainter p(&ref);
    p.fillRect(ref.rect(), QColor(0, 0, 0, 191));
    p.end();
    return ref.pixel(0, 0);
}

bool NearPixel(const QImage &image, const QPoint &at, QRgb colour, int reach = 1)
{
    const QRect box(at.x() - reach, at.y() - reach, 2 * reach + 1, 2 * reach + 1);
    return CountPixels(image, box, [colour](QRgb c) { return c == colour; }) > 0;
}


// The frame of the sediment pictures: one pixel per sample of 5 mm at R
// 379, the pipe circle of 2000 mm (radius 200 pixels) around the middle
// (511, 383), the contour at 150 samples, the fitted centre at the head.
void FillPixelPerSampleFrame(CSonarFrame &frame)
{
    const int beams = 360;
    const int samples = 379;
    frame.nScanRadius = 3790;
    frame.nPipeDiameter = 2000;
    frame.nAdjustScanLen = 0;
    const QVector<qint16> flat(samples, 0);
    for (int i = 0; i < beams; ++i)
        frame.InsertWaveBeam(new CSonarWaveBeam(samples, flat.constData()));
    WallContourParam &wall = frame.m_wallContourParam;
    wall.vecWallContour = QVector<int>(beams, 150);
    wall.ptCenter = QPoint(0, 0);
    wall.nMudIndex = 1;
    frame.m_videoParam.bAutoSetCenter = true;
    frame.m_videoParam.bCorrectImageFromCorner = false;
}

// The contour marks drawn on black, where each pen's colour shows plainly.
QImage ContourMarksOnBlack(CSonarFrame &frame)
{
    QImage image = NewImage();
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QRect rect = image.rect();
    frame.DrawWallContour(painter, rect);
    painter.end();
    return image;
}
} // namespace

class TestDrawing : public QObject
{
    Q_OBJECT
private slots:
    void sampleColoursByRadius_data();
    void sampleColoursByRadius();
    void documentColourMapUsed();
    void beamAnglesAndRoll_data();
    void beamAnglesAndRoll();
    void blindRadiusLeavesDisc();
    void adjustBeyondRangeLeavesImageEmpty();
    void displayAngleStoredInBeams_data();
    void displayAngleStoredInBeams();
    void contourDrawnOnWall();
    void contourOffDrawsNoContour();
    void sedimentMarksAtTheirPixels_data();
    void sedimentMarksAtTheirPixels();
    void sedimentStandsOnItsBottom_data();
    void sedimentStandsOnItsBottom();
    void frameWithoutBeams();
    void rollAndDipTexts_data();
    void rollAndDipTexts();
    void distanceAndMudTexts();
    void lengthPixelConversions_data();
    void lengthPixelConversions();
    void undefinedScalesDrawWhatTheyCan_data();
    void undefinedScalesDrawWhatTheyCan();
    void savedPicture();
    void pictureMatchesOnePainter_data();
    void pictureMatchesOnePainter();
    void rollingHeadMatchesOnePainter_data();
    void rollingHeadMatchesOnePainter();
    void surveyFrameMatchesOnePainter_data();
    void surveyFrameMatchesOnePainter();
    void everyGeometryDrawnAsOnePainterDraws();
    void scaledPictureDrawnAsOnePainterDraws();
};

void TestDrawing::sampleColoursByRadius_data()
{
    QTest::addColumn<int>("sample");
    QTest::addColumn<int>("value");
    QTest::newRow("inner band") << 100 << 100;
    QTest::newRow("middle band") << 300 << 200;
    QTest::newRow("above 255 drawn as 255") << 450 << 255;
}

void TestDrawing::sampleColoursByRadius()
{
    QFETCH(int, sample);
    QFETCH(int, value);
    std::unique_ptr<CSonarFrame> frame(BandFrame(Bands()));
    QImage image = NewImage();
    SonarVideoParam options;
    frame->toImage(image, options);

    const QRgb expected = CSonarFramePainter::CurrentColorMap().ColorFromIndex(value).rgba();
    const double rho = SampleRadius(sample) + 0.5;
    for (double degrees : {0.0, 45.0, 90.0, 200.0, 333.0}) {
        const QPoint at = PolarPixel(kImageOrigin, degrees, rho);
        QVERIFY2(image.pixel(at) == expected,
                 qPrintable(QStringLiteral("%1 deg: %2, expected %3")
                                .arg(degrees)
                                .arg(Describe(image.pixel(at)), Describe(expected))));
    }
}

void TestDrawing::documentColourMapUsed()
{
    ColorMapParam &map = g_SonarDoc.m_ColorMapParam;
    map.nImagePalette = 2;  // red: amplitude v is (v, 0, 0)
    map.CalcColorMap();
    std::unique_ptr<CSonarFrame> frame(BandFrame(Bands()));
    QImage image = NewImage();
    SonarVideoParam options;
    frame->toImage(image, options);
    map.SetDefault();
    QCOMPARE(image.pixel(PolarPixel(kImageOrigin, 30.0, SampleRadius(100) + 0.5)), qRgb(100, 0, 0));
    QCOMPARE(image.pixel(PolarPixel(kImageOrigin, 30.0, SampleRadius(300) + 0.5)), qRgb(200, 0, 0));
}

void TestDrawing::beamAnglesAndRoll_data()
{
    QTest::addColumn<bool>("correct");
    QTest::addColumn<float>("roll");
    QTest::addColumn<double>("litDegrees");
    QTest::addColumn<double>("darkDegrees");
    // Beams 0 … 89 of 360 are lit: beam 0 points down (90 degrees) and the
    // quarter turns clockwise on screen to 180 (left).
    QTest::newRow("no correction") << false << 30.0f << 135.0 << 315.0;
    QTest::newRow("roll ignored unless corrected") << false << 90.0f << 135.0 << 45.0;
    QTest::newRow("corrected by -roll") << true << 90.0f << 45.0 << 135.0;
    QTest::newRow("negative roll") << true << -45.0f << 180.0 << 90.0;
}

void TestDrawing::beamAnglesAndRoll()
{
    QFETCH(bool, correct);
    QFETCH(float, roll);
    QFETCH(double, litDegrees);
    QFETCH(double, darkDegrees);
    std::unique_ptr<CSonarFrame> frame(BandFrame(Bands(), [](int i) { return i < 90; }));
    frame->fProbeCorner = roll;
    QImage image = NewImage();
    SonarVideoParam options;
    options.bCorrectImageFromCorner = correct;
    frame->toImage(image, options);

    const QRgb lit = CSonarFramePainter::CurrentColorMap().ColorFromIndex(100).rgba();
    const QRgb dark = CSonarFramePainter::CurrentColorMap().ColorFromIndex(0).rgba();
    const double rho = SampleRadius(100);
    QCOMPARE(image.pixel(PolarPixel(kImageOrigin, litDegrees, rho)), lit);
    QCOMPARE(image.pixel(PolarPixel(kImageOrigin, darkDegrees, rho)), dark);
}

void TestDrawing::blindRadiusLeavesDisc()
{
    std::unique_ptr<CSonarFrame> frame(BandFrame(Bands()));
    SonarVideoParam options;
    const double blind = kRadius * 80 / 1000.0;  // 80 mm of a 1000 mm radius

    QImage image = NewImage();
    frame->toImage(image, options);
    const QRgb inner = CSonarFramePainter::CurrentColorMap().ColorFromIndex(100).rgba();
    for (double degrees : {10.0, 100.0, 250.0}) {
        QCOMPARE(image.pixel(PolarPixel(kImageOrigin, degrees, blind - 8)), kDisc);
        QCOMPARE(image.pixel(PolarPixel(kImageOrigin, degrees, blind + 6)), inner);
    }
    // Inside the disc but beyond the range nothing else is drawn either.
    const QPoint beyond = PolarPixel(kImageOrigin, 0.0, kRadius + 4);
    QCOMPARE(image.pixel(beyond), Backdrop());

    frame->nClearWallContourD = 0;
    frame->toImage(image, options);
    QCOMPARE(image.pixel(PolarPixel(kImageOrigin, 100.0, blind - 8)), inner);
}

void TestDrawing::adjustBeyondRangeLeavesImageEmpty()
{
    std::unique_ptr<CSonarFrame> frame(BandFrame(Bands()));
    frame->nAdjustScanLen = 1001;  // more than nScanRadius / 2
    QImage image = NewImage();
    SonarVideoParam options;
    frame->toImage(image, options);
    const QRect disc(512 - 260, 384 - 260, 520, 520);  // well inside R
    QCOMPARE(CountPixels(image, disc, [](QRgb c) { return c != kDisc; }), 0);
}

void TestDrawing::displayAngleStoredInBeams_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("scanRadius");
    QTest::newRow("200x200") << 200 << 2000;
    // Nothing of the image can be placed, but the beams take their angles.
    QTest::newRow("range 0") << 200 << 0;
    QTest::newRow("picture 4x4") << 4 << 2000;
}

void TestDrawing::displayAngleStoredInBeams()
{
    QFETCH(int, size);
    QFETCH(int, scanRadius);
    Bands bands;
    bands.beams = 400;
    bands.scanRadius = scanRadius;
    std::unique_ptr<CSonarFrame> frame(BandFrame(bands));
    QImage image = NewImage(size, size);
    SonarVideoParam options;
    frame->toImage(image, options);
    QCOMPARE(frame->WaveBeam(0)->nWaveBeamDip, 90);
    QCOMPARE(frame->WaveBeam(3)->nWaveBeamDip, 92);  // 3 * 0.9 + 90 truncated
    QCOMPARE(frame->WaveBeam(399)->nWaveBeamDip, 449);
}

void TestDrawing::contourDrawnOnWall()
{
    SyntheticPipe pipe;
    pipe.centre = QPointF(0.0, 0.0);
    pipe.radius = 300.0;
    std::unique_ptr<CSonarFrame> frame(SyntheticFrame::Build(pipe));
    frame->CalcWallContour();
    QImage image = NewImage();
    SonarVideoParam options;
    options.bShowWallContour = true;
    options.bAutoSetCenter = true;
    frame->toImage(image, options);
    QCOMPARE(frame->m_fImageRadius, kRadius);

    const QVector<int> &contour = frame->m_wallContourParam.vecWallContour;
    const double k = kRadius / pipe.sampleCount;
    const double adjust = frame->PhysicalLengthToPixel(frame->nAdjustScanLen);
    for (int i : {0, 45, 90, 200, 300}) {
        const double distance = contour.at(i) * k + adjust;
        const QPoint at = PolarPixel(kContourOrigin, i + 90.0, distance);
        QVERIFY2(NearPixel(image, at, kContour), qPrintable(QStringLiteral("beam %1").arg(i)));
    }
    // Midway between the head and the wall there is no contour.
    QVERIFY(!NearPixel(image, PolarPixel(kContourOrigin, 90.0, 150.0), kContour, 3));
    // The sediment label sits in the top-left corner.
    QVERIFY(CountPixels(image, kLabelCorner, IsWhitish) > 0);
}

void TestDrawing::sedimentMarksAtTheirPixels_data()
{
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QString>("mark");
    // The picture below: R 379, middle (511, 383), one pixel per sample,
    // the pipe (radius 200) centred on the middle, the contour at 150, the
    // sediment surface at beam 1, 149.98 below the middle: the chord spans
    // 132.3 either side of x 511 at y 533, the pipe bottom is at y 583.
    QTest::newRow("pipe circle right") << QPoint(711, 383) << "cyan";
    QTest::newRow("pipe circle left") << QPoint(311, 383) << "cyan";
    QTest::newRow("pipe circle top") << QPoint(511, 183) << "cyan";
    QTest::newRow("outer circle") << QPoint(716, 383) << "cyan";
    QTest::newRow("beyond the circles") << QPoint(741, 383) << "none";
    QTest::newRow("inside the pipe") << QPoint(691, 383) << "none";
    QTest::newRow("centre cross") << QPoint(512, 383) << "red";
    QTest::newRow("centre ring") << QPoint(516, 383) << "green";
    QTest::newRow("contour") << QPoint(661, 383) << "green";
    QTest::newRow("chord left") << QPoint(400, 533) << "red";
    QTest::newRow("chord right") << QPoint(630, 533) << "red";
    QTest::newRow("above the surface") << QPoint(611, 520) << "none";
    QTest::newRow("depth line") << QPoint(511, 560) << "red";
    QTest::newRow("below the pipe bottom") << QPoint(511, 600) << "none";
}

void TestDrawing::sedimentMarksAtTheirPixels()
{
    QFETCH(QPoint, pixel);
    QFETCH(QString, mark);
    CSonarFrame frame;
    FillPixelPerSampleFrame(frame);
    // As measured about the entered bore: 50.02 samples of 5 mm above its
    // bottom, the chord there.
    WallContourParam &wall = frame.m_wallContourParam;
    wall.nMudDepth = 250;
    wall.nMudWidth = 1323;
    const QImage image = ContourMarksOnBlack(frame);
    if (qEnvironmentVariableIsSet("ARDVANE_SCREENSHOT_DIR"))
        image.save(qEnvironmentVariable("ARDVANE_SCREENSHOT_DIR") + "/sediment-marks.png");

    const std::function<bool(QRgb)> matches[] = {
        [](QRgb c) { return qRed(c) < 40 && qGreen(c) > 60 && qBlue(c) > 60; },           // cyan
        [](QRgb c) { return qRed(c) > 60 && qGreen(c) < 40 && qBlue(c) < 40; },           // red
        [](QRgb c) { return qGreen(c) > 60 && qGreen(c) > qRed(c) && qGreen(c) > qBlue(c) + 40; },  // green
    };
    const int which = QStringList({"cyan", "red", "green"}).indexOf(mark);
    const QRect around(pixel - QPoint(1, 1), QSize(3, 3));
    if (which < 0) {
        QCOMPARE(CountPixels(image, around, [](QRgb c) { return c != qRgb(0, 0, 0); }), 0);
        return;
    }
    QVERIFY2(CountPixels(image, around, matches[which]) > 0, qPrintable(Describe(image.pixel(pixel))));
}

void TestDrawing::contourOffDrawsNoContour()
{
    std::unique_ptr<CSonarFrame> frame(SyntheticFrame::Build(SyntheticPipe()));
    frame->CalcWallContour();
    QImage image = NewImage();
    SonarVideoParam options;
    frame->toImage(image, options);
    QCOMPARE(CountPixels(image, image.rect(), [](QRgb c) { return c == kContour; }), 0);
    QCOMPARE(CountPixels(image, kLabelCorner, IsWhitish), 0);
}

void TestDrawing::sedimentStandsOnItsBottom_data()
{
    // The picture of the marks test: one pixel per sample of 5 mm, the pipe
    // circle of radius 200 around the middle (511, 383).
    QTest::addColumn<float>("bottom");  // samples below the centre; 0: the entered bore's
    QTest::addColumn<int>("depth");     // mm
    QTest::addColumn<int>("width");     // mm
    QTest::addColumn<bool>("figure");
    QTest::addColumn<int>("surfaceY");  // where the chord lies; 0: no marks
    QTest::newRow("a squashed bore's bottom") << 190.0f << 250 << 1300 << true << 523;
    QTest::newRow("past the centre") << 0.0f << 1250 << 1900 << true << 333;
    QTest::newRow("bare invert") << 200.0f << 0 << 0 << true << 0;
    QTest::newRow("no figure") << 190.0f << 250 << 1300 << false << 0;
}

// The red marks stand on the bottom the depth was measured from and rise
// by the depth, past the centre if need be; the chord is the width. A
// frame without a figure draws none.
void TestDrawing::sedimentStandsOnItsBottom()
{
    QFETCH(float, bottom);
    QFETCH(int, depth);
    QFETCH(int, width);
    QFETCH(bool, figure);
    QFETCH(int, surfaceY);
    CSonarFrame frame;
    FillPixelPerSampleFrame(frame);
    WallContourParam &wall = frame.m_wallContourParam;
    wall.nMudDepth = depth;
    wall.nMudWidth = width;
    wall.bMudFigure = figure;
    wall.fMudBottom = bottom;
    const QImage image = ContourMarksOnBlack(frame);
    const auto red = [](QRgb c) { return qRed(c) > 60 && qGreen(c) < 40 && qBlue(c) < 40; };
    // Red away from the centre's cross.
    const QRect marks(311, 183, 401, 401);
    const QRect cross(507, 379, 9, 9);
    int redPixels = 0;
    for (int y = marks.top(); y <= marks.bottom(); ++y)
        for (int x = marks.left(); x <= marks.right(); ++x)
            redPixels += !cross.contains(x, y) && red(image.pixel(x, y)) ? 1 : 0;
    if (surfaceY == 0) {
        QCOMPARE(redPixels, 0);
        return;
    }
    const int bottomY = 383 + int(bottom > 0.0f ? bottom : 200.0f);
    const int halfChord = width / 2 / 5;
    QVERIFY(CountPixels(image, QRect(511 - halfChord + 3, surfaceY - 1, 3, 3), red) > 0);
    QVERIFY(CountPixels(image, QRect(511 + halfChord - 5, surfaceY - 1, 3, 3), red) > 0);
    QCOMPARE(CountPixels(image, QRect(511 + halfChord + 4, surfaceY - 1, 3, 3), red), 0);
    QVERIFY(CountPixels(image, QRect(510, (surfaceY + bottomY) / 2 - 1, 3, 3), red) > 0);
    QCOMPARE(CountPixels(image, QRect(510, bottomY + 4, 3, 3), red), 0);
    QCOMPARE(CountPixels(image, QRect(510, surfaceY - 6, 3, 3), red), 0);
}

void TestDrawing::frameWithoutBeams()
{
    CSonarFrame frame;
    frame.fDistance = 12.5f;
    QImage image = NewImage();
    SonarVideoParam options;
    options.bShowWallContour = true;
    frame.toImage(image, options);
    QVERIFY(image.save(QStringLiteral("drawing-no-beams.png")));

    const QRgb backdrop = Backdrop();
    QCOMPARE(image.pixel(5, 200), backdrop);
    QCOMPARE(image.pixel(1018, 400), backdrop);
    // The whole disc is plain blue: no image, no contour, no centre marker.
    QCOMPARE(CountPixels(image, QRect(512 - 260, 384 - 260, 520, 520),
                         [](QRgb c) { return c != kDisc; }),
             0);
    // No sediment label in the top-left corner, but the distance box and
    // both compasses are there.
    QCOMPARE(CountPixels(image, kLabelCorner, [&](QRgb c) { return c != backdrop; }), 0);
    QVERIFY(CountPixels(image, QRect(1023 - 379, 0, 379, 94), IsWhitish) > 0);
    QVERIFY(CountPixels(image, QRect(0, 767 - 94, 94, 94), IsWhitish) > 0);
    QVERIFY(CountPixels(image, QRect(1023 - 94, 767 - 94, 94, 94), IsWhitish) > 0);
    // The contour step drew nothing but still took the picture's scale.
    QCOMPARE(frame.m_fImageRadius, kRadius);
}

void TestDrawing::rollAndDipTexts_data()
{
    QTest::addColumn<float>("angle");
    QTest::addColumn<QString>("roll");
    QTest::addColumn<QString>("dip");
    QTest::newRow("-10") << -10.0f << "+10.0" << "-10.0";
    QTest::newRow("190") << 190.0f << "+170.0" << "190.0";
    QTest::newRow("5") << 5.0f << "-5.0" << "5.0";
    QTest::newRow("170") << 170.0f << "-170.0" << "170.0";
    QTest::newRow("-190") << -190.0f << "-170.0" << "-190.0";
    QTest::newRow("350") << 350.0f << "+10.0" << "350.0";
    QTest::newRow("-180 stays 180") << -180.0f << "+180.0" << "-180.0";
    QTest::newRow("rounded to one decimal") << 12.34f << "-12.3" << "12.3";
}

void TestDrawing::rollAndDipTexts()
{
    QFETCH(float, angle);
    QFETCH(QString, roll);
    QFETCH(QString, dip);
    QCOMPARE(CSonarFramePainter::RollText(angle), roll);
    QCOMPARE(CSonarFramePainter::DipText(angle), dip);
}

void TestDrawing::distanceAndMudTexts()
{
    QCOMPARE(CSonarFramePainter::DistanceText(12.5f), QStringLiteral("距离\r\n12.50m"));
    QCOMPARE(CSonarFramePainter::DistanceText(0.004f), QStringLiteral("距离\r\n0.00m"));
    QCOMPARE(CSonarFramePainter::MudText(123, 456), QStringLiteral("积深:123mm\r\n积宽:456mm"));
    QCOMPARE(CSonarFramePainter::NoMudText(), QStringLiteral("积深:—\r\n积宽:—"));
}

void TestDrawing::lengthPixelConversions_data()
{
    QTest::addColumn<float>("imageRadius");
    QTest::addColumn<int>("scanRadius");
    QTest::addColumn<float>("mm");
    QTest::addColumn<float>("pixels");
    QTest::addColumn<float>("backPixels");
    QTest::addColumn<int>("backMm");
    QTest::newRow("full radius") << 379.0f << 2000 << 1000.0f << 379.0f << 379.0f << 1000;
    QTest::newRow("truncated back") << 379.0f << 2000 << 12.0f << 4.548f << 100.0f << 263;
    QTest::newRow("negative truncates toward zero") << 100.0f << 1100 << -55.0f << -10.0f << -1.5f
                                                    << -8;
    QTest::newRow("range 0") << 379.0f << 0 << 12.0f << 0.0f << 100.0f << 0;
    QTest::newRow("radius 0") << 0.0f << 2000 << 12.0f << 0.0f << 100.0f << 0;
    QTest::newRow("radius 0, 0 pixels") << 0.0f << 2000 << 0.0f << 0.0f << 0.0f << 0;
}

void TestDrawing::lengthPixelConversions()
{
    QFETCH(float, imageRadius);
    QFETCH(int, scanRadius);
    QFETCH(float, mm);
    QFETCH(float, pixels);
    QFETCH(float, backPixels);
    QFETCH(int, backMm);
    CSonarFrame frame;
    frame.m_fImageRadius = imageRadius;
    frame.nScanRadius = scanRadius;
    QVERIFY(std::abs(frame.PhysicalLengthToPixel(mm) - pixels) < 0.001f);
    QCOMPARE(frame.PixelToPhysicalLength(backPixels), backMm);
}

void TestDrawing::undefinedScalesDrawWhatTheyCan_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("scanRadius");
    QTest::addColumn<bool>("emptyContour");
    QTest::newRow("range 0") << kWidth << kHeight << 0 << false;
    QTest::newRow("negative range") << kWidth << kHeight << -2000 << false;
    QTest::newRow("empty contour") << kWidth << kHeight << 2000 << true;
    QTest::newRow("picture 10x10") << 10 << 10 << 2000 << false;
    QTest::newRow("picture 1x1") << 1 << 1 << 2000 << false;
    QTest::newRow("picture 0x0") << 0 << 0 << 2000 << false;
}

void TestDrawing::undefinedScalesDrawWhatTheyCan()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, scanRadius);
    QFETCH(bool, emptyContour);
    SyntheticPipe pipe;
    SyntheticFrame::SetSedimentDepth(pipe, 100.0);
    std::unique_ptr<CSonarFrame> frame(SyntheticFrame::Build(pipe));
    frame->CalcWallContour();
    frame->nScanRadius = scanRadius;
    SonarVideoParam options;
    options.bShowWallContour = true;
    options.bAutoSetCenter = true;
    options.bCorrectImageFromCorner = true;
    QImage image = NewImage(width, height);
    frame->toImage(image, options);
    if (emptyContour) {
        frame->m_wallContourParam.vecWallContour.clear();
        QPainter painter(&image);
        QRect rect = image.rect();
        frame->Draw(painter, rect);
    }
    const int mm = frame->PixelToPhysicalLength(50.0f);
    QVERIFY(mm == 0 || std::abs(mm) < 100000);
    if (width >= 100 && scanRadius == 0)
        QCOMPARE(image.pixel(512 + 100, 384), kDisc);  // disc, but no samples
}

void TestDrawing::savedPicture()
{
    SyntheticPipe pipe;
    pipe.roll = 20.0f;
    SyntheticFrame::SetSedimentDepth(pipe, 120.0);
    std::unique_ptr<CSonarFrame> frame(SyntheticFrame::Build(pipe));
    frame->CalcWallContour();
    frame->fDistance = 12.5f;
    frame->fProbeDip = 5.0f;
    SonarVideoParam options;
    options.bShowWallContour = true;
    options.bAutoSetCenter = true;
    options.bCorrectImageFromCorner = true;
    QImage image = NewImage();
    frame->toImage(image, options);
    QVERIFY(frame->m_wallContourParam.nMudDepth > 0);
    QVERIFY(image.save(QStringLiteral("drawing-1024x768.png")));
    QVERIFY(CountPixels(image, image.rect(), [](QRgb c) { return c == kContour; }) > 100);
}

namespace {
std::unique_ptr<CSonarFrame> PictureFrame(const PictureCase &c)
{
    SyntheticPipe pipe;
    pipe.beamCount = c.beams;
    pipe.sampleCount = c.samples;
    pipe.radius *= c.samples / 500.0;
    pipe.centre *= c.samples / 500.0;
    pipe.roll = c.roll;
    SyntheticFrame::SetSedimentDepth(pipe, 80.0);
    std::unique_ptr<CSonarFrame> frame(SyntheticFrame::Build(pipe));
    if (c.speckled)
        SyntheticFrame::Speckle(*frame, 12345);
    if (c.lit)
        SyntheticFrame::Speckle(*frame, 3, 256);
    frame->CalcWallContour();
    frame->nScanRadius = c.scanRadius;
    frame->nAdjustScanLen = c.adjust;
    frame->nClearWallContourD = c.blind;
    return frame;
}

SonarVideoParam PictureOptions(bool correct)
{
    SonarVideoParam options;
    options.bShowWallContour = true;
    options.bAutoSetCenter = true;
    options.bCorrectImageFromCorner = correct;
    return options;
}

// The frame as one painter draws it, stroke by stroke, on the picture
// toImage starts from; the frame keeps the options toImage gave it.
QImage OnePainterPicture(CSonarFrame &frame, const QSize &size, QImage::Format format)
{
    QImage single(size, format);
    single.fill(qRgba(255, 255, 255, 128));
    QPainter painter(&single);
    QRect rect = single.rect();
    frame.Draw(painter, rect);
    return single;
}

// What an operator cannot tell from the painter's picture.
bool LooksTheSame(const Difference &d)
{
    return d.mean <= 0.5 && d.near >= 0.999;
}

// Both pictures side by side, for a person to look at.
void SaveSideBySide(const QImage &drawn, const QImage &single, const QString &name)
{
    if (!qEnvironmentVariableIsSet("ARDVANE_SCREENSHOT_DIR"))
        return;
    QImage pair(drawn.width() * 2 + 8, drawn.height(), QImage::Format_RGB32);
    pair.fill(Qt::white);
    QPainter painter(&pair);
    painter.drawImage(0, 0, drawn);
    painter.drawImage(drawn.width() + 8, 0, single);
    painter.end();
    QString file = name;
    file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
    pair.save(qEnvironmentVariable("ARDVANE_SCREENSHOT_DIR") + "/drawing-" + file + ".png");
}
} // namespace

void TestDrawing::pictureMatchesOnePainter_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("format");
    QTest::addColumn<PictureCase>("frame");
    // Drawn by several painters in bands, where the strokes must be left to
    // the painter: the very same picture.
    QTest::addColumn<bool>("exact");
    // The formats pictures are drawn in: the export's and the report's
    // (opaque) and the widget's (premultiplied). The frame's variations at
    // a smaller size, which draws the same strokes at a smaller scale and
    // keeps the sanitizer runs short.
    const QSize full(1024, 768);
    const QSize small(640, 480);
    const int opaque = QImage::Format_RGB32;
    const int premultiplied = QImage::Format_ARGB32_Premultiplied;
    PictureCase pipe;
    PictureCase speckled;
    speckled.speckled = true;
    PictureCase uncorrected = speckled;
    uncorrected.correct = false;
    PictureCase level = speckled;
    level.roll = 0.0f;
    PictureCase adjust = speckled;
    adjust.adjust = 150;
    PictureCase noBlind = speckled;
    noBlind.blind = 0;
    PictureCase wideBlind = speckled;
    wideBlind.blind = 400;
    PictureCase fewBeams = speckled;
    fewBeams.beams = 90;
    PictureCase negative = speckled;
    negative.scanRadius = -10;
    PictureCase negativeWide = speckled;
    negativeWide.scanRadius = -3;
    PictureCase oddRoll = speckled;
    oddRoll.roll = -137.61f;
    PictureCase longRange = speckled;
    longRange.scanRadius = 12000;
    PictureCase fewSamples = speckled;
    fewSamples.samples = 60;
    // The report's square defect picture leaves a few pixels beside the
    // disc; few samples make strokes wide enough to start left of it.
    PictureCase squareFew;
    squareFew.lit = true;
    squareFew.scanRadius = 1100;
    squareFew.samples = 30;
    squareFew.roll = 1.7f;
    PictureCase squareForty = squareFew;
    squareForty.samples = 40;
    squareForty.roll = 13.3f;
    QTest::newRow("synthetic pipe") << full << opaque << pipe << false;
    QTest::newRow("speckled") << full << opaque << speckled << false;
    QTest::newRow("speckled, widget picture") << full << premultiplied << speckled << false;
    QTest::newRow("rolled head, corrected") << small << premultiplied << speckled << false;
    QTest::newRow("rolled head, not corrected") << small << opaque << uncorrected << false;
    QTest::newRow("roll not a whole degree") << full << opaque << oddRoll << false;
    QTest::newRow("level head") << small << premultiplied << level << false;
    QTest::newRow("adjust length") << small << opaque << adjust << false;
    QTest::newRow("no blind radius") << small << premultiplied << noBlind << false;
    QTest::newRow("wide blind radius") << small << opaque << wideBlind << false;
    QTest::newRow("long range") << full << premultiplied << longRange << false;
    QTest::newRow("fewer beams") << small << premultiplied << fewBeams << false;
    QTest::newRow("few long samples") << small << opaque << fewSamples << false;
    QTest::newRow("odd size") << QSize(1023, 767) << opaque << speckled << false;
    QTest::newRow("tall") << QSize(301, 997) << premultiplied << speckled << false;
    QTest::newRow("square, strokes past the left edge") << QSize(440, 440) << opaque << squareFew << false;
    QTest::newRow("square, forty samples") << QSize(440, 440) << opaque << squareForty << false;
    // Alpha kept apart: the painter's own rounding of every pixel under a
    // stroke, so its threads draw the very same picture.
    QTest::newRow("picture with alpha") << small << int(QImage::Format_ARGB32) << speckled << true;
    // A damaged file's negative range turns sample 0 far across the middle:
    // long lines, many of them beyond the picture's edges, which only the
    // painter clips.
    QTest::newRow("negative range") << full << opaque << negative << true;
    QTest::newRow("negative range, wide") << QSize(864, 122) << premultiplied << negativeWide << true;
}

// toImage fills the strokes itself, pixel areas and blends as the painter
// makes them, or, where it must leave them to the painter, draws them with
// several painters in bands; a single painter drawing the same frame
// stroke by stroke must give a picture nobody can tell from it.
void TestDrawing::pictureMatchesOnePainter()
{
    QFETCH(QSize, size);
    QFETCH(int, format);
    QFETCH(PictureCase, frame);
    QFETCH(bool, exact);
    const std::unique_ptr<CSonarFrame> f = PictureFrame(frame);
    SonarVideoParam options = PictureOptions(frame.correct);
    QImage drawn(size, QImage::Format(format));
    f->toImage(drawn, options);
    const QImage single = OnePainterPicture(*f, size, QImage::Format(format));
    const Difference d = Compare(drawn, single);
    SaveSideBySide(drawn, single, QTest::currentDataTag());
    qInfo("%s: %s", QTest::currentDataTag(), qPrintable(DifferenceText(d, drawn, single)));
    if (exact)
        QVERIFY2(d.largest == 0, qPrintable(DifferenceText(d, drawn, single)));
    else
        QVERIFY2(LooksTheSame(d), qPrintable(DifferenceText(d, drawn, single)));
}

namespace {
// The pictures drawing a rolling head's frames makes: the export's with the
// roll corrected and not, and the image widget's.
struct RollingPicture
{
    const char *name;
    QImage::Format format;
    bool correct;
};

const RollingPicture kRollingPictures[] = {
    {"export, roll corrected", QImage::Format_RGB32, true},
    {"export, roll not corrected", QImage::Format_RGB32, false},
    {"widget, roll corrected", QImage::Format_ARGB32_Premultiplied, true},
};

const QSize kRollingPictureSize(1024, 768);

// The frame drawn by toImage and by one painter: how far apart the two
// pictures are, logged and told under name.
QString DrawnAgainstOnePainter(CSonarFrame &frame, QImage::Format format, bool correct, const QString &name,
                               Difference &d)
{
    SonarVideoParam options = PictureOptions(correct);
    QImage drawn(kRollingPictureSize, format);
    frame.toImage(drawn, options);
    const QImage single = OnePainterPicture(frame, kRollingPictureSize, format);
    d = Compare(drawn, single);
    SaveSideBySide(drawn, single, name);
    const QString text = QStringLiteral("%1, roll %2: %3")
                             .arg(name)
                             .arg(double(frame.fProbeCorner), 0, 'f', 4)
                             .arg(DifferenceText(d, drawn, single));
    qInfo("%s", qPrintable(text));
    return text;
}
} // namespace

// Frame after frame of a head that rolls a little more each turn, the
// picture of each as nobody can tell from the painter's.
void TestDrawing::rollingHeadMatchesOnePainter_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("correct");
    for (const RollingPicture &picture : kRollingPictures)
        QTest::newRow(picture.name) << int(picture.format) << picture.correct;
}

void TestDrawing::rollingHeadMatchesOnePainter()
{
    QFETCH(int, format);
    QFETCH(bool, correct);
    PictureCase turn;
    turn.speckled = true;
    turn.correct = correct;
    for (int i = 0; i < 6; ++i) {
        // raw / 32768 x 180 degrees: never a whole degree, and every turn
        // its own
        turn.roll = -3.0f + float(i * 1777) * 180.0f / 32768.0f;
        const std::unique_ptr<CSonarFrame> f = PictureFrame(turn);
        SyntheticFrame::Speckle(*f, quint32(100 + i));
        const QString name = QStringLiteral("%1 turn %2").arg(QTest::currentDataTag()).arg(i);
        Difference d;
        const QString text = DrawnAgainstOnePainter(*f, QImage::Format(format), correct, name, d);
        QVERIFY2(LooksTheSame(d), qPrintable(text));
    }
}

// The very frames the drawing benchmarks time: a survey's turns in turbid
// water, its first, early ones, and ones in sediment.
void TestDrawing::surveyFrameMatchesOnePainter_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("correct");
    QTest::addColumn<int>("frameNumber");
    for (const RollingPicture &picture : kRollingPictures) {
        for (const int n : {0, 7, 130, 199})
            QTest::addRow("%s, survey frame %d", picture.name, n) << int(picture.format) << picture.correct << n;
    }
}

void TestDrawing::surveyFrameMatchesOnePainter()
{
    QFETCH(int, format);
    QFETCH(bool, correct);
    QFETCH(int, frameNumber);
    const std::unique_ptr<CSonarFrame> f(RollingSurvey::Frame(frameNumber, 400, 500));
    Difference d;
    const QString text = DrawnAgainstOnePainter(*f, QImage::Format(format), correct, QTest::currentDataTag(), d);
    QVERIFY2(LooksTheSame(d), qPrintable(text));
}

// Each step changes one thing the strokes' places depend on, or only what
// they look like; every picture must still be one nobody can tell from the
// painter's.
void TestDrawing::everyGeometryDrawnAsOnePainterDraws()
{
    PictureCase base;
    base.speckled = true;
    std::unique_ptr<CSonarFrame> frame = PictureFrame(base);
    SonarVideoParam options = PictureOptions(true);
    QSize size(640, 480);
    const QImage::Format format = QImage::Format_RGB32;
    struct Step
    {
        const char *name;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"first frame", [] {}},
        {"new samples only", [&] { SyntheticFrame::Speckle(*frame, 777); }},
        {"roll, corrected", [&] { frame->fProbeCorner += 0.25f; }},
        {"correction off", [&] { options.bCorrectImageFromCorner = false; }},
        {"roll, not corrected", [&] { frame->fProbeCorner += 5.0f; }},
        {"picture size", [&] { size = QSize(600, 450); }},
        {"range", [&] { frame->nScanRadius = 2400; }},
        {"adjust length", [&] { frame->nAdjustScanLen = 40; }},
        {"blind radius", [&] { frame->nClearWallContourD = 150; }},
        {"one beam shorter",
         [&] {
             const QVector<qint16> shorter(300, 120);
             frame->WaveBeam(7)->Copy(std::make_unique<CSonarWaveBeam>(300, shorter.constData()).get());
         }},
        {"one beam without samples", [&] { frame->WaveBeam(20)->Release(); }},
        {"beam count",
         [&] {
             PictureCase fewer = base;
             fewer.beams = 399;
             frame = PictureFrame(fewer);
         }},
        {"back to the first geometry",
         [&] {
             frame = PictureFrame(base);
             options = PictureOptions(true);
             size = QSize(640, 480);
         }},
    };
    for (const Step &step : steps) {
        step.change();
        QImage drawn(size, format);
        frame->toImage(drawn, options);
        const QImage single = OnePainterPicture(*frame, size, format);
        const Difference d = Compare(drawn, single);
        QVERIFY2(LooksTheSame(d), qPrintable(QStringLiteral("%1: %2").arg(step.name, DifferenceText(d, drawn, single))));
    }
}

// A picture with a device pixel ratio is painted through a scale; bands,
// painted without it, would not match, so such a picture is drawn whole.
void TestDrawing::scaledPictureDrawnAsOnePainterDraws()
{
    std::unique_ptr<CSonarFrame> frame(SyntheticFrame::Build(SyntheticPipe()));
    frame->CalcWallContour();
    SonarVideoParam options;
    QImage banded(1024, 768, QImage::Format_ARGB32);
    banded.setDevicePixelRatio(2.0);
    QVERIFY(!CSonarFramePainter::CanDrawInBands(banded, banded.rect()));
    frame->toImage(banded, options);

    QImage single(1024, 768, QImage::Format_ARGB32);
    single.setDevicePixelRatio(2.0);
    single.fill(qRgba(255, 255, 255, 128));
    {
        QPainter painter(&single);
        QRect rect = single.rect();
        frame->Draw(painter, rect);
    }
    QCOMPARE(banded, single);
}

QTEST_MAIN(TestDrawing)
#include "tst_drawing.moc"
