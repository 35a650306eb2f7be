/*
 * Checks the wall plan by filling the global document's frame list with hand-built or synthetic
 * frames, painting a WallPlanView or a whole WallPlanDlg, grabbing it as an image and comparing
 * pixels with the eleven-stop colour scale, the grey background and the light current-frame bar.
 * The helpers in the anonymous namespace turn distances into rows and columns into pixels, so each
 * expected pixel can be worked out from the same geometry the view uses. Every row shares the one
 * document, and cleanup() empties its list and resets the frame index after each row, so every
 * case starts from no frames. Other tests check the axis strips' ranges and ticks, the snapshot's
 * band building over missing frames, PNG export and appending from a second thread while the GUI
 * repaints.
 */
#include "CSonarModelDoc.h"
#include "FakePackets.h"
#include "TurnFeeder.h"
#include "SyntheticFrame.h"
#include "WallPlanDlg.h"
#include "WallPlanSnapshot.h"
#include "WallPlanView.h"

#include <QtTest>

#include <QLabel>
#include <QTemporaryDir>
#include <qcustomplot.h>

#include <atomic>
#include <thread>

namespace {
// Background the plan leaves outside every band and in the right-hand margin.
const QRgb kGrey = qRgb(50, 50, 50);
// The rows of wallValueColours expect value v to take stop v * 10 / 255, truncated toward zero:
// 153 gives 6.0, so stop 6, while 152 gives 5.96, so stop 5; 255 gives stop 10.
const QRgb kStop[] = {qRgb(0, 0, 72),     qRgb(0, 74, 148),   qRgb(0, 110, 220), qRgb(0, 148, 214),
                      qRgb(0, 184, 142),  qRgb(0, 222, 72),   qRgb(0, 252, 72),  qRgb(74, 178, 155),
                      qRgb(148, 102, 204), qRgb(185, 66, 132), qRgb(255, 0, 0)};
// Colour expected for wall values off the scale: 256 and above, and -26 and below.
const QRgb kBlack = qRgb(0, 0, 0);

// The view's plot rectangle: 10 px down from the top, 10 px short of the
// right edge, 1 px short of the bottom.
QRect PlotOf(const QSize &view)
{
    // A 250 x 411 view gives the plot (0, 10, 240, 400): 240 px wide and 400 px high, starting on
    // row 10.
    return QRect(0, 10, view.width() - 10, view.height() - 11);
}

// Linear map from distance to a fractional row: with plot top 10, height 400 and range 0 .. 1 m,
// 0.5 m lands on 10 + 200 = 210.
double RowOf(const QRect &plot, float min, float max, float d)
{
    return plot.top() + plot.height() * (d - min) / (max - min);
}

// Middle pixel of column c of 120.
int ColumnCentre(const QRect &plot, int c)
{
    // Integer division spreads the remainder over the columns: a 301 px plot gives column 0 the
    // pixels 0 .. 1 and column 1 the pixels 2 .. 4, so widths are 2 or 3 px.
    const int left = plot.left() + plot.width() * c / 120;
    const int right = plot.left() + plot.width() * (c + 1) / 120;
    return (left + right) / 2;
}

// A frame whose wall echo at beam b is values[b]: one sample per beam, the
// contour pointing at it.
CSonarFrame *FlatFrame(float distance, const QVector<qint16> &values)
{
    // Returned raw; the caller hands it to the document's list through Insert or keeps it in its
    // own owner.
    auto *frame = new CSonarFrame();
    frame->fDistance = distance;
    for (qint16 v : values)
        frame->InsertWaveBeam(new CSonarWaveBeam(1, &v));
    // Contour index 0 for every beam points the wall echo at that single sample.
    frame->m_wallContourParam.vecWallContour = QVector<int>(values.size(), 0);
    return frame;
}

void Insert(CSonarFrame *frame)
{
    // The list is only changed with the video lock held, so the same helper works while a link
    // thread is also writing.
    auto lock = g_SonarDoc.LockSonarVideo();
    g_SonarDoc.m_SonarVideo.InsertFrame(frame, false);
}

// Every pixel the plan paints is opaque, so pixel() reads plain RGB in
// whichever 32-bit format the grab gives. (Converting would hand large
// pictures to Qt's thread pool, whose hand-over ThreadSanitizer cannot see.)
QImage Picture(QWidget &widget)
{
    // grab() renders the widget even if it has never been shown.
    return widget.grab().toImage();
}

// A plan 0 .. 1 m high over a 400 px plot with one band of the given wall
// values from 0.2 m to 0.8 m (the bar on the frame closing it): the row of
// pixels through the band's middle.
struct BandRow
{
    QRect plot;
    QVector<QRgb> pixels;  // whole widget width
};

BandRow PaintBand(const QVector<qint16> &beams, int width)
{
    // The first frame opens the band at 0.2 m; the second, with a silent beam, closes it at 0.8 m.
    Insert(FlatFrame(0.2f, beams));
    Insert(FlatFrame(0.8f, {0}));
    // The bar goes on the frame at 0.8 m, away from the sampled row through 0.5 m.
    g_SonarDoc.m_VideoParam.nCurFrameIndex = 1;
    WallPlanView view;
    // Height 411 makes the plot exactly 400 px high; width is left to the caller so column widths
    // can vary.
    view.resize(width, 411);
    view.SetYRange(0.0f, 1.0f);
    const QImage image = Picture(view);
    BandRow band;
    band.plot = PlotOf(view.size());
    // For the 0 .. 1 m range this is row 10 + 400 * 0.5 = 210.
    const int row = int(RowOf(band.plot, 0.0f, 1.0f, 0.5f));
    for (int x = 0; x < image.width(); ++x)
        band.pixels << image.pixel(x, row);
    return band;
}

// Rows whose pixel at x is the light current-frame bar: no colour of the
// scale, nor the background, has all three channels this bright.
QVector<int> BarRows(const QImage &image, int x)
{
    QVector<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        const QColor c = image.pixelColor(x, y);
        // The threshold of 200 on all three channels separates the bar from every stop and the
        // grey.
        if (c.red() >= 200 && c.green() >= 200 && c.blue() >= 200)
            rows << y;
    }
    return rows;
}

