#include "CSonarFrame.h"
#include "CSonarFramePainter.h"
#include "CSonarVideoView.h"
#include "CSonarWaveBeam.h"
#include "ColorMapParam.h"
#include "FailingAllocation.h"
#include "ModalAnswerer.h"
#include "MouseDrive.h"
#include "PicturePixels.h"
#include "SonarVideoParam.h"
#include "SyntheticFrame.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

using namespace MouseDrive;
using namespace PicturePixels;

namespace {
// An 800 x 800 view: R = 400 - 5; picking and the contour are centred on
// QRect::center(), the polar image on the painter's shifted origin.
const int kSide = 800;
const float kRadius = 395.0f;
const QPointF kMiddle(399.0, 399.0);
const QPointF kImageOrigin(400.0, 400.0);
const QRgb kDisc = qRgb(0, 0, 72);
const int kScanRadius = 2000;  // 1000 mm for R in the display states below

// Bands of a 2000 mm range with sample 0 at the middle.
CSonarFrame *BandFrame(int beams, const std::function<bool(int)> &beamLit = nullptr)
{
    Bands bands;
    bands.beams = beams;
    bands.scanRadius = kScanRadius;
    CSonarFrame *frame = PicturePixels::BandFrame(bands, beamLit);
    frame->nAdjustScanLen = 0;
    return frame;
}

// A round wall 300 samples out on every beam.
CSonarFrame *WalledFrame(int beams)
{
    CSonarFrame *frame = BandFrame(beams);
    frame->CalcWallContour();
    frame->m_wallContourParam.vecWallContour.fill(300);
    return frame;
}

SonarVideoParam State()
{
    SonarVideoParam state;
    state.nScanRadius = kScanRadius;
    state.bShowProbeStateInfo = false;
    return state;
}

// A view showing a copy of the frame, painted once so that it knows its
// image radius.
std::unique_ptr<CSonarVideoView> NewView(const SonarVideoParam &state, CSonarFrame *frame,
                                         int side = kSide)
{
    auto view = std::make_unique<CSonarVideoView>();
    view->resize(side, side);
    view->UpdateSonarVideoParam(state, false);
    view->UpdateSonarVideoFrame(frame, true);
    view->grab();
    return view;
}

// Widget point drawn for (fractional) beam and sample positions.
QPointF PointAt(double beam, int beams, double sample, int samples, double roll = 0.0,
                double adjustPx = 0.0)
{
    const double a = (beam * 360.0 / beams + 90.0 - roll) * M_PI / 180.0;
    const double d = sample * kRadius / samples + adjustPx;
    return kMiddle + QPointF(d * std::cos(a), d * std::sin(a));
}

QImage Shot(CSonarVideoView &view)
{
    return view.grab().toImage();
}

bool IsRed(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}

// The beams whose wall sample is `wall`, as ranges "a-b" joined by ",".
QString BeamsAt(const QVector<int> &contour, int wall)
{
    QStringList ranges;
    for (int i = 0; i < contour.size(); ++i) {
        if (contour.at(i) != wall)
            continue;
        int j = i;
        while (j + 1 < contour.size() && contour.at(j + 1) == wall)
            ++j;
        ranges << QStringLiteral("%1-%2").arg(i).arg(j);
        i = j;
    }
    return ranges.join(QLatin1Char(','));
}
} // namespace

class TestVideoView : public QObject
{
    Q_OBJECT
private slots:
    void pickSamples_data();
    void pickSamples();
    void smallViewPicksAndScalesNothing_data();
    void smallViewPicksAndScalesNothing();
    void contourDrags_data();
    void contourDrags();
    void strokeStartsWhereDragMeetsSample();
    void customCentreByRightButton();
    void imageColours_data();
    void imageColours();
    void partialFrameUpdate_data();
    void partialFrameUpdate();
    void dipShownSigned();
    void ringLabelFromState_data();
    void ringLabelFromState();
    void rulerAndRingByMouse();
    void blinkRepaintsOnlyAlarmBoxes();
    void partialRepaintShowsWholePicture_data();
    void partialRepaintShowsWholePicture();
    void paintingOutOfMemory();
};

