#include "ColorMapDlg.h"
#include "ColorMapParam.h"
#include "ColorMapView.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QtTest>

namespace {

template <typename T>
T *Child(QWidget *panel, const char *name)
{
    T *child = panel->findChild<T *>(QString::fromLatin1(name));
    if (!child)
        qWarning("no %s", name);
    return child;
}

ColorMapParam Settings(int noise, int gain, int step, int palette)
{
    ColorMapParam map;
    map.nImageNoiseReduction = noise;
    map.nImageGain = gain;
    map.nImageColorScale = step;
    map.nImagePalette = palette;
    map.CalcColorMap();
    return map;
}

// The table a record's four settings make, worked out afresh.
QVector<QColor> TableOf(const ColorMapParam &record)
{
    return Settings(record.nImageNoiseReduction, record.nImageGain, record.nImageColorScale,
                    record.nImagePalette)
        .vecColorMap;
}

// The slider's parts as its style lays them out now.
QRect SliderPart(QSlider *slider, QStyle::SubControl part)
{
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.singleStep = slider->singleStep();
    option.pageStep = slider->pageStep();
    option.tickPosition = slider->tickPosition();
    option.tickInterval = slider->tickInterval();
    option.upsideDown = slider->orientation() == Qt::Horizontal
        ? slider->invertedAppearance() != (option.direction == Qt::RightToLeft)
        : !slider->invertedAppearance();
    option.subControls = QStyle::SC_All;
    return slider->style()->subControlRect(QStyle::CC_Slider, &option, part, slider);
}

// A left click on a vertical slider's groove between the handle and one
// end: one page towards that end.
void PageStep(QSlider *slider, bool up)
{
    const QRect groove = SliderPart(slider, QStyle::SC_SliderGroove);
    const QRect handle = SliderPart(slider, QStyle::SC_SliderHandle);
    const int y = up ? (groove.top() + handle.top()) / 2 : (handle.bottom() + groove.bottom()) / 2;
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, QPoint(handle.center().x(), y));
}

// What the colour-map panel is given by the main dialog.
struct ColorMapPanel
{
    explicit ColorMapPanel(const ColorMapParam &stored) : record(stored)
    {
        panel.resize(384, 622);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        panel.InitColorMapParam(&record);
    }
    QSlider *Slider(const char *name) { return Child<QSlider>(&panel, name); }
    QString Label(const char *name) { return Child<QLabel>(&panel, name)->text(); }
    QComboBox *Palettes() { return Child<QComboBox>(&panel, "nImagePalette"); }

    ColorMapParam record;
    ColorMapDlg panel;
};

} // namespace

class TestContourPanel : public QObject
{
    Q_OBJECT
private slots:
    void colourMapShowsStoredSettings_data();
    void colourMapShowsStoredSettings();
    void eachColourChangeAnnouncedOnce_data();
    void eachColourChangeAnnouncedOnce();
    void noiseAboveGainRaisesOnlyTheGainLabel();
    void colourBarFollowsTable_data();
    void colourBarFollowsTable();
    void colourBarRows_data();
    void colourBarRows();
};

void TestContourPanel::colourMapShowsStoredSettings_data()
{
    QTest::addColumn<int>("noise");
    QTest::addColumn<int>("gain");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("palette");
    QTest::addColumn<QString>("shown");  // the list's selected name

    QTest::newRow("defaults") << 0 << 255 << 1 << 0 << "彩虹";
    QTest::newRow("green kept") << 30 << 200 << 4 << 3 << "绿色";
    QTest::newRow("last palette") << 254 << 255 << 16 << 5 << "灰度负片";
    // An edited configuration file: the list selects nothing and the
    // stored index is left for the table to show as it does.
    QTest::newRow("palette unknown") << 10 << 100 << 2 << 7 << "";
}