QVector<int> Rows(int from, int count)
{
    // Consecutive rows from `from`: Rows(210, 4) is 210, 211, 212, 213.
    QVector<int> rows;
    for (int i = 0; i < count; ++i)
        rows << from + i;
    return rows;
}

QString Hex(QRgb rgb)
{
    // "#rrggbb" text, so a failed QCOMPARE prints readable colours rather than raw integers.
    return QColor(rgb).name();
}
} // namespace

// Lets QVector<qint16> be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(QVector<qint16>)

class TestWallPlan : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();

    void rangeFollowsFrameList_data();
    void rangeFollowsFrameList();
    void wallValueColours_data();
    void wallValueColours();
    void columnsShowBeams_data();
    void columnsShowBeams();
    void columnsTileThePlot_data();
    void columnsTileThePlot();
    void bandsAndBar_data();
    void bandsAndBar();
    void missingFramesAreSkipped_data();
    void missingFramesAreSkipped();
    void distanceStripTicks_data();
    void distanceStripTicks();
    void clockStripUnderColumns();
    void syntheticRecording_data();
    void syntheticRecording();
    void savePng_data();
    void savePng();
    void alternativeGraphSetUp();

    void appendWhileRepainting();
};

// Runs after every row of every test, so the next one starts with an empty list on frame 0.
void TestWallPlan::cleanup()
{
    {
        // The list is released under the same lock Insert uses.
        auto lock = g_SonarDoc.LockSonarVideo();
        g_SonarDoc.m_SonarVideo.Release();
    }
    g_SonarDoc.m_VideoParam.nCurFrameIndex = 0;
    g_SonarDoc.m_VideoParam.nCurVideoState = 0;
    g_SonarDoc.m_VideoParam.nCurSampleState = 0;
    // Called after the index and states are back to 0, so it sees the reset values.
    g_SonarDoc.PublishAssemblyInput();
}

void TestWallPlan::rangeFollowsFrameList_data()
{
    QTest::addColumn<QVector<float>>("distances");
    QTest::addColumn<float>("top");
    QTest::addColumn<float>("bottom");
    // Expected range: the top is 0 unless a frame lies above it, and the bottom stays 80 unless a
    // frame lies deeper, when it widens (80.5 gives 84, 95.99 gives 99, 120.2 gives 124); exactly
    // 80.0 does not widen.
    QTest::newRow("empty list") << QVector<float>{} << 0.0f << 80.0f;
    QTest::newRow("short run") << QVector<float>{1.0f, 35.0f} << 0.0f << 80.0f;
    QTest::newRow("80.0 keeps 80") << QVector<float>{10.0f, 80.0f} << 0.0f << 80.0f;
    QTest::newRow("80.5 gives 84") << QVector<float>{80.5f} << 0.0f << 84.0f;
    QTest::newRow("95.99 gives 99") << QVector<float>{95.99f} << 0.0f << 99.0f;
    QTest::newRow("-2.5 at the top") << QVector<float>{-2.5f, 10.0f} << -2.5f << 80.0f;
    QTest::newRow("both ends widened") << QVector<float>{-3.0f, 120.2f} << -3.0f << 124.0f;
}

void TestWallPlan::rangeFollowsFrameList()
{
    QFETCH(QVector<float>, distances);
    QFETCH(float, top);
    QFETCH(float, bottom);
    // One single-beam frame per distance; only distances matter to the range.
    for (float d : distances)
        Insert(FlatFrame(d, {100}));

    WallPlanDlg dlg;
    dlg.resize(380, 900);
    dlg.UpdateGraph();
    auto *strip = dlg.findChild<QCustomPlot *>("YAxisView");
    auto *view = dlg.findChild<WallPlanView *>("widget_2");
    QVERIFY(strip && view);
    const QImage shown = Picture(dlg);  // lays out and paints both

    // float() on both sides, as the expected values are floats and the axis holds doubles.
    QCOMPARE(float(strip->yAxis->range().lower), top);
    QCOMPARE(float(strip->yAxis->range().upper), bottom);
    QVERIFY(strip->yAxis->rangeReversed());
    // The strip's scale and the view's bands run from the same top row.
    const QRect plot = PlotOf(view->size());
    // The view maps the range's ends exactly onto the plot's first row and its bottom edge.
    QCOMPARE(view->DistanceToPos(top), double(plot.top()));
    QCOMPARE(view->DistanceToPos(bottom), double(plot.top() + plot.height()));
    // The strip is a separate QCustomPlot, so its pixels are only required to agree within 1 px.
    QVERIFY(qAbs(strip->yAxis->coordToPixel(top) - plot.top()) <= 1.0);
    QVERIFY(qAbs(strip->yAxis->coordToPixel(bottom) - (plot.top() + plot.height())) <= 1.0);
    QVERIFY(!shown.isNull());
}