void TestVideoView::pickSamples_data()
{
    QTest::addColumn<int>("beams");
    QTest::addColumn<float>("roll");
    QTest::addColumn<bool>("correct");
    QTest::addColumn<int>("adjustMm");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QPoint>("expected");
    const QPoint none(-1, -1);

    QTest::newRow("128 beams") << 128 << 0.0f << true << 0 << PointAt(10.5, 128, 200.5, 500)
                               << QPoint(10, 200);
    QTest::newRow("128 beams, last beam") << 128 << 0.0f << true << 0
                                          << PointAt(127.5, 128, 450.5, 500) << QPoint(127, 450);
    QTest::newRow("400 beams") << 400 << 0.0f << true << 0 << PointAt(250.5, 400, 300.5, 500)
                               << QPoint(250, 300);
    QTest::newRow("400 beams, beside beam 0") << 400 << 0.0f << true << 0
                                              << PointAt(3.5, 400, 400.5, 500) << QPoint(3, 400);
    // Beam 0 looks straight down: its first half-beam lies in the band.
    QTest::newRow("400 beams, beam 0 inside the axis band")
        << 400 << 0.0f << true << 0 << PointAt(0.5, 400, 400.5, 500) << none;
    QTest::newRow("4 px beside the vertical axis") << 128 << 0.0f << true << 0
                                                   << kMiddle + QPointF(4, 300) << none;
    QTest::newRow("4 px above the horizontal axis") << 128 << 0.0f << true << 0
                                                    << kMiddle + QPointF(-300, -4) << none;
    QTest::newRow("5 px beside the vertical axis") << 128 << 0.0f << true << 0
                                                   << kMiddle + QPointF(5, 300) << QPoint(127, 379);
    QTest::newRow("beyond the last sample") << 128 << 0.0f << true << 0
                                            << kMiddle + QPointF(300, 300) << none;
    // The image is turned back by the roll: so is the picking.
    QTest::newRow("rolled head, corrected") << 128 << 30.0f << true << 0
                                            << PointAt(20.5, 128, 200.5, 500, 30.0)
                                            << QPoint(20, 200);
    QTest::newRow("rolled head, not corrected") << 128 << 30.0f << false << 0
                                                << PointAt(10.5, 128, 200.5, 500) << QPoint(10, 200);
    QTest::newRow("rolled 400 beams, across beam 0")
        << 400 << -45.0f << true << 0 << PointAt(398.5, 400, 100.5, 500, -45.0) << QPoint(398, 100);
    // 100 mm of adjust length: sample 0 is drawn 39.5 px out, and the
    // sample drawn under the point is picked.
    QTest::newRow("adjust length") << 128 << 0.0f << true << 100
                                   << PointAt(40.5, 128, 200.5, 500, 0.0, 39.5) << QPoint(40, 200);
    QTest::newRow("inside the adjust length") << 128 << 0.0f << true << 100
                                              << kMiddle + QPointF(20, 22) << none;
}

void TestVideoView::pickSamples()
{
    QFETCH(int, beams);
    QFETCH(float, roll);
    QFETCH(bool, correct);
    QFETCH(int, adjustMm);
    QFETCH(QPointF, point);
    QFETCH(QPoint, expected);
    std::unique_ptr<CSonarFrame> frame(BandFrame(beams));
    frame->fProbeCorner = roll;
    frame->nAdjustScanLen = adjustMm;
    SonarVideoParam state = State();
    state.bCorrectImageFromCorner = correct;
    auto view = NewView(state, frame.get());
    QCOMPARE(view->SonarPosFromPt(point), expected);
}

void TestVideoView::smallViewPicksAndScalesNothing_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("scanRadius");
    QTest::addColumn<float>("pixelsFor100Mm");
    QTest::addColumn<int>("mmFor100Pixels");
    QTest::newRow("800 px at 2000 mm") << kSide << 2000 << 39.5f << 253;
    QTest::newRow("range 0") << kSide << 0 << 0.0f << 0;
    QTest::newRow("10 px view: R = 0") << 10 << 2000 << 0.0f << 0;
    QTest::newRow("4 px view: R < 0") << 4 << 2000 << 0.0f << 0;
}

void TestVideoView::smallViewPicksAndScalesNothing()
{
    QFETCH(int, side);
    QFETCH(int, scanRadius);
    QFETCH(float, pixelsFor100Mm);
    QFETCH(int, mmFor100Pixels);
    std::unique_ptr<CSonarFrame> frame(BandFrame(128));
    SonarVideoParam state = State();
    state.nScanRadius = scanRadius;
    auto view = NewView(state, frame.get(), side);
    QVERIFY(std::abs(view->PhysicalLengthToPixel(100.0f) - pixelsFor100Mm) < 0.001f);
    QCOMPARE(view->PixelToPhysicalLength(100.0f), mmFor100Pixels);
    if (side < kSide) {
        for (const QPointF &p : {QPointF(0, 0), QPointF(side - 1, 0), QPointF(side - 1, side - 1)})
            QCOMPARE(view->SonarPosFromPt(p), QPoint(-1, -1));
    }
}