void TestContourPanel::colourMapShowsStoredSettings()
{
    QFETCH(int, noise);
    QFETCH(int, gain);
    QFETCH(int, step);
    QFETCH(int, palette);
    QFETCH(QString, shown);

    const ColorMapParam stored = Settings(noise, gain, step, palette);
    ColorMapPanel cm(stored);

    QCOMPARE(cm.record.nImageNoiseReduction, noise);
    QCOMPARE(cm.record.nImageGain, gain);
    QCOMPARE(cm.record.nImageColorScale, step);
    QCOMPARE(cm.record.nImagePalette, palette);
    QCOMPARE(cm.record.vecColorMap, stored.vecColorMap);

    QComboBox *list = cm.Palettes();
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->itemText(i);
    QCOMPARE(names, QStringList({"彩虹", "灰色", "红色", "绿色", "蓝色", "灰度负片"}));
    QCOMPARE(list->currentText(), shown);

    struct Expected
    {
        const char *slider;
        const char *label;
        int min, max, page, value;
    };
    for (const Expected &e : {Expected{"ImageNoiseSlider", "ImageNoiseLabel", 0, 254, 10, noise},
                              Expected{"ImageGainSlider", "ImageGainLabel", 1, 255, 10, gain},
                              Expected{"ImageColorScaleSlider", "ImageColorScaleLabel", 1, 16, 2, step}}) {
        QSlider *slider = cm.Slider(e.slider);
        QCOMPARE(slider->minimum(), e.min);
        QCOMPARE(slider->maximum(), e.max);
        QCOMPARE(slider->pageStep(), e.page);
        QCOMPARE(slider->value(), e.value);
        QCOMPARE(cm.Label(e.label), QString::number(e.value));
    }
    QCOMPARE(Child<QLabel>(&cm.panel, "Icon_Palette")->text(), QString(QChar(0xE69F)));
}

void TestContourPanel::eachColourChangeAnnouncedOnce_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("direction");  // +1 up or next, -1 down or previous
    QTest::addColumn<int>("noise");      // the record after the change
    QTest::addColumn<int>("gain");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("palette");

    // Starting from noise 30, gain 200, step 4, palette 2.
    QTest::newRow("noise up") << "ImageNoiseSlider" << 1 << 40 << 200 << 4 << 2;
    QTest::newRow("noise down") << "ImageNoiseSlider" << -1 << 20 << 200 << 4 << 2;
    QTest::newRow("gain down") << "ImageGainSlider" << -1 << 30 << 190 << 4 << 2;
    QTest::newRow("step up") << "ImageColorScaleSlider" << 1 << 30 << 200 << 6 << 2;
    QTest::newRow("step down") << "ImageColorScaleSlider" << -1 << 30 << 200 << 2 << 2;
    QTest::newRow("next palette") << "nImagePalette" << 1 << 30 << 200 << 4 << 3;
    QTest::newRow("previous palette") << "nImagePalette" << -1 << 30 << 200 << 4 << 1;
}

void TestContourPanel::eachColourChangeAnnouncedOnce()
{
    QFETCH(QString, control);
    QFETCH(int, direction);
    QFETCH(int, noise);
    QFETCH(int, gain);
    QFETCH(int, step);
    QFETCH(int, palette);

    ColorMapPanel cm(Settings(30, 200, 4, 2));
    // What the image would paint with when the announcement reaches it.
    QVector<QVector<QColor>> tablesAtAnnouncement;
    QVector<QVector<QColor>> expectedTables;
    connect(&cm.panel, &ColorMapDlg::ColorChanged, this, [&] {
        tablesAtAnnouncement << cm.record.vecColorMap;
        expectedTables << TableOf(cm.record);
    });

    if (control == "nImagePalette")
        QTest::keyClick(cm.Palettes(), direction > 0 ? Qt::Key_Down : Qt::Key_Up);
    else
        PageStep(cm.Slider(control.toLatin1().constData()), direction > 0);

    QCOMPARE(tablesAtAnnouncement.size(), 1);
    QCOMPARE(tablesAtAnnouncement.first(), expectedTables.first());
    QCOMPARE(cm.record.nImageNoiseReduction, noise);
    QCOMPARE(cm.record.nImageGain, gain);
    QCOMPARE(cm.record.nImageColorScale, step);
    QCOMPARE(cm.record.nImagePalette, palette);
    QCOMPARE(cm.Label("ImageNoiseLabel"), QString::number(noise));
    QCOMPARE(cm.Label("ImageGainLabel"), QString::number(gain));
    QCOMPARE(cm.Label("ImageColorScaleLabel"), QString::number(step));
}