void TestWallPlan::wallValueColours_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QRgb>("colour");
    QTest::newRow("0") << 0 << kStop[0];
    QTest::newRow("25") << 25 << kStop[0];
    QTest::newRow("26") << 26 << kStop[1];
    QTest::newRow("51") << 51 << kStop[2];
    QTest::newRow("128") << 128 << kStop[5];
    QTest::newRow("152") << 152 << kStop[5];
    QTest::newRow("153") << 153 << kStop[6];
    QTest::newRow("203") << 203 << kStop[7];
    QTest::newRow("204") << 204 << kStop[8];
    QTest::newRow("254") << 254 << kStop[9];
    QTest::newRow("255") << 255 << kStop[10];
    QTest::newRow("256 is off the scale") << 256 << kBlack;
    QTest::newRow("280 is off the scale") << 280 << kBlack;
    QTest::newRow("32767 is off the scale") << 32767 << kBlack;
    QTest::newRow("-25 truncates to 0") << -25 << kStop[0];
    QTest::newRow("-26 is off the scale") << -26 << kBlack;
}

void TestWallPlan::wallValueColours()
{
    QFETCH(int, value);
    QFETCH(QRgb, colour);
    // 36 equal beams, so every column should show the same stop; columns 0, 59 and 119 check both
    // ends and the middle.
    const BandRow band = PaintBand(QVector<qint16>(36, qint16(value)), 250);
    for (int c : {0, 59, 119})
        QCOMPARE(Hex(band.pixels.at(ColumnCentre(band.plot, c))), Hex(colour));
}

void TestWallPlan::columnsShowBeams_data()
{
    QTest::addColumn<QVector<qint16>>("beams");
    QTest::addColumn<QVector<QRgb>>("columns");

    // Only beams 3c are loud: every column shows red when it shows them.
    QVector<qint16> every3rd(360, 0);
    // Column c shows beam c * 360 / 120 = 3c, so every column lands on a loud beam.
    for (int b = 0; b < 360; b += 3)
        every3rd[b] = 255;
    QTest::newRow("360 entries: column c shows beam 3c") << every3rd << QVector<QRgb>(120, kStop[10]);

    // Column c shows beam c * 100 / 120: columns 0 and 1 give beam 0, column 2 gives 200 / 120 =
    // beam 1 (value 128, stop 5), and column 119 gives 11900 / 120 = beam 99.
    QVector<qint16> hundred(100, 0);
    hundred[0] = 255;
    hundred[1] = 128;
    hundred[99] = 255;
    QVector<QRgb> spread(120, kStop[0]);
    spread[0] = spread[1] = spread[119] = kStop[10];
    spread[2] = kStop[5];
    QTest::newRow("100 entries: columns 0 and 1 show beam 0, 119 beam 99") << hundred << spread;

    // Beam 399 is never shown, as column 119 takes 47600 / 120 = beam 396 and no column reaches
    // further.
    QVector<qint16> more(400, 0);
    more[399] = 255;
    more[396] = 128;
    QVector<QRgb> last(120, kStop[0]);
    last[119] = kStop[5];  // beam 119 * 400 / 120 = 396
    QTest::newRow("400 entries: the last beams fall between columns") << more << last;
}

void TestWallPlan::columnsShowBeams()
{
    QFETCH(QVector<qint16>, beams);
    QFETCH(QVector<QRgb>, columns);
    const BandRow band = PaintBand(beams, 250);
    // Reads each column at its centre pixel, away from any rounding at column edges.
    for (int c = 0; c < 120; ++c) {
        const QRgb seen = band.pixels.at(ColumnCentre(band.plot, c));
        QVERIFY2(seen == columns.at(c),
                 qPrintable(QString("column %1: %2, expected %3").arg(c).arg(Hex(seen), Hex(columns.at(c)))));
    }
}

void TestWallPlan::columnsTileThePlot_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("plot of 240: 2 px each") << 250;
    QTest::newRow("plot of 301") << 311;
    QTest::newRow("plot of 179") << 189;
    QTest::newRow("plot of 1000") << 1010;
}

void TestWallPlan::columnsTileThePlot()
{
    QFETCH(int, width);
    QVector<qint16> alternate(120);
    // Neighbouring columns always differ in colour, so each run of equal pixels is exactly one
    // column.
    for (int b = 0; b < 120; ++b)
        alternate[b] = b % 2 ? 255 : 0;
    const BandRow band = PaintBand(alternate, width);
    const QRect plot = band.plot;

    QVector<int> runs;
    // The run count starts at the plot's left pixel, which must be column 0's stop-0 colour.
    QRgb current = band.pixels.at(plot.left());
    QCOMPARE(Hex(current), Hex(kStop[0]));
    int length = 0;
    for (int x = plot.left(); x < plot.left() + plot.width(); ++x) {
        const QRgb p = band.pixels.at(x);
        if (p != current) {
            runs << length;
            current = p;
            length = 0;
        }
        ++length;
    }
    // The final run is only counted after the loop.
    runs << length;
    QCOMPARE(runs.size(), 120);
    // With a 301 px plot this is 2, so each run must be 2 or 3 px wide.
    const int narrow = plot.width() / 120;
    for (int w : qAsConst(runs))
        QVERIFY2(w == narrow || w == narrow + 1, qPrintable(QString("column of %1 px").arg(w)));
    // The last column ends on the plot's right edge; the margin stays grey.
    QCOMPARE(Hex(current), Hex(kStop[10]));
    // Pixel plot.left() + plot.width() is the first one past the plot, inside the 10 px margin.
    QCOMPARE(Hex(band.pixels.at(plot.left() + plot.width())), Hex(kGrey));
}