void TestVideoView::contourDrags_data()
{
    QTest::addColumn<int>("beams");
    QTest::addColumn<int>("fromBeam");
    QTest::addColumn<int>("toBeam");
    QTest::addColumn<QString>("edited");
    QTest::newRow("128: 10 to 100 goes over beam 0") << 128 << 10 << 100 << "0-10,100-127";
    QTest::newRow("128: 100 to 10 likewise") << 128 << 100 << 10 << "0-10,100-127";
    QTest::newRow("128: 10 to 70 goes straight") << 128 << 10 << 70 << "10-70";
    QTest::newRow("128: 10 to 74, exactly half a turn") << 128 << 10 << 74 << "10-74";
    QTest::newRow("400: 10 to 250 goes over beam 0") << 400 << 10 << 250 << "0-10,250-399";
    QTest::newRow("400: 10 to 110 goes straight") << 400 << 10 << 110 << "10-110";
}

void TestVideoView::contourDrags()
{
    QFETCH(int, beams);
    QFETCH(int, fromBeam);
    QFETCH(int, toBeam);
    QFETCH(QString, edited);
    std::unique_ptr<CSonarFrame> frame(WalledFrame(beams));
    SonarVideoParam state = State();
    state.bEditWallContourEnabled = true;
    auto view = NewView(state, frame.get());

    Drag(view.get(), Qt::LeftButton,
         {PointAt(fromBeam + 0.5, beams, 150.5, 500), PointAt(toBeam + 0.5, beams, 120.5, 500)});
    const QVector<int> &contour = view->GetSonarFrame()->m_wallContourParam.vecWallContour;
    QCOMPARE(BeamsAt(contour, 120), edited);
    QCOMPARE(contour.count(120) + contour.count(300), beams);
    // The shown frame is untouched until the player takes the edit back.
    QCOMPARE(frame->m_wallContourParam.vecWallContour.count(300), beams);
}

void TestVideoView::strokeStartsWhereDragMeetsSample()
{
    std::unique_ptr<CSonarFrame> frame(WalledFrame(128));
    SonarVideoParam state = State();
    state.bEditWallContourEnabled = true;
    auto view = NewView(state, frame.get());
    Drag(view.get(), Qt::LeftButton, {PointAt(10.5, 128, 200.5, 500), PointAt(20.5, 128, 200.5, 500)});

    // A new stroke pressed on the axis band below the middle, where no
    // sample is picked, and dragged out: it must not reach back to beam 20,
    // where the last stroke ended.
    Drag(view.get(), Qt::LeftButton,
         {kMiddle + QPointF(0, 250), PointAt(40.5, 128, 150.5, 500), PointAt(45.5, 128, 150.5, 500)});
    const QVector<int> &contour = view->GetSonarFrame()->m_wallContourParam.vecWallContour;
    QCOMPARE(BeamsAt(contour, 200), QStringLiteral("10-20"));
    QCOMPARE(BeamsAt(contour, 150), QStringLiteral("40-45"));
    QCOMPARE(contour.count(300), 128 - 11 - 6);
}

void TestVideoView::customCentreByRightButton()
{
    std::unique_ptr<CSonarFrame> frame(WalledFrame(128));
    // The bore the wall at 300 samples (2 mm each) makes: the sediment is
    // measured inside it, on a flat floor 200 samples below the head, which
    // each custom centre sees at its own depth.
    frame->nPipeDiameter = 1200;
    QVector<int> &walls = frame->m_wallContourParam.vecWallContour;
    for (int b = 0; b < walls.size(); ++b) {
        const double fromDown = std::min(b, walls.size() - b) * 2.0 * M_PI / walls.size();
        if (fromDown <= 45.0 * M_PI / 180.0)
            walls[b] = int(std::lround(200.0 / std::cos(fromDown)));
    }
    SonarVideoParam state = State();
    state.bEditWallContourEnabled = true;
    state.bAutoSetCenter = false;
    auto view = NewView(state, frame.get());
    const WallContourParam &wall = view->GetSonarFrame()->m_wallContourParam;
    // The sediment measured against a custom centre, as the frame measures it.
    auto mudFor = [&frame](const QPoint &centre) {
        CSonarFrame reference;
        reference.Copy(frame.get());
        reference.m_wallContourParam.ptCenterCustom = centre;
        reference.CalcWallMud(false, true);
        const WallContourParam &w = reference.m_wallContourParam;
        return QVector<int>{w.nMudIndex, w.nMudWidth, w.nMudDepth};
    };
    auto mudOf = [&wall]() { return QVector<int>{wall.nMudIndex, wall.nMudWidth, wall.nMudDepth}; };

    Drag(view.get(), Qt::RightButton, {PointAt(30.5, 128, 100.5, 500)});
    QCOMPARE(wall.ptCenterCustom, QPoint(30, 100));
    QCOMPARE(mudOf(), mudFor(QPoint(30, 100)));
    QVERIFY(wall.bMudFigure);

    // On the axis band the press picks nothing: the centre stays.
    Drag(view.get(), Qt::RightButton, {kMiddle + QPointF(2, 100)});
    QCOMPARE(wall.ptCenterCustom, QPoint(30, 100));

    Drag(view.get(), Qt::RightButton, {PointAt(30.5, 128, 100.5, 500), PointAt(60.5, 128, 80.5, 500)});
    QCOMPARE(wall.ptCenterCustom, QPoint(60, 80));
    QCOMPARE(mudOf(), mudFor(QPoint(60, 80)));
    QVERIFY(mudFor(QPoint(60, 80)) != mudFor(QPoint(30, 100)));

    // With the fitted centre in use the right button sets nothing.
    state.bAutoSetCenter = true;
    view->UpdateSonarVideoParam(state, false);
    Drag(view.get(), Qt::RightButton, {PointAt(10.5, 128, 10.5, 500)});
    QCOMPARE(wall.ptCenterCustom, QPoint(60, 80));
}