void TestContourPanel::noiseAboveGainRaisesOnlyTheGainLabel()
{
    ColorMapPanel cm(Settings(0, 150, 1, 0));
    QSignalSpy announced(&cm.panel, &ColorMapDlg::ColorChanged);
    QSlider *noise = cm.Slider("ImageNoiseSlider");
    QSlider *gain = cm.Slider("ImageGainSlider");
    for (int i = 0; i < 20; ++i)
        PageStep(noise, true);

    QCOMPARE(noise->value(), 200);
    QCOMPARE(announced.count(), 20);
    QCOMPARE(gain->value(), 150);
    QCOMPARE(cm.record.nImageGain, 201);
    QCOMPARE(cm.Label("ImageGainLabel"), QStringLiteral("201"));
    QCOMPARE(cm.record.vecColorMap, Settings(200, 201, 1, 0).vecColorMap);

    // The gain slider writes its own position again, raised once more while
    // it is still not above the noise floor.
    PageStep(gain, true);
    QCOMPARE(gain->value(), 160);
    QCOMPARE(cm.record.nImageGain, 201);
    QCOMPARE(cm.Label("ImageGainLabel"), QStringLiteral("201"));
    for (int i = 0; i < 5; ++i)
        PageStep(gain, true);
    QCOMPARE(gain->value(), 210);
    QCOMPARE(cm.record.nImageGain, 210);
    QCOMPARE(cm.Label("ImageGainLabel"), QStringLiteral("210"));
    QCOMPARE(announced.count(), 26);
}

void TestContourPanel::colourBarFollowsTable_data()
{
    QTest::addColumn<int>("noise");
    QTest::addColumn<int>("gain");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("palette");

    QTest::newRow("rainbow, whole scale") << 0 << 255 << 1 << 0;
    QTest::newRow("grey, cuts 50 and 150, step 10") << 50 << 150 << 10 << 1;
    QTest::newRow("negative, cuts 30 and 200, step 4") << 30 << 200 << 4 << 5;
}

void TestContourPanel::colourBarFollowsTable()
{
    QFETCH(int, noise);
    QFETCH(int, gain);
    QFETCH(int, step);
    QFETCH(int, palette);

    // The panel starts from other settings; the operator moves it to these.
    ColorMapPanel cm(Settings(100, 110, 8, 2));
    cm.record = Settings(noise, gain, step, palette);
    cm.panel.InitColorMapParam(&cm.record);
    QWidget *bar = Child<QWidget>(&cm.panel, "colorMapView");
    QVERIFY(bar->height() > 200);

    const QImage shown = bar->grab().toImage();
    const int h = bar->height();
    const int x = bar->width() / 2;
    // Rows under the 2-pixel outline are left out.
    for (int y = 2; y < h - 2; ++y) {
        const int index = static_cast<int>(255.0 / h * y);
        const QRgb expected = cm.record.vecColorMap.at(index).rgb();
        if (shown.pixel(x, y) != expected)
            QFAIL(qPrintable(QStringLiteral("row %1 of %2: index %3 expected %4, shown %5")
                                 .arg(y).arg(h).arg(index)
                                 .arg(QColor(expected).name(), QColor(shown.pixel(x, y)).name())));
    }
}

void TestContourPanel::colourBarRows_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<QVector<int>>("rows");
    QTest::addColumn<QVector<int>>("indices");

    // A bar of 256 rows reaches 254 on its last row and 255 only on the
    // extra row beneath it.
    QTest::newRow("256 high") << 256 << QVector<int>{0, 1, 128, 255, 256}
                              << QVector<int>{0, 0, 127, 254, 255};
    // 255 / 100 is no exact double: the extra row of a bar 100 high
    // falls just short of 255.
    QTest::newRow("100 high") << 100 << QVector<int>{1, 50, 99, 100} << QVector<int>{2, 127, 252, 254};
    QTest::newRow("no height") << 0 << QVector<int>{} << QVector<int>{};
}

void TestContourPanel::colourBarRows()
{
    QFETCH(int, height);
    QFETCH(QVector<int>, rows);
    QFETCH(QVector<int>, indices);

    for (int i = 0; i < rows.size(); ++i)
        QCOMPARE(ColorMapView::IndexAtRow(rows.at(i), height), indices.at(i));

    // Grey scale: table index i is the grey level i, so a row tells its index.
    const ColorMapParam grey = Settings(0, 255, 1, 1);
    QImage image(20, height + 4, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        ColorMapView::Draw(painter, QRect(0, 0, 20, height), &grey);
    }
    if (height == 0) {
        // Nothing to spread the table over: no row takes a colour of it.
        for (int y = 1; y < image.height(); ++y)
            QCOMPARE(image.pixel(10, y), qRgb(255, 255, 255));
        return;
    }
    for (int i = 0; i < rows.size(); ++i) {
        const int y = rows.at(i);
        if (y < 2 || y >= height - 1)
            continue;  // under the outline
        QCOMPARE(qRed(image.pixel(10, y)), indices.at(i));
    }
}

QTEST_MAIN(TestContourPanel)
#include "tst_contourpanel.moc"