void TestWallPlan::bandsAndBar_data()
{
    QTest::addColumn<QVector<float>>("distances");
    QTest::addColumn<int>("current");
    // Bands painted red, as rows of a 400 px plot over 0 .. 10 m.
    QTest::addColumn<QVector<int>>("redRows");
    QTest::addColumn<QVector<int>>("greyRows");
    // The bar's rows, checked as an exact list so its height and position both count.
    QTest::addColumn<QVector<int>>("barRows");

    // With no frames the whole 411-row column is background and there is no bar.
    QTest::newRow("empty list: background, no bar")
        << QVector<float>{} << 0 << QVector<int>{} << Rows(0, 411) << QVector<int>{};
    // Rows 210 .. 213, and half of row 214.
    QTest::newRow("one frame reaches 0.1 m down")
        << QVector<float>{5.0f} << 9 << Rows(210, 4) << (Rows(0, 210) + Rows(215, 155) + Rows(374, 37))
        << Rows(370, 4);
    // Index 1 is the frame at 2 m, so the bar covers rows 90 .. 93 over the second band, which
    // then shows red from row 94 down to 3.1 m at row 134.
    QTest::newRow("bar at the shown frame")
        << QVector<float>{1.0f, 2.0f, 3.0f} << 1 << (Rows(50, 40) + Rows(94, 40)) << (Rows(0, 50) + Rows(135, 276))
        << Rows(90, 4);
    // Index 7 puts the bar at 7 m, row 290; the bands 1 .. 2 m and 2 .. 2.1 m give red rows 50 ..
    // 93.
    QTest::newRow("index naming no frame: bar at that many metres")
        << QVector<float>{1.0f, 2.0f} << 7 << Rows(50, 44) << (Rows(0, 50) + Rows(95, 195) + Rows(294, 117))
        << Rows(290, 4);
    // The band from 4 m back to 2 m still fills rows 90 .. 169, and the last frame's 0.1 m band
    // lies inside it.
    QTest::newRow("distances running back still paint")
        << QVector<float>{4.0f, 2.0f} << 9 << Rows(90, 80) << (Rows(0, 90) + Rows(170, 200) + Rows(374, 37))
        << Rows(370, 4);
}

void TestWallPlan::bandsAndBar()
{
    QFETCH(QVector<float>, distances);
    QFETCH(int, current);
    QFETCH(QVector<int>, redRows);
    QFETCH(QVector<int>, greyRows);
    QFETCH(QVector<int>, barRows);
    for (float d : distances)
        Insert(FlatFrame(d, QVector<qint16>(12, 255)));
    g_SonarDoc.m_VideoParam.nCurFrameIndex = current;

    WallPlanView view;
    view.resize(250, 411);
    view.SetYRange(0.0f, 10.0f);
    const QImage image = Picture(view);
    const QRect plot = PlotOf(view.size());
    // Column 60 sits mid-plot, away from both edges.
    const int x = ColumnCentre(plot, 60);

    QCOMPARE(BarRows(image, x), barRows);
    for (int y : redRows)
        QVERIFY2(image.pixel(x, y) == kStop[10], qPrintable(QString("row %1 not red").arg(y)));
    for (int y : greyRows)
        QVERIFY2(image.pixel(x, y) == kGrey, qPrintable(QString("row %1 not grey").arg(y)));
}

void TestWallPlan::missingFramesAreSkipped_data()
{
    QTest::addColumn<QVector<float>>("frames");  // NaN: a missing frame
    QTest::addColumn<int>("current");
    QTest::addColumn<QVector<QPointF>>("bands");  // from, to
    QTest::addColumn<bool>("bar");
    QTest::addColumn<float>("barAt");

    const float gap = qQNaN();
    // A frame before a missing one only gets a 0.1 m band, as does the last frame.
    QTest::newRow("gap in the middle ends the band before it")
        << QVector<float>{1.0f, gap, 3.0f} << 0 << QVector<QPointF>{{1.0, 1.1}, {3.0, 3.1}} << true << 1.0f;
    // Bands are unchanged, but the index names the missing frame, so no bar is drawn.
    QTest::newRow("shown frame missing: no bar")
        << QVector<float>{1.0f, gap, 3.0f} << 1 << QVector<QPointF>{{1.0, 1.1}, {3.0, 3.1}} << false << 0.0f;
    QTest::newRow("only a missing frame")
        << QVector<float>{gap} << 0 << QVector<QPointF>{} << false << 0.0f;
    // The leading gap is skipped: 2 m runs to the next frame at 2.5 m, which gets the closing 0.1
    // m.
    QTest::newRow("gap first") << QVector<float>{gap, 2.0f, 2.5f} << 2
                               << QVector<QPointF>{{2.0, 2.5}, {2.5, 2.6}} << true << 2.5f;
    // An index past the list gives a bar at that many metres, 6 m here, matching bandsAndBar.
    QTest::newRow("index past the list")
        << QVector<float>{1.0f, 2.0f} << 6 << QVector<QPointF>{{1.0, 2.0}, {2.0, 2.1}} << true << 6.0f;
}