void TestVideoView::imageColours_data()
{
    QTest::addColumn<bool>("ownColourMap");
    QTest::addColumn<int>("blindMm");
    QTest::addColumn<int>("adjustMm");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<double>("radius");
    QTest::addColumn<QRgb>("expected");
    const double k = kRadius / 500.0;
    // Palette 2 of the view's own map gives amplitude v as (v, 0, 0).
    QTest::newRow("inner band") << true << 80 << 0 << false << 150 * k << qRgb(100, 0, 0);
    QTest::newRow("middle band") << true << 80 << 0 << false << 300 * k << qRgb(200, 0, 0);
    QTest::newRow("above 255 drawn as 255") << true << 80 << 0 << false << 450 * k << qRgb(255, 0, 0);
    QTest::newRow("no colour map: white") << false << 80 << 0 << false << 300 * k
                                          << qRgb(255, 255, 255);
    // The blind radius is the display state's: 400 mm is 158 px here.
    QTest::newRow("inside the blind radius") << true << 400 << 0 << false << 120.0 << kDisc;
    QTest::newRow("just outside the blind radius") << true << 400 << 0 << false << 162.0
                                                   << qRgb(200, 0, 0);
    QTest::newRow("editing: black inner disc") << true << 80 << 0 << true << 25.0 << qRgb(0, 0, 0);
    QTest::newRow("not editing: blind zone") << true << 80 << 0 << false << 25.0 << kDisc;
    // 200 mm of adjust length (79 px) reaches further than the blind 80 mm.
    QTest::newRow("editing: disc out to the adjust length") << true << 80 << 200 << true << 70.0
                                                            << qRgb(0, 0, 0);
    QTest::newRow("not editing: nothing drawn before sample 0") << true << 80 << 200 << false << 70.0
                                                                << kDisc;
}

void TestVideoView::imageColours()
{
    QFETCH(bool, ownColourMap);
    QFETCH(int, blindMm);
    QFETCH(int, adjustMm);
    QFETCH(bool, editing);
    QFETCH(double, radius);
    QFETCH(QRgb, expected);
    std::unique_ptr<CSonarFrame> frame(BandFrame(360));
    frame->nAdjustScanLen = adjustMm;
    // The frame's own blind radius would leave no gap: the state's counts.
    frame->nClearWallContourD = 0;
    SonarVideoParam state = State();
    state.nClearWallContourD = blindMm;
    state.bShowWallContour = true;
    state.bEditWallContourEnabled = editing;
    ColorMapParam map;
    map.nImagePalette = 2;
    map.CalcColorMap();
    auto view = NewView(state, frame.get());
    if (ownColourMap)
        view->InitColorMapParam(&map);

    const QImage shot = Shot(*view);
    for (double degrees : {30.0, 160.0, 300.0}) {
        const QPoint at = PolarPixel(kImageOrigin, degrees, radius + 0.5);
        QVERIFY2(shot.pixel(at) == expected, qPrintable(QStringLiteral("%1 deg: %2, expected %3")
                                                            .arg(degrees)
                                                            .arg(Describe(shot.pixel(at)))
                                                            .arg(Describe(expected))));
    }
}

void TestVideoView::partialFrameUpdate_data()
{
    QTest::addColumn<bool>("correct");
    QTest::addColumn<double>("litDegrees");
    QTest::addColumn<double>("darkDegrees");
    // Beams 0 … 89 of 360 are lit: straight down clockwise to the left.
    // The new roll of 90 degrees turns them up to the right side only when
    // the image is corrected.
    QTest::newRow("corrected: turns") << true << 45.0 << 135.0;
    QTest::newRow("not corrected: stays") << false << 135.0 << 45.0;
}