void TestWallPlan::missingFramesAreSkipped()
{
    QFETCH(QVector<float>, frames);
    QFETCH(int, current);
    QFETCH(QVector<QPointF>, bands);
    QFETCH(bool, bar);
    QFETCH(float, barAt);
    std::vector<std::unique_ptr<CSonarFrame>> owned;
    // NaN marks where the accessor must return null; owned keeps every frame alive for the
    // snapshot's lifetime.
    for (float d : frames)
        owned.emplace_back(qIsNaN(d) ? nullptr : FlatFrame(d, {200}));

    // The accessor reads frames by index, so the snapshot is tested without the document or its
    // lock.
    const WallPlanSnapshot snapshot(frames.size(), [&owned](int i) { return owned.at(i).get(); }, current);
    QCOMPARE(snapshot.Bands().size(), bands.size());
    for (int i = 0; i < bands.size(); ++i) {
        QCOMPARE(snapshot.Bands().at(i).fFrom, float(bands.at(i).x()));
        QCOMPARE(snapshot.Bands().at(i).fTo, float(bands.at(i).y()));
        // Each band carries its frame's wall values, here the single value 200.
        QCOMPARE(snapshot.Bands().at(i).values[0], qint16(200));
    }
    QCOMPARE(snapshot.HasBar(), bar);
    if (bar)
        QCOMPARE(snapshot.BarDistance(), barAt);
}

void TestWallPlan::distanceStripTicks_data()
{
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("bottom");
    QTest::addColumn<QVector<double>>("ticks");
    QTest::addColumn<int>("subTicksPerStep");
    QTest::newRow("0 to 80: every 10 m") << 0.0 << 80.0 << QVector<double>{0, 10, 20, 30, 40, 50, 60, 70, 80} << 4;
    QTest::newRow("-2.5 to 80") << -2.5 << 80.0 << QVector<double>{0, 10, 20, 30, 40, 50, 60, 70, 80} << 4;
    QTest::newRow("0 to 99: every 15 m") << 0.0 << 99.0 << QVector<double>{0, 15, 30, 45, 60, 75, 90} << 2;
    QTest::newRow("0 to 124: every 20 m") << 0.0 << 124.0 << QVector<double>{0, 20, 40, 60, 80, 100, 120} << 3;
    QTest::newRow("0 to 400: every 60 m") << 0.0 << 400.0 << QVector<double>{0, 60, 120, 180, 240, 300, 360} << 2;
}

void TestWallPlan::distanceStripTicks()
{
    QFETCH(double, top);
    QFETCH(double, bottom);
    QFETCH(QVector<double>, ticks);
    QFETCH(int, subTicksPerStep);
    // The top frame sets the top of the range; at 0 or -2.5 it also keeps the bottom at 80.
    Insert(FlatFrame(float(top), {0}));
    // bottom - 4 + 0.5 is a depth whose widened range ends exactly at bottom: 95.5 gives 99, 120.5
    // gives 124, 396.5 gives 400.
    if (bottom > 80.0)
        Insert(FlatFrame(float(bottom - 4.0 + 0.5), {0}));

    WallPlanDlg dlg;
    dlg.resize(380, 900);
    dlg.UpdateGraph();
    auto *strip = dlg.findChild<QCustomPlot *>("YAxisView");
    QVERIFY(strip);
    QCOMPARE(strip->yAxis->range().lower, top);
    QCOMPARE(strip->yAxis->range().upper, bottom);
    QVector<double> shown, subTicks;
    QVector<QString> labels;
    // Asks the strip's own ticker for the ticks, subticks and labels it would draw over its
    // current range.
    strip->yAxis->ticker()->generate(strip->yAxis->range(), QLocale::c(), 'g', 6, shown, &subTicks, &labels);
    QCOMPARE(shown, ticks);
    for (int i = 0; i < ticks.size(); ++i)
        QCOMPARE(labels.at(i), QString::number(ticks.at(i)));
    // Subticks may be generated beyond the end ticks, so only those strictly between the first and
    // last tick are counted.
    const auto between = std::count_if(subTicks.begin(), subTicks.end(),
                                       [&](double t) { return t > ticks.first() && t < ticks.last(); });
    // For 0 .. 80 there are 9 ticks, so 8 steps of 4 subticks, 32 in all.
    QCOMPARE(int(between), (ticks.size() - 1) * subTicksPerStep);
}

void TestWallPlan::clockStripUnderColumns()
{
    WallPlanDlg dlg;
    dlg.resize(380, 900);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    auto *strip = dlg.findChild<QCustomPlot *>("XAxisView");
    auto *view = dlg.findChild<WallPlanView *>("widget_2");
    QVERIFY(strip && view);

    QVector<double> ticks, subTicks;
    QVector<QString> labels;
    // The clock strip's x axis runs in columns, 0 .. 120.
    strip->xAxis->ticker()->generate(strip->xAxis->range(), QLocale::c(), 'g', 6, ticks, &subTicks, &labels);
    QCOMPARE(ticks, (QVector<double>{0, 20, 40, 60, 80, 100, 120}));
    // Column 60, the plan's middle, is labelled 12 and both ends 6.
    QCOMPARE(labels, (QVector<QString>{"6", "8", "10", "12", "2", "4", "6"}));
    // Four subticks in each of the six steps between labelled ticks.
    QCOMPARE(subTicks.size(), 6 * 4);

    // Each labelled tick stands at the column edge it names, 20 columns (two
    // clock hours) apart with 6 o'clock at both ends: within 1.5 px, as the
    // strip's axis starts 1 px in from the plan's left edge and ends on its
    // right edge.
    const QRect plot = PlotOf(view->size());
    for (int column : {0, 20, 40, 60, 80, 100, 120}) {
        // The column edge in dialog coordinates: the view's offset, then the plot's left, then the
        // integer split used by ColumnCentre.
        const int edge = view->x() + plot.left() + plot.width() * column / 120;
        const double tick = strip->x() + strip->xAxis->coordToPixel(column);
        QVERIFY2(qAbs(tick - edge) <= 1.5, qPrintable(QString("column %1: tick %2, edge %3").arg(column).arg(tick).arg(edge)));
    }
    // Fixed heights of the clock strip and its container.
    QCOMPARE(strip->height(), 32);
    QCOMPARE(dlg.findChild<QWidget *>("widget")->height(), 40);
    // The strip's first label falls off its left edge: the caption in the
    // corner beside it names that hour.
    QCOMPARE(dlg.findChild<QLabel *>("label_10")->text(), QStringLiteral("时钟6"));
}

void TestWallPlan::syntheticRecording_data()
{
    QTest::addColumn<float>("roll");
    QTest::addColumn<QVector<int>>("sedimentColumns");  // some that must show it
    QTest::addColumn<QVector<int>>("bareColumns");      // some that must not
    QTest::addColumn<QStringList>("hoursOverSediment");
    // A level head: beam 0 looks down, and the plan is cut open along the
    // floor, so the sediment lies at both ends, under 6 o'clock.
    QTest::newRow("level head") << 0.0f << QVector<int>{0, 119} << QVector<int>{30, 60, 90}
                                << QStringList{"6", "6"};
    // Upside down: beam 180, the middle column, looks down. The plan turns
    // nothing back, so the floor shows under 12.
    QTest::newRow("head upside down") << 180.0f << QVector<int>{60} << QVector<int>{0, 30, 90}
                                      << QStringList{"12"};
}