void TestVideoView::partialFrameUpdate()
{
    QFETCH(bool, correct);
    QFETCH(double, litDegrees);
    QFETCH(double, darkDegrees);
    std::unique_ptr<CSonarFrame> frame(BandFrame(360, [](int i) { return i < 90; }));
    frame->CalcWallContour();
    SonarVideoParam state = State();
    state.bCorrectImageFromCorner = correct;
    state.bEditWallContourEnabled = true;
    auto view = NewView(state, frame.get());
    ColorMapParam map;
    view->InitColorMapParam(&map);
    Drag(view.get(), Qt::LeftButton, {PointAt(200.5, 360, 123.5, 500)});
    QCOMPARE(view->GetSonarFrame()->m_wallContourParam.vecWallContour.at(200), 123);

    CSonarFrame turned;
    turned.fProbeCorner = 90.0f;
    turned.fProbeDip = 12.0f;
    turned.fDistance = 7.0f;
    view->UpdateSonarVideoFrame(&turned, false);
    const CSonarFrame *copy = view->GetSonarFrame();
    QCOMPARE(copy->WaveBeamCount(), 360);
    QCOMPARE(copy->m_wallContourParam.vecWallContour.at(200), 123);
    QCOMPARE(copy->fProbeCorner, 90.0f);
    QCOMPARE(copy->fProbeDip, 12.0f);
    QCOMPARE(copy->fDistance, 7.0f);

    const QImage shot = Shot(*view);
    const QRgb lit = map.ColorFromIndex(100).rgba();
    const QRgb dark = map.ColorFromIndex(0).rgba();
    QCOMPARE(shot.pixel(PolarPixel(kImageOrigin, litDegrees, 150.0)), lit);
    QCOMPARE(shot.pixel(PolarPixel(kImageOrigin, darkDegrees, 150.0)), dark);

    // A full update takes the frame as it is: the unsaved edit is gone.
    view->UpdateSonarVideoFrame(frame.get(), true);
    QVERIFY(view->GetSonarFrame()->m_wallContourParam.vecWallContour.at(200) != 123);
}

void TestVideoView::dipShownSigned()
{
    QCOMPARE(CSonarFramePainter::DipText(190.0f, true), QStringLiteral("-170.0"));
    QCOMPARE(CSonarFramePainter::DipText(5.0f, true), QStringLiteral("+5.0"));
    QCOMPARE(CSonarFramePainter::DipText(190.0f), QStringLiteral("190.0"));

    // What the dip box shows, and the distance box beside it: the same
    // pixels for the same text.
    auto boxes = [](float dip, float stateDistance, float frameDistance) {
        CSonarFrame frame;
        frame.fProbeDip = dip;
        frame.fDistance = frameDistance;
        SonarVideoParam state = State();
        state.bShowProbeStateInfo = true;
        state.fDistance = stateDistance;
        auto view = NewView(state, &frame);
        const QImage shot = Shot(*view);
        const QRect dipBox = view->DipInfoRect();
        const int s = dipBox.width();
        const QRect value(dipBox.left() - s, dipBox.top(), s, s);
        const QRect distance(kSide - 1 - static_cast<int>(kRadius), 0, static_cast<int>(kRadius), s);
        return qMakePair(shot.copy(value), shot.copy(distance));
    };
    const auto shown = boxes(190.0f, 12.5f, 3.0f);
    QVERIFY(CountPixels(shown.first, shown.first.rect(), IsWhitish) > 20);
    QCOMPARE(boxes(-170.0f, 12.5f, 3.0f).first, shown.first);
    QVERIFY(boxes(170.0f, 12.5f, 3.0f).first != shown.first);
    // The distance is the display state's, not the frame's.
    QVERIFY(CountPixels(shown.second, shown.second.rect(), IsWhitish) > 20);
    QCOMPARE(boxes(190.0f, 12.5f, 99.0f).second, shown.second);
    QVERIFY(boxes(190.0f, 13.5f, 3.0f).second != shown.second);
}

void TestVideoView::ringLabelFromState_data()
{
    QTest::addColumn<int>("scanRadius");
    QTest::addColumn<double>("ringRadius");
    QTest::addColumn<QString>("label");
    // The label is the ring's diameter: radius × nScanRadius ÷ R.
    QTest::newRow("first ring: R / 2") << 2000 << 0.0 << "1000mm";
    QTest::newRow("100 px at 2000 mm") << 2000 << 100.0 << "506mm";
    QTest::newRow("100 px at 440 mm") << 440 << 100.0 << "111mm";
}