// A recording as the head would see it: 30 frames 0.5 m apart with sediment
// lying on the pipe's floor from frame 10 to frame 20, echoing louder than
// the wall.
void TestWallPlan::syntheticRecording()
{
    QFETCH(float, roll);
    QFETCH(QVector<int>, sedimentColumns);
    QFETCH(QVector<int>, bareColumns);
    QFETCH(QStringList, hoursOverSediment);
    // One pipe of 360 beams and 300 samples, with the wall echo at 120 and the sediment at 240.
    SyntheticPipe pipe;
    pipe.beamCount = 360;
    pipe.sampleCount = 300;
    pipe.scanRadius = 1200;
    pipe.centre = QPointF(0.0, 10.0);
    pipe.radius = 120.0;
    pipe.roll = roll;
    pipe.echo = 120;          // stop 4
    pipe.sedimentEcho = 240;  // stop 9
    // A copy with 60 of sediment; frames 10 .. 20 are built from it and the rest from the clean
    // pipe.
    SyntheticPipe silted = pipe;
    SyntheticFrame::SetSedimentDepth(silted, 60.0);
    const int frames = 30;
    const float first = 1.0f;
    const float step = 0.5f;
    for (int i = 0; i < frames; ++i) {
        CSonarFrame *frame = SyntheticFrame::Build(i >= 10 && i <= 20 ? silted : pipe);
        frame->fDistance = first + step * i;
        // Finds each beam's wall sample in the synthetic echoes, replacing FlatFrame's fixed
        // contour.
        frame->CalcWallContour();
        Insert(frame);
    }
    const int shown = 5;
    // Frame 5, at 3.5 m, carries the bar, so the band loop skips it.
    g_SonarDoc.m_VideoParam.nCurFrameIndex = shown;

    // Column c shows beam 3c of 360.
    QVector<bool> underSediment(120);
    // Which columns should show sediment, worked out from the geometry alone, independent of what
    // the plan paints.
    for (int c = 0; c < 120; ++c)
        underSediment[c] = SyntheticFrame::HitsSediment(silted, 3 * c);
    for (int c : sedimentColumns)
        QVERIFY2(underSediment[c], qPrintable(QString("column %1").arg(c)));
    for (int c : bareColumns)
        QVERIFY2(!underSediment[c], qPrintable(QString("column %1").arg(c)));

    WallPlanDlg dlg;
    dlg.resize(380, 900);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // Refits the range after showing; all frames lie within 1 .. 15.5 m, so the range stays 0 ..
    // 80 m as row() assumes.
    dlg.UpdateGraph();
    auto *view = dlg.findChild<WallPlanView *>("widget_2");
    QVERIFY(view);
    const QImage image = Picture(*view);
    const QRect plot = PlotOf(view->size());
    auto row = [&](float d) { return RowOf(plot, 0.0f, 80.0f, d); };

    for (int i = 0; i < frames; ++i) {
        if (i == shown)
            continue;
        const float d = first + step * i;
        const int y = int(std::ceil(row(d)));  // first row the band covers whole
        for (int c = 0; c < 120; ++c) {
            // 240 * 10 / 255 = 9.4 gives stop 9 under sediment, and 120 * 10 / 255 = 4.7 gives
            // stop 4 on the bare wall.
            const QRgb expected = i >= 10 && i <= 20 && underSediment[c] ? kStop[9] : kStop[4];
            const QRgb seen = image.pixel(ColumnCentre(plot, c), y);
            QVERIFY2(seen == expected, qPrintable(QString("frame %1 column %2: %3, expected %4")
                                                      .arg(i).arg(c).arg(Hex(seen), Hex(expected))));
        }
    }

    // The hours the clock strip writes over the silted band: where the
    // operator reads the sediment's position.
    {
        auto *strip = dlg.findChild<QCustomPlot *>("XAxisView");
        QVERIFY(strip);
        QVector<double> ticks;
        QVector<QString> labels;
        strip->xAxis->ticker()->generate(strip->xAxis->range(), QLocale::c(), 'g', 6, ticks, nullptr, &labels);
        // Frame 15, at 8.5 m, lies mid-way through the silted run.
        const int siltedRow = int(std::ceil(row(first + step * 15)));
        QStringList over;
        for (int t = 0; t < ticks.size(); ++t) {
            // The tick's place on the plan, kept inside its columns at the ends.
            const int x = qBound(plot.left(),
                                 int(strip->x() + strip->xAxis->coordToPixel(ticks.at(t))) - view->x(),
                                 plot.right());
            if (image.pixel(x, siltedRow) == kStop[9])
                over << labels.at(t);
        }
        QCOMPARE(over, hoursOverSediment);
    }

    // The bar covers the shown frame's rows, 4 px from its distance.
    const double barTop = row(first + step * shown);
    const QVector<int> bar = BarRows(image, ColumnCentre(plot, 60));
    QVERIFY(!bar.isEmpty());
    // Only rows wholly inside [barTop, barTop + 4) are required, so a partly covered row at either
    // end may go either way.
    for (int y = int(std::ceil(barTop)); y + 1 <= barTop + 4.0; ++y)
        QVERIFY2(bar.contains(y), qPrintable(QString("row %1 not in the bar").arg(y)));
    QVERIFY(bar.first() >= int(barTop) && bar.last() < barTop + 4.0);
    for (int c : {0, 60, 119})
        QCOMPARE(BarRows(image, ColumnCentre(plot, c)), bar);

    // Below the last frame's tenth of a metre nothing is painted.
    const int below = int(std::ceil(row(first + step * (frames - 1) + 0.1f) + 0.5));
    for (int y = below; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QVERIFY2(image.pixel(x, y) == kGrey, qPrintable(QString("pixel %1,%2 painted").arg(x).arg(y)));
    // And above the first band only the background.
    for (int y = 0; y < int(row(first)); ++y)
        QCOMPARE(Hex(image.pixel(ColumnCentre(plot, 60), y)), Hex(kGrey));
}

void TestWallPlan::savePng_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("shownFirst");
    QTest::addColumn<bool>("written");
    // Exported pictures may be larger than the dialog and may come from a dialog never shown.
    QTest::newRow("report picture") << "WallPlanGraph.png" << 600 << 1600 << true << true;
    QTest::newRow("never shown on screen") << "hidden.png" << 600 << 1600 << false << true;
    QTest::newRow("wider than the panel") << "wide.png" << 2000 << 300 << true << true;
    // A path into a folder that does not exist and a zero width must both make SavePng fail and
    // leave no file.
    QTest::newRow("folder missing") << "no/such/folder/WallPlanGraph.png" << 600 << 1600 << true << false;
    QTest::newRow("no size") << "empty.png" << 0 << 1600 << true << false;
}

void TestWallPlan::savePng()
{
    QFETCH(QString, name);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, shownFirst);
    QFETCH(bool, written);
    // One frame at 10 m with 36 loud beams, so the export has a band to draw.
    Insert(FlatFrame(10.0f, QVector<qint16>(36, 255)));
    // The folder and whatever is saved in it are removed when dir goes out of scope.
    QTemporaryDir dir;
    const QString path = dir.filePath(name);

    WallPlanDlg dlg;
    dlg.resize(380, 900);
    if (shownFirst) {
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    }
    QCOMPARE(dlg.SavePng(path, width, height), written);
    // The file's presence must agree with the return value both ways.
    QCOMPARE(QFile::exists(path), written);
    if (!written)
        return;
    QImage saved;
    QVERIFY(saved.load(path, "PNG"));
    QCOMPARE(saved.size(), QSize(width, height));
    // The whole panel is in it: the legend's orange "40" at the bottom left.
    QCOMPARE(Hex(saved.pixel(width / 200 + 1, height - height / 200 - 2)), Hex(qRgb(255, 174, 0)));
}