void TestVideoView::ringLabelFromState()
{
    QFETCH(int, scanRadius);
    QFETCH(double, ringRadius);
    QFETCH(QString, label);
    CSonarFrame empty;
    empty.nScanRadius = 1100;  // the frame's range is not the one shown
    SonarVideoParam state = State();
    state.nScanRadius = scanRadius;
    // Inside a parent the view starts small, so the first paint puts the
    // ring in the middle at R / 2.
    QWidget parent;
    auto childView = [&parent, &empty](const SonarVideoParam &state) {
        auto *view = new CSonarVideoView(&parent);
        view->UpdateSonarVideoParam(state, false);
        view->UpdateSonarVideoFrame(&empty, true);
        view->resize(kSide, kSide);
        view->grab();
        return view;
    };
    const QImage blank = Shot(*childView(state));
    state.bShowMeasureRing = true;
    CSonarVideoView *view = childView(state);
    if (ringRadius > 0)
        Drag(view, Qt::RightButton, {kMiddle, kMiddle + QPointF(ringRadius, 0)});
    const QImage shot = Shot(*view);

    QImage expected = blank;
    QPainter painter(&expected);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Qt::white, 1));
    painter.setFont(QFont(QStringLiteral("黑体"), 10));
    painter.drawText(kMiddle, label);
    painter.end();
    const QRect area(399, 370, 90, 34);
    QCOMPARE(shot.copy(area), expected.copy(area));
}

void TestVideoView::rulerAndRingByMouse()
{
    QWidget parent;
    // Built inside a parent, the view starts 100 x 30: its ring is too
    // small to use, and the first paint puts it in the middle at R / 2.
    auto *view = new CSonarVideoView(&parent);
    QVERIFY(view->RingRadius() < 10.0f);
    SonarVideoParam state = State();
    state.bShowMeasureRing = true;
    state.bShowMeasureRuler = true;
    view->UpdateSonarVideoParam(state, false);
    view->resize(kSide, kSide);
    view->grab();
    QCOMPARE(view->RingCenter(), kMiddle);
    QCOMPARE(view->RingRadius(), kRadius / 2);

    // The ruler answers first. A right press at the corner makes its start
    // null: the next paint puts both ends in the middle.
    Drag(view, Qt::RightButton, {QPointF(0, 0)});
    view->grab();
    QCOMPARE(view->RulerStart(), kMiddle);
    QCOMPARE(view->RulerEnd(), kMiddle);
    Drag(view, Qt::LeftButton, {QPointF(100, 200), QPointF(120, 210)});
    QCOMPARE(view->RulerEnd(), QPointF(120, 210));
    // With both buttons held the left one wins.
    Mouse(view, QEvent::MouseButtonPress, Qt::LeftButton, QPointF(300, 300), Qt::LeftButton);
    Mouse(view, QEvent::MouseButtonPress, Qt::RightButton, QPointF(310, 300),
          Qt::LeftButton | Qt::RightButton);
    Mouse(view, QEvent::MouseMove, Qt::NoButton, QPointF(320, 330), Qt::LeftButton | Qt::RightButton);
    Mouse(view, QEvent::MouseButtonRelease, Qt::LeftButton, QPointF(320, 330), Qt::NoButton);
    QCOMPARE(view->RulerEnd(), QPointF(320, 330));
    QCOMPARE(view->RulerStart(), kMiddle);

    // Contour editing comes before both tools.
    state.bEditWallContourEnabled = true;
    view->UpdateSonarVideoParam(state, false);
    Drag(view, Qt::LeftButton, {QPointF(500, 500)});
    QCOMPARE(view->RulerEnd(), QPointF(320, 330));

    // The ring, with the ruler off: a left press takes the pointer to the
    // ring's centre, the drag moves the centre.
    state.bEditWallContourEnabled = false;
    state.bShowMeasureRuler = false;
    view->UpdateSonarVideoParam(state, false);
    Mouse(view, QEvent::MouseButtonPress, Qt::LeftButton, QPointF(50, 60), Qt::LeftButton);
    QCOMPARE(QCursor::pos(), view->mapToGlobal(QPoint(399, 399)));
    QCOMPARE(view->cursor().shape(), Qt::SizeAllCursor);
    Mouse(view, QEvent::MouseMove, Qt::NoButton, QPointF(300, 350), Qt::LeftButton);
    Mouse(view, QEvent::MouseButtonRelease, Qt::LeftButton, QPointF(300, 350), Qt::NoButton);
    QCOMPARE(view->RingCenter(), QPointF(300, 350));
    QCOMPARE(view->cursor().shape(), Qt::ArrowCursor);

    // A right press takes the pointer to the top of the ring; a drag nearer
    // the centre than 20 px keeps the radius.
    Mouse(view, QEvent::MouseButtonPress, Qt::RightButton, QPointF(10, 10), Qt::RightButton);
    QCOMPARE(QCursor::pos(), view->mapToGlobal(QPoint(300, static_cast<int>(350 - kRadius / 2))));
    QCOMPARE(view->cursor().shape(), Qt::SizeBDiagCursor);
    Mouse(view, QEvent::MouseMove, Qt::NoButton, QPointF(315, 350), Qt::RightButton);
    QCOMPARE(view->RingRadius(), kRadius / 2);
    Mouse(view, QEvent::MouseMove, Qt::NoButton, QPointF(300, 500), Qt::RightButton);
    Mouse(view, QEvent::MouseButtonRelease, Qt::RightButton, QPointF(300, 500), Qt::NoButton);
    QCOMPARE(view->RingRadius(), 150.0f);

    // After a resize R follows; the tools keep their pixels.
    view->resize(400, 400);
    view->grab();
    QCOMPARE(view->ImageRadius(), 195.0f);
    QCOMPARE(view->RingCenter(), QPointF(300, 350));
    QCOMPARE(view->RingRadius(), 150.0f);
    QCOMPARE(view->RulerEnd(), QPointF(320, 330));
}

void TestVideoView::blinkRepaintsOnlyAlarmBoxes()
{
    CSonarFrame frame;
    frame.fProbeDip = 40.0f;     // beyond the 30 degree alarm
    frame.fProbeCorner = 350.0f;  // 10 degrees the other way: no alarm
    SonarVideoParam state = State();
    state.bShowProbeStateInfo = true;
    state.nAlarmAngle = 30;
    CSonarVideoView view;
    view.resize(kSide, kSide);
    view.UpdateSonarVideoParam(state, false);
    view.UpdateSonarVideoFrame(&frame, true);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QApplication::processEvents();
    const QRect roll = view.CornerInfoRect();
    const QRect dip = view.DipInfoRect();
    QVERIFY(!roll.isEmpty() && !dip.isEmpty());

    struct PaintWatch : QObject
    {
        QRegion painted;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                painted += static_cast<QPaintEvent *>(event)->region();
            return false;
        }
    } watch;
    view.installEventFilter(&watch);

    bool previous = view.AlarmBlink();
    for (int tick = 0; tick < 4; ++tick) {
        watch.painted = QRegion();
        view.UpdateProbeStateInfo();
        QTRY_VERIFY(!watch.painted.isEmpty());
        QCOMPARE(watch.painted, QRegion(roll).united(dip));
        const bool blink = view.AlarmBlink();
        if (tick > 0)
            QCOMPARE(blink, !previous);
        previous = blink;

        // What the screen shows after the partial repaint.
        const QImage screen = view.screen()->grabWindow(view.winId()).toImage();
        QCOMPARE(CountPixels(screen, dip, IsRed) > 10, blink);
        QVERIFY(CountPixels(screen, dip, IsWhitish) > 10 || blink);
        QCOMPARE(CountPixels(screen, roll, IsRed), 0);
        QVERIFY(CountPixels(screen, roll, IsWhitish) > 10);
    }

    // Switched off, the boxes neither blink nor repaint.
    state.bShowProbeStateInfo = false;
    watch.painted = QRegion();
    view.UpdateSonarVideoParam(state, true);
    QTRY_VERIFY(!watch.painted.isEmpty());
    watch.painted = QRegion();
    const bool before = view.AlarmBlink();
    view.UpdateProbeStateInfo();
    QApplication::processEvents();
    QVERIFY(watch.painted.isEmpty());
    QCOMPARE(view.AlarmBlink(), before);
}

void TestVideoView::partialRepaintShowsWholePicture_data()
{
    QTest::addColumn<bool>("paintedBefore");
    QTest::addColumn<bool>("correct");
    QTest::addColumn<QRegion>("part");
    // the two compass boxes and a strip across the image
    const QRegion boxesAndStrip = QRegion(0, kSide - 90, 90, 90) + QRegion(kSide - 90, kSide - 90, 90, 90)
                                  + QRegion(100, 180, 300, 40);
    // After a whole repaint the layers stand; a view's very first repaint
    // may be a partial one, drawn for the part alone.
    QTest::newRow("after a whole repaint") << true << true << boxesAndStrip;
    QTest::newRow("first repaint, roll corrected") << false << true << boxesAndStrip;
    QTest::newRow("first repaint, roll not corrected") << false << false << boxesAndStrip;
    // A part whose left edge cuts through the disc: strokes start left of
    // what is drawn.
    QTest::newRow("first repaint, a part inside the disc") << false << true << QRegion(200, 200, 100, 100);
}