void TestWallPlan::alternativeGraphSetUp()
{
    WallPlanDlg dlg;
    auto *strip = dlg.findChild<QCustomPlot *>("YAxisView");
    QVERIFY(strip);
    // A freshly built dialog's distance strip has nothing plotted until InitGraph runs.
    QCOMPARE(strip->plottableCount(), 0);
    dlg.InitGraph();
    QCOMPARE(strip->graphCount(), 1);
    // InitGraph adds a colour map as plottable 0 and one graph, two plottables in all.
    QCOMPARE(strip->plottableCount(), 2);
    auto *colourMap = qobject_cast<QCPColorMap *>(strip->plottable(0));
    QVERIFY(colourMap);
    const QMap<double, QColor> stops = colourMap->gradient().colorStops();
    QCOMPARE(stops.size(), 11);
    QCOMPARE(stops.first(), QColor(0, 0, 72));
    // The middle of the eleven stops sits at key 0.5 and matches kStop[5].
    QCOMPARE(stops.value(0.5), QColor(0, 222, 72));
    QCOMPARE(stops.last(), QColor(255, 0, 0));
    QVERIFY(strip->xAxis->visible());
    QVector<double> ticks;
    QVector<QString> labels;
    // The ticker is asked over 0 .. 120 directly, independent of the range the strip holds.
    strip->xAxis->ticker()->generate(QCPRange(0, 120), QLocale::c(), 'g', 6, ticks, nullptr, &labels);
    QCOMPARE(ticks, (QVector<double>{0, 20, 40, 60, 80, 100, 120}));
    QCOMPARE(labels, (QVector<QString>{"6", "8", "10", "12", "2", "4", "6"}));
    QVERIFY(strip->yAxis->rangeReversed());
    QCOMPARE(strip->graph(0)->scatterStyle().shape(), QCPScatterStyle::ssPeace);
}

// The link thread records turns into the document's list while the GUI
// thread moves the winch, refits the range and repaints the plan, as the
// main dialog does after every live frame. ThreadSanitizer watches.
void TestWallPlan::appendWhileRepainting()
{
    const int beamsPerTurn = 60;
    const int turns = 40;
    QTemporaryDir dir;
    // Set before recording starts, so the feeder's frames are read with a factor of 1.
    g_SonarDoc.m_SysConfigParam.fDistanceCorrectionFactor = 1.0f;
    QVERIFY(TurnFeeder::RecordInto(g_SonarDoc, dir.filePath("threads.snr")));

    // One turn of 60 beams, repeated 40 times by the feeder thread.
    const QVector<SonarBeamPacket> packets = TurnFeeder::PlainTurn(beamsPerTurn, 100);

    WallPlanDlg dlg;
    dlg.resize(380, 900);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    auto *view = dlg.findChild<WallPlanView *>("widget_2");

    // Atomic, so the GUI loop can read the feeder's finish without a data race of its own.
    std::atomic<bool> done{false};
    std::thread link([&] {
        TurnFeeder::Feed(g_SonarDoc, packets, turns);
        done = true;
    });
    float counter = 0;
    int repaints = 0;
    // Each pass does what a live frame triggers: winch update, index to the newest frame, range
    // refit and a synchronous repaint.
    while (!done) {
        counter += 25000.0f;  // 1 m
        g_SonarDoc.WinchStateChanged(
            WinchStatusPacket::FromAccepted(FakePackets::WinchPacket(counter, 30.5, 114.3).constData()));
        // SonarFrameCount() - 1 is -1 while no turn has finished, and the index is still set.
        g_SonarDoc.m_VideoParam.nCurFrameIndex = g_SonarDoc.SonarFrameCount() - 1;
        dlg.UpdateGraph();
        view->repaint();
        ++repaints;
    }
    // Joined before checking the count, so every turn has been recorded.
    link.join();
    g_SonarDoc.m_FileSNR.CloseFile();

    QVERIFY(repaints > 0);
    // One frame per completed turn: 40 turns give 40 frames.
    QCOMPARE(g_SonarDoc.SonarFrameCount(), turns);
    // Index 0 draws the bar on the first band, so it cannot cover the deepest band being checked.
    g_SonarDoc.m_VideoParam.nCurFrameIndex = 0;  // keep the bar off the deepest band
    dlg.UpdateGraph();
    const QImage image = Picture(*view);
    // The list's frames all show: their bands fill the plot down to the
    // deepest one, which the range includes.
    float deepest = 0;
    {
        auto lock = g_SonarDoc.LockSonarVideo();
        deepest = g_SonarDoc.m_SonarVideo.GetMaxDistance();
    }
    // The deepest band's row lies within the plot, allowing one row for rounding.
    QVERIFY(view->DistanceToPos(deepest) <= PlotOf(view->size()).bottom() + 1);
    const int x = ColumnCentre(PlotOf(view->size()), 30);
    // Rounded row of the deepest frame: its band must be painted there.
    QVERIFY(image.pixel(x, int(view->DistanceToPos(deepest) + 0.5)) != kGrey);
    // Just past its closing 0.1 m, the column must be back to background.
    QCOMPARE(Hex(image.pixel(x, int(std::ceil(view->DistanceToPos(deepest + 0.1f) + 0.5)))), Hex(kGrey));
}

QTEST_MAIN(TestWallPlan)
#include "tst_wallplan.moc"