// A partial repaint (the alarm boxes blinking, a window uncovering part of
// the view) must show in its part what a whole repaint shows there.
void TestVideoView::partialRepaintShowsWholePicture()
{
    QFETCH(bool, paintedBefore);
    QFETCH(bool, correct);
    QFETCH(QRegion, part);
    std::unique_ptr<CSonarFrame> frame(BandFrame(400));
    SyntheticFrame::Speckle(*frame, 99, 300);
    frame->CalcWallContour();
    frame->fProbeCorner = 23.71f;
    SonarVideoParam state = State();
    state.bCorrectImageFromCorner = correct;
    state.bShowGridScal = true;
    ColorMapParam map;
    const auto newView = [&] {
        auto view = std::make_unique<CSonarVideoView>();
        view->resize(kSide, kSide);
        view->InitColorMapParam(&map);
        view->UpdateSonarVideoParam(state, false);
        view->UpdateSonarVideoFrame(frame.get(), true);
        return view;
    };
    const QImage whole = Shot(*newView());
    auto view = newView();
    if (paintedBefore)
        view->grab();
    QImage partial(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    partial.fill(Qt::transparent);
    // rendering starts at the region's top left corner
    view->render(&partial, part.boundingRect().topLeft(), part);
    const QImage wholeConverted = whole.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Drawn for the part alone, the strokes' corners lie at other
    // coordinates, whose last bits may round onto another 64th of a pixel:
    // a level here and there.
    const int allowed = paintedBefore ? 0 : 2;
    const Difference d = Compare(partial, wholeConverted, part);
    QVERIFY2(d.largest <= allowed, qPrintable(DifferenceText(d, partial, wholeConverted)));
}

// Too little memory for the polar image of a large recording: the paint
// goes on without it (the disc shows where the picture would be, the grid
// over it), and the operator is told once the paint is over, once for each
// recording. The frame stays in the view and is drawn whole once there is
// memory again.
void TestVideoView::paintingOutOfMemory()
{
    std::unique_ptr<CSonarFrame> frame(BandFrame(400));
    SonarVideoParam state = State();
    state.strSNRFilePath = QStringLiteral("/surveys/large.snr");
    state.bShowGridScal = true;
    ColorMapParam map;
    map.nImagePalette = 2;
    map.CalcColorMap();
    auto view = NewView(state, frame.get());
    view->InitColorMapParam(&map);
    const QImage drawn = Shot(*view);
    ModalAnswerer answerer;
    const QString told = "info:" + QString::fromUtf8("记录文件太大，剩余内存不足以显示声纳图像");

    // The strokes of the polar image take some megabytes in one piece.
    const auto paintWithoutMemory = [&view] {
        FailingAllocation::FailFrom(std::size_t(1) << 20);
        const QImage shot = Shot(*view);
        FailingAllocation::Stop();
        return shot;
    };
    const QImage starved = paintWithoutMemory();
    if (FailingAllocation::Failed() == 0)
        QSKIP("this processor draws the polar image without the stroke buffer");
    QVERIFY2(!QApplication::activeModalWidget(), "told from inside the paint");
    const double k = kRadius / 500.0;
    for (double degrees : {30.0, 160.0, 300.0}) {
        const QPoint at = PolarPixel(kImageOrigin, degrees, 300 * k + 0.5);
        QCOMPARE(drawn.pixel(at), qRgb(200, 0, 0));
        QCOMPARE(starved.pixel(at), kDisc);
    }
    // Everything else as for a frame without beams, drawn straight onto
    // the widget rather than through a picture: a level here and there.
    CSonarFrame noBeams;
    const QImage empty = Shot(*NewView(state, &noBeams));
    const Difference beside = Compare(starved, empty);
    QVERIFY2(beside.largest <= 2, qPrintable(DifferenceText(beside, starved, empty)));
    QTRY_COMPARE(answerer.Seen(), QStringList{told});

    // Short of memory again for the same recording: not told again.
    paintWithoutMemory();
    QTest::qWait(200);
    QCOMPARE(answerer.Seen(), QStringList{told});

    // With memory the frame still held is drawn as before.
    const Difference again = Compare(Shot(*view), drawn);
    QCOMPARE(again.largest, 0);

    // Another recording is told of again.
    state.strSNRFilePath = QStringLiteral("/surveys/other.snr");
    view->UpdateSonarVideoParam(state, false);
    paintWithoutMemory();
    QTRY_COMPARE(answerer.Seen(), (QStringList{told, told}));
}

int main(int argc, char **argv)
{
    // Text sizes in points must come out the same on every machine.
    qputenv("QT_FONT_DPI", "96");
    QApplication app(argc, argv);
    TestVideoView test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_videoview.moc"
