/*
 * Drives the colour-map panel and the wall-contour panel with its player through real mouse and
 * key events, then checks the widgets, the shared display state in g_SonarDoc, the frame list, and
 * the recording file's rows read back through SQLite. ColorMapPanel and Station build the dialogs
 * as the main dialog does, and Operator answers each modal window from a 10 ms timer while noting
 * what it said. Rows, Column, StoredRows and Reload read the file independently of the document,
 * so a test can compare rows before and after an action. Every test shares g_SonarDoc, so a test
 * sets the display state before it builds its Station, and cleanup empties the frame list, closes
 * the file and resets that state after each run.
 */
#include "CFileSNR.h"
#include "CSonarModelDoc.h"
#include "CSonarVideoView.h"
#include "CDefectsMarkView.h"
#include "ColorMapDlg.h"
#include "ColorMapParam.h"
#include "ColorMapView.h"
#include "DamagedRecording.h"
#include "FrameDamageRows.h"
#include "FakePackets.h"
#include "TurnFeeder.h"
#include "MouseDrive.h"
#include "RecordingFixture.h"
#include "SonarDefectsFoundDlg.h"
#include "SonarVideoPlayerDlg.h"
#include "TipView.h"
#include "WallContourAnlyseDlg.h"
#include "frmMessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QtTest>

#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>

namespace {

// Finds a descendant by object name. When none matches it warns with the name and returns null, so
// the log shows which lookup failed before any later use of the pointer.
template <typename T>
T *Child(QWidget *panel, const char *name)
{
    T *child = panel->findChild<T *>(QString::fromLatin1(name));
    if (!child)
        qWarning("no %s", name);
    return child;
}

// Builds a record from the four settings and runs CalcColorMap, so vecColorMap already matches
// them; the panel's tables are compared against tables made this way.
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
    // Recomputes the table from the record's stored settings. Comparing it with the record's own
    // vecColorMap shows whether the table was recalculated before someone read it.
    return Settings(record.nImageNoiseReduction, record.nImageGain, record.nImageColorScale,
                    record.nImagePalette)
        .vecColorMap;
}

// The slider's parts as its style lays them out now.
QRect SliderPart(QSlider *slider, QStyle::SubControl part)
{
    // Fills the option from the slider's current state so the style computes the same rectangles
    // it uses when it paints and hit-tests the slider.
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
    // A horizontal slider draws reversed when invertedAppearance differs from a right-to-left
    // layout. A vertical one draws its minimum at the bottom unless it is inverted, so a plain
    // vertical slider gets upsideDown true.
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
    // The click lands halfway between the handle's edge and the groove's end. For example, a
    // groove top of 0 and a handle top of 100 give y 50. Clicking on the groove rather than the
    // handle makes QSlider move one pageStep towards the click, and the handle's centre x keeps
    // the click inside the groove.
    const int y = up ? (groove.top() + handle.top()) / 2 : (handle.bottom() + groove.bottom()) / 2;
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, QPoint(handle.center().x(), y));
}

// What the colour-map panel is given by the main dialog.
struct ColorMapPanel
{
    // The record is copied in before the panel is built. The panel is shown and exposed before
    // InitColorMapParam, so slider geometry is final when PageStep measures it. The panel keeps a
    // pointer to record, and record is declared first, so it outlives the panel.
    explicit ColorMapPanel(const ColorMapParam &stored) : record(stored)
    {
        panel.resize(384, 622);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        panel.InitColorMapParam(&record);
    }
    QSlider *Slider(const char *name) { return Child<QSlider>(&panel, name); }
    // The label is dereferenced straight away; the name must exist in the panel.
    QString Label(const char *name) { return Child<QLabel>(&panel, name)->text(); }
    QComboBox *Palettes() { return Child<QComboBox>(&panel, "nImagePalette"); }

    ColorMapParam record;
    ColorMapDlg panel;
};

// Answers the modal windows that come up, as the operator does, and notes
// what each said.
class Operator : public QObject
{
public:
    // Modal dialogs run their own event loop, and this timer still fires inside it. That is how
    // Look gets to answer a dialog while the code that opened it is blocked in exec.
    Operator()
    {
        connect(&m_timer, &QTimer::timeout, this, &Operator::Look);
        m_timer.start(10);
    }

    // One entry per answered window: "tip: " plus its title, "info: " plus its text, or
    // "judgement". File dialogs add nothing, so opening a recording leaves this list empty.
    QStringList seen;
    QString openPath;  // the recording the next open dialog picks
    // What the operator does in the judgement dialog; unset: cancels it.
    std::function<void(SonarDefectsFoundDlg *)> judge;

private:
    // m_busy stops re-entry. Clicking a button here can process events, and a tick arriving
    // meanwhile would otherwise handle the same window a second time. Modal windows of any other
    // type are left open.
    void Look()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || m_busy)
            return;
        m_busy = true;
        if (auto *tip = qobject_cast<TipView *>(modal)) {
            seen << "tip: " + tip->title();
            tip->accept();
        } else if (auto *box = qobject_cast<frmMessageBox *>(modal)) {
            seen << "info: " + box->findChild<QLabel *>("labInfo")->text();
            QTest::mouseClick(box->findChild<QPushButton *>("btnOk"), Qt::LeftButton);
        } else if (auto *files = qobject_cast<QFileDialog *>(modal)) {
            // The widget file dialog's name field takes openPath, and accepting opens that file. A
            // test sets openPath before it triggers the open.
            files->findChild<QLineEdit *>("fileNameEdit")->setText(openPath);
            static_cast<QDialog *>(files)->accept();
        } else if (auto *judgement = qobject_cast<SonarDefectsFoundDlg *>(modal)) {
            seen << "judgement";
            if (judge)
                judge(judgement);
            else
                QTest::mouseClick(judgement->findChild<QPushButton *>("CANCELBTN"), Qt::LeftButton);
        }
        m_busy = false;
    }

    QTimer m_timer;
    bool m_busy = false;
};

// The operator takes the first defect offered and confirms.
void JudgeFirstDefect(SonarDefectsFoundDlg *dialog)
{
    auto *names = dialog->findChild<QComboBox *>("DefectName");
    QTest::keyClick(names, Qt::Key_Home);
    QTest::keyClick(names, Qt::Key_Down);
    QTest::mouseClick(dialog->findChild<QPushButton *>("OKBTN"), Qt::LeftButton);
}

// Controls whose enabled state depends on the switches. switchesFollowTheirRules requires each of
// them to be enabled exactly when its row lists it.
const char *const kDependentControls[] = {"bEditWallContourEnabled", "bSaveWallContour",
                                          "bApplyToAllSonarFrame",   "bAutoSetCenter",
                                          "nClearWallContourD",      "bManualCorrectFromCorner",
                                          "fCorrectPerAngle",        "LeftRotateBtn",
                                          "RightRotateBtn"};
// Controls that stay enabled whatever the switches are.
const char *const kAlwaysEnabled[] = {"bShowWallContour", "bCapWallContour", "bCorrectImageFromCorner",
                                      "PipelineDefectBtn"};

// Switches of the display state by letter: S overlay, E editing, A fitted
// centre, C roll correction, M manual turning.
struct Switch
{
    char letter;
    // A pointer to the member, so one table both sets the flags and reads them back.
    bool SonarVideoParam::*flag;
};
// The order here fixes the letter order SwitchesOf produces, which is why expected strings are
// written as "SEAC" or "ACM", never "CAES".
const Switch kSwitches[] = {{'S', &SonarVideoParam::bShowWallContour},
                            {'E', &SonarVideoParam::bEditWallContourEnabled},
                            {'A', &SonarVideoParam::bAutoSetCenter},
                            {'C', &SonarVideoParam::bCorrectImageFromCorner},
                            {'M', &SonarVideoParam::bManualCorrectFromCorner}};

// A letter that is absent turns its switch off. For example, "AC" sets only the fitted centre and
// roll correction and clears the other three.
void SetSwitches(SonarVideoParam &param, const QString &on)
{
    for (const Switch &s : kSwitches)
        param.*(s.flag) = on.contains(QLatin1Char(s.letter));
}

// The inverse of SetSwitches; it reads any SonarVideoParam, including the image's own copy.
QString SwitchesOf(const SonarVideoParam &param)
{
    QString on;
    for (const Switch &s : kSwitches)
        if (param.*(s.flag))
            on += QLatin1Char(s.letter);
    return on;
}

// The main dialog's player and contour panel, set up as its constructor
// does, on the document's display state.
struct Station
{
    // The player is declared first, so it is built before the panel and destroyed after it. The
    // frame-change signal is connected before InitParam, so the defect button follows every frame
    // change from the start. InitParam gets the global display state itself, so clicks on the
    // panel change g_SonarDoc.m_VideoParam directly.
    Station()
    {
        player.resize(760, 700);
        player.show();
        panel.resize(384, 880);
        panel.show();
        QObject::connect(&player, &SonarVideoPlayerDlg::sCurFrameChanged, &panel,
                         &WallContourAnlyseDlg::UpdateDefectInfo);
        panel.InitParam(&g_SonarDoc.m_VideoParam, &player);
    }

    template <typename T>
    T *Find(const char *name)
    {
        // The panel's own children come first, so a name that exists in both dialogs resolves to
        // the panel's widget.
        if (T *own = panel.findChild<T *>(QString::fromLatin1(name)))
            return own;
        return Child<T>(&player, name);
    }

    // A check box takes the click on its box, a button anywhere.
    void Click(const char *name)
    {
        // A check box's widget can stretch past its indicator and text, where a click does not
        // toggle it. Clicking the indicator's centre always hits the box; other buttons take their
        // own centre.
        auto *button = Find<QAbstractButton>(name);
        QPoint at = button->rect().center();
        if (auto *box = qobject_cast<QCheckBox *>(button)) {
            QStyleOptionButton option;
            option.initFrom(box);
            at = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center();
        }
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, at);
    }

    CSonarVideoView *Image() { return Child<CSonarVideoView>(&player, "SonarVideoView"); }
    QString DefectText() { return Find<QPushButton>("PipelineDefectBtn")->text(); }

    // Opens a recording through the open button's dialog and pauses it on
    // its first frame.
    bool Open(Operator &op, const QString &path)
    {
        op.openPath = path;
        player.OpenFile();
        if (g_SonarDoc.m_VideoParam.nCurVideoState != 1)
            return false;
        // Stop holds playback on the first frame.
        Click("StopBtn");
        return g_SonarDoc.m_VideoParam.nCurVideoState == 2 && g_SonarDoc.m_VideoParam.nCurFrameIndex == 0;
    }

    // A stroke across the image at a fraction of its radius, between two
    // screen angles (degrees clockwise from the right), clear of the axes.
    void DrawContourStroke(double radiusFraction, double fromDegrees, double toDegrees)
    {
        CSonarVideoView *image = Image();
        const QPointF centre = QRectF(image->rect()).center();
        const double r = image->ImageRadius() * radiusFraction;
        QVector<QPointF> points;
        for (double a = fromDegrees; a <= toDegrees; a += 2.0) {
            const double rad = a * M_PI / 180.0;
            points << centre + QPointF(r * std::cos(rad), r * std::sin(rad));
        }
        MouseDrive::Drag(image, Qt::LeftButton, points);
    }

    // Shows the contour, turns the fitted centre off and editing on, and
    // places the custom centre with a right click beside the image's
    // centre; returns where it went.
    QPoint PlaceCustomCentre()
    {
        Click("bShowWallContour");
        Click("bAutoSetCenter");
        Click("bEditWallContourEnabled");
        CSonarVideoView *image = Image();
        const QPointF at
            = QRectF(image->rect()).center() + QPointF(image->ImageRadius() * 0.2, image->ImageRadius() * 0.15);
        QTest::mouseClick(image, Qt::RightButton, Qt::NoModifier, at.toPoint());
        return image->GetSonarFrame()->m_wallContourParam.ptCenterCustom;
    }

    SonarVideoPlayerDlg player;
    WallContourAnlyseDlg panel;
};

// Reads the document's frame list directly by list index, which starts at 0. panelWhileLinkRecords
// holds LockSonarVideo around its own calls.
CSonarFrame *ListFrame(int i)
{
    return g_SonarDoc.m_SonarVideo.SonarFrame(i);
}

// Every frame row of a recording, one line per row: the XML texts on one
// line each, the beams (last) as hex.
QStringList Rows(const QString &path)
{
    return RecordingFixture::Sqlite(path, "SELECT nFrameIndex, replace(strFrameParam, char(10), ' '), bNormal, "
                                          "replace(strDefectInfo, char(10), ' '), "
                                          "replace(strWallContour, char(10), ' '), hex(FrameData) "
                                          "FROM SonarVideo ORDER BY nFrameIndex")
        .split('\n');
}

// Rows are keyed by nFrameIndex, which is one more than the list index. Frame 2 of the list is
// nFrameIndex 3.
QString Column(const QString &path, const char *column, int row)
{
    return RecordingFixture::Sqlite(
        path, QStringLiteral("SELECT %1 FROM SonarVideo WHERE nFrameIndex = %2").arg(column).arg(row));
}

// Loads the file into a fresh CSonarVideo through its own CFileSNR, apart from the document. It
// returns null if opening or loading fails and closes the file either way.
std::unique_ptr<CSonarVideo> Reload(const QString &path)
{
    auto video = std::make_unique<CSonarVideo>();
    CFileSNR file;
    if (!file.OpenFile(path) || !file.LoadSonarVideoData(video.get()))
        video.reset();
    file.CloseFile();
    return video;
}

// The columns of a RecordingFixture::StoredRows line.
enum StoredColumn { kFrameParam = 1, kNormal, kDefectInfo, kFrameData, kWallContour };

// The stored form of a text field: "text:" and then the uppercase hex of its UTF-8 bytes. For
// example, "false" becomes "text:66616C7365".
QString StoredText(const QString &text)
{
    return QStringLiteral("text:") + QString::fromLatin1(text.toUtf8().toHex().toUpper());
}

// Replaces one '|' field and leaves the others byte for byte; the row needs at least column + 1
// fields.
QString WithColumn(const QString &row, StoredColumn column, const QString &value)
{
    QStringList columns = row.split('|');
    columns[column] = value;
    return columns.join('|');
}

// A stored contour text with the custom centre set, and nothing else
// changed.
QString WithCustomCentre(const QString &row, const QPoint &centre)
{
    // Drops the "text:" prefix and turns the hex back into the contour's XML.
    QString text = QString::fromUtf8(QByteArray::fromHex(row.section('|', kWallContour, kWallContour).section(':', 1).toLatin1()));
    WallContourParam contour;
    if (!contour.fromXMLString(text))
        return QStringLiteral("no contour in ") + row;
    contour.ptCenterCustom = centre;
    return WithColumn(row, kWallContour, StoredText(contour.toXMLString()));
}

// The trigger aborts every UPDATE on the frame table while reads still work. Write-backs then fail
// with this message, and failedWriteBackShowsFileError expects the message in the notice.
void MakeReadOnly(const QString &path)
{
    RecordingFixture::Sqlite(path, "CREATE TRIGGER keep BEFORE UPDATE ON SonarVideo BEGIN "
                                   "SELECT RAISE(ABORT, 'frames are read-only'); END;");
}

} // namespace

// Qt Test runs each private slot as a test, once per data row where a _data slot exists, and calls
// cleanup after each run.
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

    void cleanup();
    void switchesFollowTheirRules_data();
    void switchesFollowTheirRules();
    void blankRadiusBoundByScanRange_data();
    void blankRadiusBoundByScanRange();
    void blankRadiusFollowsRangeAtNextSwitch();
    void angleStepClampedAndUsed_data();
    void angleStepClampedAndUsed();
    void captureDropsEdits();
    void defectButtonNamesCurrentFrame();
    void contourEditSavedIntoItsRowOnly();
    void centreAppliedToEveryRow();
    void judgement_data();
    void judgement();
    void unreadPartsStayAsStored();
    void frameDamageStaysAsStored_data();
    void frameDamageStaysAsStored();
    void judgementOnlyOfAPlayedFrame_data();
    void judgementOnlyOfAPlayedFrame();
    void failedWriteBackShowsFileError_data();
    void failedWriteBackShowsFileError();
    void writeBackOnlyIntoPlayedRecording_data();
    void writeBackOnlyIntoPlayedRecording();

    void panelWhileLinkRecords();
};

void TestContourPanel::colourMapShowsStoredSettings_data()
{
    QTest::addColumn<int>("noise");
    QTest::addColumn<int>("gain");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("palette");
    QTest::addColumn<QString>("shown");  // the list's selected name

    // Expected list names are compared as written; the record's palette index selects among the
    // six entries listed below.
    QTest::newRow("defaults") << 0 << 255 << 1 << 0 << "彩虹";
    QTest::newRow("green kept") << 30 << 200 << 4 << 3 << "绿色";
    QTest::newRow("last palette") << 254 << 255 << 16 << 5 << "灰度负片";
    // An edited configuration file: the list selects nothing and the
    // stored index is left for the table to show as it does.
    QTest::newRow("palette unknown") << 10 << 100 << 2 << 7 << "";
}

// Checks that InitColorMapParam shows the record without changing it. This includes an
// out-of-range palette, where the list selects nothing and the record keeps 7.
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
    // The ranges and page steps of the three sliders: noise 0 to 254, gain 1 to 255, colour scale
    // 1 to 16.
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
    // The palette icon label holds exactly one character, given by its code point.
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
    // Both tables are copied when the signal arrives, so a record whose table is recalculated only
    // after the announcement shows up as a mismatch.
    connect(&cm.panel, &ColorMapDlg::ColorChanged, this, [&] {
        tablesAtAnnouncement << cm.record.vecColorMap;
        expectedTables << TableOf(cm.record);
    });

    // Up and Down keys on the combo box move to the previous or next palette entry.
    if (control == "nImagePalette")
        QTest::keyClick(cm.Palettes(), direction > 0 ? Qt::Key_Down : Qt::Key_Up);
    else
        PageStep(cm.Slider(control.toLatin1().constData()), direction > 0);

    // Exactly one announcement per operator action, carrying the recomputed table.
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

// Paging noise from 0 to 200 pushes gain above it in the record only: gain becomes noise + 1,
// which is 201, while the gain slider stays at 150. The table is built from 200 and 201. Paging
// gain to 160 still leaves the record at 201, and five more pages reach 210, which is above 201,
// so the record takes 210. Announcements total 20 + 1 + 5 = 26.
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

// Re-initialising the shown panel with new settings must repaint the bar. Each pixel row y of a
// bar h high shows table index int(255.0 / h * y). For example, with h 400, row 200 shows index
// 127.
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
        // The same expression as ColorMapView::IndexAtRow, checked separately in colourBarRows.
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

// The image is four rows taller than the bar, so rows below it stay white and show any colour
// drawn beyond its height.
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
        // The outline covers rows 0 and 1 and the last row; for a bar 256 high, rows 255 and 256
        // are skipped.
        if (y < 2 || y >= height - 1)
            continue;  // under the outline
        QCOMPARE(qRed(image.pixel(10, y)), indices.at(i));
    }
}

// Releases the frames under the video lock, because panelWhileLinkRecords fills the list from
// another thread. The display state is reset to a default SonarVideoParam, so no switch or radius
// carries over to the next test.
void TestContourPanel::cleanup()
{
    {
        auto lock = g_SonarDoc.LockSonarVideo();
        g_SonarDoc.m_SonarVideo.Release();
    }
    g_SonarDoc.m_FileSNR.CloseFile();
    g_SonarDoc.m_VideoParam = SonarVideoParam();
}

void TestContourPanel::switchesFollowTheirRules_data()
{
    QTest::addColumn<QString>("start");      // switches on before the panel shows them
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("after");      // switches on afterwards
    QTest::addColumn<QStringList>("enabled");  // of the controls that depend on a switch

    const QStringList overlay = {"bEditWallContourEnabled", "bSaveWallContour", "bApplyToAllSonarFrame",
                                 "bAutoSetCenter"};
    const QStringList turning = {"fCorrectPerAngle", "LeftRotateBtn", "RightRotateBtn"};
    const QStringList manual = {"bManualCorrectFromCorner"};

    // Rules the rows encode: saving, applying, editing and the fitted-centre choice need the
    // overlay. The blank radius needs editing. Manual turning needs roll correction, and the step
    // and rotate buttons need manual turning. A stored switch whose prerequisite is off is dropped
    // when the panel starts.
    QTest::newRow("start of a run") << "AC" << QStringList() << "AC" << manual;
    QTest::newRow("editing needs the overlay") << "EAC" << QStringList() << "AC" << manual;
    QTest::newRow("turning needs the correction") << "AM" << QStringList() << "A" << QStringList();
    QTest::newRow("overlay on") << "AC" << QStringList{"bShowWallContour"} << "SAC" << overlay + manual;
    QTest::newRow("editing on") << "SAC" << QStringList{"bEditWallContourEnabled"} << "SEAC"
                                << overlay + QStringList{"nClearWallContourD"} + manual;
    QTest::newRow("editing off") << "SEAC" << QStringList{"bEditWallContourEnabled"} << "SAC"
                                 << overlay + manual;
    // Turning the overlay off also ends editing, and turning it back on does not restore editing.
    QTest::newRow("overlay off ends editing") << "SEAC" << QStringList{"bShowWallContour"} << "AC" << manual;
    QTest::newRow("overlay back on, editing stays off")
        << "SEAC" << QStringList{"bShowWallContour", "bShowWallContour"} << "SAC" << overlay + manual;
    QTest::newRow("own centre") << "SAC" << QStringList{"bAutoSetCenter"} << "SC" << overlay + manual;
    QTest::newRow("fitted centre again") << "SC" << QStringList{"bAutoSetCenter"} << "SAC" << overlay + manual;
    QTest::newRow("turning on") << "AC" << QStringList{"bManualCorrectFromCorner"} << "ACM" << manual + turning;
    QTest::newRow("correction off ends turning")
        << "ACM" << QStringList{"bCorrectImageFromCorner"} << "A" << QStringList();
    QTest::newRow("correction back on, turning stays off")
        << "ACM" << QStringList{"bCorrectImageFromCorner", "bCorrectImageFromCorner"} << "AC" << manual;
    // Clicks on disabled controls reach no handler, so the switches stay as they started.
    QTest::newRow("disabled controls take no clicks")
        << "A" << QStringList{"bEditWallContourEnabled", "bAutoSetCenter", "bManualCorrectFromCorner", "LeftRotateBtn"}
        << "A" << QStringList();
}

void TestContourPanel::switchesFollowTheirRules()
{
    QFETCH(QString, start);
    QFETCH(QStringList, clicks);
    QFETCH(QString, after);
    QFETCH(QStringList, enabled);

    SonarVideoParam &param = g_SonarDoc.m_VideoParam;
    SetSwitches(param, start);
    Station station;
    for (const QString &name : clicks)
        station.Click(name.toLatin1().constData());

    // The state is checked in the document and in the copy the image paints with, which the panel
    // must update together.
    QCOMPARE(SwitchesOf(param), after);
    // The image was handed the same switches.
    QCOMPARE(SwitchesOf(station.Image()->GetVideoParam()), after);

    for (const char *name : kDependentControls)
        QVERIFY2(station.Find<QWidget>(name)->isEnabled() == enabled.contains(name), name);
    for (const char *name : kAlwaysEnabled)
        QVERIFY2(station.Find<QWidget>(name)->isEnabled(), name);
    QCOMPARE(station.Find<QCheckBox>("bAutoSetCenter")->isChecked(), param.bAutoSetCenter);
    QCOMPARE(station.Find<QCheckBox>("bCorrectImageFromCorner")->isChecked(), param.bCorrectImageFromCorner);
    QCOMPARE(station.Find<QCheckBox>("bManualCorrectFromCorner")->isChecked(), param.bManualCorrectFromCorner);

    auto *show = station.Find<QPushButton>("bShowWallContour");
    auto *edit = station.Find<QPushButton>("bEditWallContourEnabled");
    const QString red = QStringLiteral("color: rgb(255,0,0);");
    // The overlay and editing buttons change text with their switch and turn red while it is on.
    QCOMPARE(show->text(), param.bShowWallContour ? QStringLiteral("隐藏管壁轮廓") : QStringLiteral("显示管壁轮廓"));
    QCOMPARE(show->styleSheet(), param.bShowWallContour ? red : QString());
    QCOMPARE(edit->text(),
             param.bEditWallContourEnabled ? QStringLiteral("禁用管壁编辑") : QStringLiteral("启用管壁编辑"));
    QCOMPARE(edit->styleSheet(), param.bEditWallContourEnabled ? red : QString());
}

void TestContourPanel::blankRadiusBoundByScanRange_data()
{
    QTest::addColumn<int>("scanRadius");  // mm across the scanned disc
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("shown");

    // The maximum is half the scan range, truncated, so 2201 gives 1100. The stored radius is
    // clamped into 10 to maximum and written back: 150 becomes 110 and 5 becomes 10.
    QTest::newRow("default") << 220 << 80 << 110 << 80;
    QTest::newRow("beyond the disc") << 220 << 150 << 110 << 110;
    QTest::newRow("wider range keeps it") << 440 << 150 << 220 << 150;
    QTest::newRow("below the least") << 220 << 5 << 110 << 10;
    QTest::newRow("odd range truncates") << 2201 << 1200 << 1100 << 1100;
}

void TestContourPanel::blankRadiusBoundByScanRange()
{
    QFETCH(int, scanRadius);
    QFETCH(int, stored);
    QFETCH(int, maximum);
    QFETCH(int, shown);

    g_SonarDoc.m_VideoParam.nScanRadius = scanRadius;
    g_SonarDoc.m_VideoParam.nClearWallContourD = stored;
    Station station;
    auto *slider = station.Find<QSlider>("nClearWallContourD");
    QCOMPARE(slider->minimum(), 10);
    QCOMPARE(slider->maximum(), maximum);
    QCOMPARE(slider->pageStep(), 20);
    QCOMPARE(slider->value(), shown);
    QCOMPARE(g_SonarDoc.m_VideoParam.nClearWallContourD, shown);
    QCOMPARE(station.Find<QLineEdit>("nClearWallContourD_Label")->text(), QString::number(shown));
    // The image's copy must hold the clamped value too, not the stored one.
    QCOMPARE(station.Image()->GetVideoParam().nClearWallContourD, shown);

    // With editing on the operator pages the radius up towards the edge.
    station.Click("bShowWallContour");
    station.Click("bEditWallContourEnabled");
    PageStep(slider, true);
    // One page of 20 up, capped at the maximum: the default 80 goes to 100, and 110 at a maximum
    // of 110 stays at 110.
    const int paged = std::min(shown + 20, maximum);
    QCOMPARE(g_SonarDoc.m_VideoParam.nClearWallContourD, paged);
    QCOMPARE(station.Find<QLineEdit>("nClearWallContourD_Label")->text(), QString::number(paged));
    QCOMPARE(station.Image()->GetVideoParam().nClearWallContourD, paged);
}

// The range is read at start and again only when a switch is pressed. Going from 440 to 220 keeps
// a maximum of 220 until the overlay click, which brings the maximum to 110 and clamps the stored
// 200 down to 110.
void TestContourPanel::blankRadiusFollowsRangeAtNextSwitch()
{
    g_SonarDoc.m_VideoParam.nScanRadius = 440;
    g_SonarDoc.m_VideoParam.nClearWallContourD = 200;
    Station station;
    auto *slider = station.Find<QSlider>("nClearWallContourD");
    QCOMPARE(slider->maximum(), 220);

    // A shorter range (another recording, a new setting) changes nothing
    // until the operator presses a switch.
    g_SonarDoc.m_VideoParam.nScanRadius = 220;
    QCOMPARE(slider->maximum(), 220);
    QCOMPARE(g_SonarDoc.m_VideoParam.nClearWallContourD, 200);
    station.Click("bShowWallContour");
    QCOMPARE(slider->maximum(), 110);
    QCOMPARE(g_SonarDoc.m_VideoParam.nClearWallContourD, 110);
    QCOMPARE(station.Image()->GetVideoParam().nClearWallContourD, 110);
}

void TestContourPanel::angleStepClampedAndUsed_data()
{
    QTest::addColumn<float>("configured");
    QTest::addColumn<float>("shown");
    QTest::addColumn<QString>("typed");  // the operator's new step, or none
    QTest::addColumn<int>("lefts");
    QTest::addColumn<int>("rights");
    QTest::addColumn<float>("turned");  // degrees added to the frame's roll

    // The configured step is clamped to 0.1 to 30 and rounded to two places: 0 becomes 0.1 and
    // 1.257 becomes 1.26. Left adds one step to the roll and right subtracts one; for example, two
    // rights of 2.5 turn by -5.
    QTest::newRow("three left of 0.5") << 0.5f << 0.5f << "" << 3 << 0 << 1.5f;
    QTest::newRow("three left, three right") << 0.5f << 0.5f << "" << 3 << 3 << 0.0f;
    QTest::newRow("zero becomes 0.1") << 0.0f << 0.1f << "" << 0 << 2 << -0.2f;
    QTest::newRow("45 becomes 30") << 45.0f << 30.0f << "" << 1 << 0 << 30.0f;
    QTest::newRow("two decimals") << 1.257f << 1.26f << "" << 1 << 0 << 1.26f;
    QTest::newRow("typed step") << 0.5f << 0.5f << "2.5" << 0 << 2 << -5.0f;
}

void TestContourPanel::angleStepClampedAndUsed()
{
    QFETCH(float, configured);
    QFETCH(float, shown);
    QFETCH(QString, typed);
    QFETCH(int, lefts);
    QFETCH(int, rights);
    QFETCH(float, turned);

    QTemporaryDir dir;
    const QString path = dir.filePath("turn.snr");
    // Three frames; the test works on frame 1 after pressing Next once.
    QVERIFY(RecordingFixture::Write(path, {0.0f, 0.5f, 1.0f}));
    g_SonarDoc.m_VideoParam.fCorrectPerAngle = configured;
    Operator op;
    Station station;
    QCOMPARE(g_SonarDoc.m_VideoParam.fCorrectPerAngle, shown);
    QVERIFY(station.Open(op, path));
    station.Click("NextFrameBtn");
    station.Click("bShowWallContour");
    station.Click("bEditWallContourEnabled");
    // The contour is edited before turning starts, so the turn must keep that edit.
    station.DrawContourStroke(0.85, 20, 60);
    const QVector<int> edited = station.Image()->GetSonarFrame()->m_wallContourParam.vecWallContour;
    station.Click("bManualCorrectFromCorner");

    auto *step = station.Find<QDoubleSpinBox>("fCorrectPerAngle");
    QCOMPARE(float(step->value()), shown);
    if (!typed.isEmpty()) {
        step->selectAll();
        QTest::keyClicks(step, typed);
        // Every keystroke writes the spin box value back, so after typing the document holds the
        // typed step.
        QCOMPARE(g_SonarDoc.m_VideoParam.fCorrectPerAngle, typed.toFloat());
    }

    const float before = ListFrame(1)->fProbeCorner;
    for (int i = 0; i < lefts; ++i)
        station.Click("LeftRotateBtn");
    for (int i = 0; i < rights; ++i)
        station.Click("RightRotateBtn");
    // Rolls are floats, so the comparison allows 1e-4 of rounding.
    QVERIFY(qAbs(ListFrame(1)->fProbeCorner - (before + turned)) < 1e-4f);
    // The image turns with the frame and keeps the contour drawn on it.
    QCOMPARE(station.Image()->GetSonarFrame()->fProbeCorner, ListFrame(1)->fProbeCorner);
    QCOMPARE(station.Image()->GetSonarFrame()->m_wallContourParam.vecWallContour, edited);
    // Turning shows no dialog.
    QVERIFY(op.seen.isEmpty());
}

void TestContourPanel::captureDropsEdits()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("capture.snr");
    QVERIFY(RecordingFixture::Write(path, {0.0f, 0.5f}));
    Operator op;
    Station station;
    // Nothing shown yet: the button does nothing.
    station.Click("bCapWallContour");
    QVERIFY(station.Image()->GetSonarFrame()->m_wallContourParam.vecWallContour.isEmpty());

    QVERIFY(station.Open(op, path));
    // A copy of frame 0 gives the contour recomputed from its echoes, without touching the list.
    CSonarFrame fresh;
    fresh.Copy(ListFrame(0));
    fresh.CalcWallContour();
    const QVector<int> fromEchoes = fresh.m_wallContourParam.vecWallContour;

    // A contour differing from the echoes in memory and in the image.
    ListFrame(0)->m_wallContourParam.vecWallContour[5] += 7;
    station.Click("bShowWallContour");
    station.Click("bEditWallContourEnabled");
    station.DrawContourStroke(0.85, 20, 60);
    QVERIFY(station.Image()->GetSonarFrame()->m_wallContourParam.vecWallContour != fromEchoes);

    const QStringList rows = Rows(path);
    station.Click("bCapWallContour");
    QCOMPARE(ListFrame(0)->m_wallContourParam.vecWallContour, fromEchoes);
    QCOMPARE(station.Image()->GetSonarFrame()->m_wallContourParam.vecWallContour, fromEchoes);
    // Capturing recomputes in memory and in the image but writes nothing to the file.
    QCOMPARE(Rows(path), rows);
    QVERIFY(op.seen.isEmpty());
}

void TestContourPanel::defectButtonNamesCurrentFrame()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("defects.snr");
    QVERIFY(RecordingFixture::Write(path, {0.0f, 0.5f, 1.0f}));
    Operator op;
    Station station;
    auto *button = station.Find<QPushButton>("PipelineDefectBtn");
    QCOMPARE(button->text(), QStringLiteral("正常"));
    QCOMPARE(button->styleSheet(), QString());

    QVERIFY(station.Open(op, path));
    // The codes are set straight in memory, not through the judgement dialog. Code 0 still shows
    // as a defect; only the unset value shows the normal text.
    ListFrame(1)->m_defectParam.SetDefectName(10);
    ListFrame(2)->m_defectParam.SetDefectName(0);
    const QString red = QStringLiteral("background-color:rgb(241,231,230);color: rgb(255,0,0);");
    const struct
    {
        const char *button;
        QString text;
        QString style;
    } steps[] = {{"NextFrameBtn", QStringLiteral("（CJ）沉积"), red},
                 {"NextFrameBtn", QStringLiteral("（PL）破裂"), red},
                 {"NextFrameBtn", QStringLiteral("（PL）破裂"), red},  // no frame beyond the last
                 {"PreFrameBtn", QStringLiteral("（CJ）沉积"), red},
                 {"PreFrameBtn", QStringLiteral("正常"), QString()}};
    // Each click moves one frame, and the frame-change signal updates the button's text and
    // colours.
    for (const auto &step : steps) {
        station.Click(step.button);
        QCOMPARE(button->text(), step.text);
        QCOMPARE(button->styleSheet(), step.style);
    }
}

void TestContourPanel::contourEditSavedIntoItsRowOnly()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("edit.snr");
    QVERIFY(RecordingFixture::Write(path, {0.0f, 0.5f, 1.0f, 1.5f, 2.0f}));
    const QStringList before = Rows(path);
    Operator op;
    Station station;
    QVERIFY(station.Open(op, path));
    // The reload made before any edit serves as the reference for every frame.
    auto loaded = Reload(path);
    QVERIFY(loaded);

    station.Click("NextFrameBtn");
    station.Click("NextFrameBtn");
    station.Click("bShowWallContour");
    station.Click("bEditWallContourEnabled");
    station.DrawContourStroke(0.85, 20, 80);
    const QVector<int> edited = station.Image()->GetSonarFrame()->m_wallContourParam.vecWallContour;
    QVERIFY(edited != loaded->SonarFrame(2)->m_wallContourParam.vecWallContour);
    station.Click("bSaveWallContour");
    // A successful save shows exactly one tip and no other window.
    QCOMPARE(op.seen, QStringList{"tip: 已成功保存管壁轮廓编辑"});

    const QStringList after = Rows(path);
    QCOMPARE(after.size(), before.size());
    // Only frame 2's row may change, and within it only the contour field; the beams must stay as
    // stored.
    for (int i = 0; i < before.size(); ++i) {
        if (i == 2)
            continue;
        QCOMPARE(after.at(i), before.at(i));
    }
    QVERIFY(after.at(2).section('|', 4, 4) != before.at(2).section('|', 4, 4));
    QCOMPARE(after.at(2).section('|', -1), before.at(2).section('|', -1));  // the beams

    auto reloaded = Reload(path);
    QVERIFY(reloaded);
    QCOMPARE(reloaded->SonarFrameCount(), 5);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(reloaded->SonarFrame(i)->m_wallContourParam.vecWallContour,
                 i == 2 ? edited : loaded->SonarFrame(i)->m_wallContourParam.vecWallContour);
}

// One centre placed on frame 0 is applied to all three rows, and the beams stay as stored.
void TestContourPanel::centreAppliedToEveryRow()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("centre.snr");
    QVERIFY(RecordingFixture::Write(path, {0.0f, 0.5f, 1.0f}));
    const QStringList before = Rows(path);
    Operator op;
    Station station;
    QVERIFY(station.Open(op, path));
    station.Click("bShowWallContour");
    station.Click("bAutoSetCenter");
    station.Click("bEditWallContourEnabled");

    // A right click sets the wall centre of the shown frame.
    CSonarVideoView *image = station.Image();
    const QPointF at = QRectF(image->rect()).center() + QPointF(image->ImageRadius() * 0.2, image->ImageRadius() * 0.15);
    // SonarPosFromPt turns a screen point into the frame's own coordinates; the test requires a
    // non-negative x there before it clicks.
    const QPoint centre = image->SonarPosFromPt(at);
    QVERIFY(centre.x() >= 0);
    QTest::mouseClick(image, Qt::RightButton, Qt::NoModifier, at.toPoint());
    // The click lands on the rounded pixel, so the expected centre is mapped from at.toPoint()
    // rather than from at.
    QCOMPARE(image->GetSonarFrame()->m_wallContourParam.ptCenterCustom, image->SonarPosFromPt(at.toPoint()));
    const QPoint custom = image->GetSonarFrame()->m_wallContourParam.ptCenterCustom;

    station.Click("bApplyToAllSonarFrame");
    QCOMPARE(op.seen, QStringList{"tip: 已成功应用当前管壁轮廓到所有帧"});
    const QStringList after = Rows(path);
    auto reloaded = Reload(path);
    QVERIFY(reloaded);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(reloaded->SonarFrame(i)->m_wallContourParam.ptCenterCustom, custom);
        QCOMPARE(after.at(i).section('|', -1), before.at(i).section('|', -1));
    }
}

// Judging from playback or from a pause, with the dialog confirmed or cancelled.
void TestContourPanel::judgement_data()
{
    QTest::addColumn<bool>("playing");
    QTest::addColumn<bool>("confirm");

    QTest::newRow("playing, confirmed") << true << true;
    QTest::newRow("playing, cancelled") << true << false;
    QTest::newRow("paused, confirmed") << false << true;
    QTest::newRow("paused, cancelled") << false << false;
}

void TestContourPanel::judgement()
{
    QFETCH(bool, playing);
    QFETCH(bool, confirm);

    QTemporaryDir dir;
    const QString path = dir.filePath("judge.snr");
    QVERIFY(RecordingFixture::Write(path, {0.0f, 0.5f, 1.0f}));
    Operator op;
    Station station;
    QVERIFY(station.Open(op, path));
    station.Click("NextFrameBtn");
    // Play/pause on a paused recording starts playback.
    if (playing)
        station.Click("PlayPauseBtn");
    const QStringList before = Rows(path);
    const int index = g_SonarDoc.m_VideoParam.nCurFrameIndex;
    int stateWhileJudging = -1;
    op.judge = [&](SonarDefectsFoundDlg *dialog) {
        stateWhileJudging = g_SonarDoc.m_VideoParam.nCurVideoState;
        if (confirm)
            JudgeFirstDefect(dialog);
        else
            QTest::mouseClick(dialog->findChild<QPushButton *>("CANCELBTN"), Qt::LeftButton);
    };

    station.Click("PipelineDefectBtn");
    QCOMPARE(op.seen, QStringList{"judgement"});
    // Playback is paused while the dialog is open, in either starting state, and resumes
    // afterwards only if it was playing.
    QCOMPARE(stateWhileJudging, 2);
    QCOMPARE(g_SonarDoc.m_VideoParam.nCurVideoState, playing ? 1 : 2);
    QCOMPARE(station.DefectText(), confirm ? QStringLiteral("（CJ）沉积") : QStringLiteral("正常"));
    // Pausing again stops frames from advancing before the state is checked.
    if (playing)
        station.Click("PlayPauseBtn");

    // Confirming stores code 10; cancelling leaves the unset value -1.
    const int code = confirm ? 10 : -1;
    QCOMPARE(ListFrame(index)->m_defectParam.DefectName, code);
    // One mark per frame, -1 where a frame has no defect.
    QVector<int> marks(3, -1);
    if (confirm)
        marks[index] = 10;
    QCOMPARE(station.Find<CDefectsMarkView>("DefectsMarkView")->Marks(), marks);

    const QStringList after = Rows(path);
    for (int i = 0; i < 3; ++i) {
        if (confirm && i == index) {
            // bNormal uses the stored nFrameIndex, one more than the list index, and becomes
            // "false" on the judged row only.
            QCOMPARE(Column(path, "bNormal", i + 1), QStringLiteral("false"));
            QVERIFY(after.at(i) != before.at(i));
            QCOMPARE(after.at(i).section('|', -1), before.at(i).section('|', -1));
        } else {
            QCOMPARE(after.at(i), before.at(i));
        }
    }
    auto reloaded = Reload(path);
    QVERIFY(reloaded);
    QCOMPARE(reloaded->SonarFrame(index)->m_defectParam.DefectName, code);
}

// A recording whose frames 2 to 8 each hold a part the station cannot
// read. Opening it names them. Applying a centre to all frames changes in
// every row the custom centre only (and writes "FALSE" as "false");
// judging frames 2 and 7 changes their judgements only. Whatever was not
// read, the beams and contour of frames 2 to 4, the parameters of frame 6,
// the judgements of frames 7 and 8, stays byte for byte as stored.
void TestContourPanel::unreadPartsStayAsStored()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("damaged.snr");
    QVERIFY(DamagedRecording::WriteUnreadableParts(path));
    const QStringList before = RecordingFixture::StoredRows(path);
    QCOMPARE(before.size(), 9);
    Operator op;
    Station station;
    QVERIFY(station.Open(op, path));
    QCOMPARE(op.seen, QStringList{"info: " + DamagedRecording::UnreadablePartsNotice()});

    // The centre is set on frame 0 and must differ from the one frame 1 already holds.
    const QPoint custom = station.PlaceCustomCentre();
    QVERIFY(custom != ListFrame(1)->m_wallContourParam.ptCenterCustom);
    station.Click("bApplyToAllSonarFrame");
    QCOMPARE(op.seen.last(), QStringLiteral("tip: 已成功应用当前管壁轮廓到所有帧"));
    QStringList applied;
    for (const QString &row : before)
        applied << WithCustomCentre(row, custom);
    // List frame 4 stores its bNormal as "FALSE"; rewriting the row writes "false" in its place.
    applied[4] = WithColumn(applied[4], kNormal, StoredText("false"));
    const QStringList afterApplying = RecordingFixture::StoredRows(path);
    QCOMPARE(afterApplying.size(), 9);
    // A frame read whole has its sediment measured again as the image
    // measures it; its row takes that with the centre.
    for (int i : {0, 4, 6, 7, 8}) {
        QCOMPARE(WithCustomCentre(afterApplying[i], custom), afterApplying[i]);
        applied[i] = WithColumn(applied[i], kWallContour, afterApplying[i].section('|', kWallContour, kWallContour));
    }
    for (int i = 0; i < 9; ++i) {
        // StoredRowDifference names the fields that differ; an empty result means the rows match
        // byte for byte.
        const QString difference = RecordingFixture::StoredRowDifference(afterApplying[i], applied[i]);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    op.judge = JudgeFirstDefect;
    // Next goes to list frame 1 and five more go to frame 6, which are the "frames 2 and 7" of the
    // comment above.
    station.Click("NextFrameBtn");
    station.Click("PipelineDefectBtn");
    for (int i = 0; i < 5; ++i)
        station.Click("NextFrameBtn");
    QCOMPARE(g_SonarDoc.m_VideoParam.nCurFrameIndex, 6);
    station.Click("PipelineDefectBtn");
    QCOMPARE(op.seen.mid(op.seen.size() - 2), (QStringList{"judgement", "judgement"}));
    const QStringList judged = RecordingFixture::StoredRows(path);
    QCOMPARE(judged.size(), 9);
    for (int i = 0; i < 9; ++i) {
        QString expected = applied[i];
        // A judgement takes both of its columns.
        if (i == 1 || i == 6) {
            QCOMPARE(judged[i].section('|', kNormal, kNormal), StoredText("false"));
            expected = WithColumn(WithColumn(expected, kNormal, StoredText("false")), kDefectInfo,
                                  judged[i].section('|', kDefectInfo, kDefectInfo));
        }
        const QString difference = RecordingFixture::StoredRowDifference(judged[i], expected);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
    auto reloaded = Reload(path);
    QVERIFY(reloaded);
    QCOMPARE(reloaded->SonarFrame(1)->m_defectParam.DefectName, 10);
    QCOMPARE(reloaded->SonarFrame(6)->m_defectParam.DefectName, 10);
}

// Each damage a field file meets in a frame's row, in frame 2: named when
// the recording opens, and byte for byte as stored after the operator
// applies a centre to every frame and judges another frame.
void TestContourPanel::frameDamageStaysAsStored_data()
{
    // Adds one row per entry of DamagedRecording::FrameDamages, whose index this test fetches as
    // "damage".
    AddFrameDamageRows();
}

void TestContourPanel::frameDamageStaysAsStored()
{
    QFETCH(int, damage);
    const DamagedRecording::FrameDamage &d = DamagedRecording::FrameDamages()[damage];
    QTemporaryDir dir;
    const QString path = dir.filePath("damaged.snr");
    QVERIFY(RecordingFixture::Write(path, {0.0f, 0.5f, 1.0f}));
    QVERIFY(DamagedRecording::DamageFrame(path, 2, d));
    // Row 1 of StoredRows is the second frame, the one damaged as frame 2; d.column selects the
    // damaged field.
    const QString stored = RecordingFixture::StoredRows(path)[1].section('|', d.column, d.column);
    Operator op;
    Station station;
    QVERIFY(station.Open(op, path));
    // The notice names frame 2, so a numbering off by one fails here.
    QCOMPARE(op.seen, QStringList{"info: " + d.notice.arg(2)});

    station.PlaceCustomCentre();
    station.Click("bApplyToAllSonarFrame");
    QCOMPARE(op.seen.last(), QStringLiteral("tip: 已成功应用当前管壁轮廓到所有帧"));
    // Writing the centre to every row must leave the damaged field exactly as stored.
    QCOMPARE(RecordingFixture::StoredRows(path)[1].section('|', d.column, d.column), stored);

    op.judge = JudgeFirstDefect;
    station.Click("NextFrameBtn");
    station.Click("NextFrameBtn");
    QCOMPARE(g_SonarDoc.m_VideoParam.nCurFrameIndex, 2);
    // List frame 2 is judged, stored as nFrameIndex 3, so the damaged row is not the one written.
    station.Click("PipelineDefectBtn");
    QCOMPARE(op.seen.last(), QStringLiteral("judgement"));
    QCOMPARE(RecordingFixture::Sqlite(path, "select bNormal from SonarVideo where nFrameIndex = 3"),
             QStringLiteral("false"));
    QCOMPARE(RecordingFixture::StoredRows(path)[1].section('|', d.column, d.column), stored);
}

void TestContourPanel::judgementOnlyOfAPlayedFrame_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QStringList>("seen");
    QTest::addColumn<int>("state");  // play state afterwards

    // Stopped, with nothing open: the button shows nothing and the state stays 0. While acquiring
    // (state 3) it does nothing either.
    QTest::newRow("stopped") << "stopped" << QStringList() << 0;
    QTest::newRow("acquiring") << "acquiring" << QStringList() << 3;
    // Playback pauses for the judgement and stays paused without a frame.
    QTest::newRow("recording without frames") << "empty" << QStringList{"tip: 当前帧没有数据"} << 2;
}

void TestContourPanel::judgementOnlyOfAPlayedFrame()
{
    QFETCH(QString, situation);
    QFETCH(QStringList, seen);
    QFETCH(int, state);

    QTemporaryDir dir;
    const QString path = dir.filePath("judge.snr");
    // An empty frame list still opens and starts playback.
    QVERIFY(RecordingFixture::Write(path, situation == "empty" ? QVector<float>() : QVector<float>{0.0f, 0.5f}));
    const QStringList before = Rows(path);
    Operator op;
    op.judge = JudgeFirstDefect;
    Station station;
    if (situation == "acquiring") {
        QVERIFY(station.Open(op, path));
        QVERIFY(station.player.StartSample(false));
    } else if (situation == "empty") {
        op.openPath = path;
        station.player.OpenFile();
        QCOMPARE(g_SonarDoc.m_VideoParam.nCurVideoState, 1);  // playing
    }

    station.Click("PipelineDefectBtn");
    // 50 ms covers several ticks of the Operator's 10 ms timer, so a dialog that did open would be
    // answered and logged.
    QTest::qWait(50);  // room for a dialog that should not come
    QCOMPARE(op.seen, seen);
    QCOMPARE(g_SonarDoc.m_VideoParam.nCurVideoState, state);
    // Acquisition is ended before the rows are read back.
    if (situation == "acquiring")
        QVERIFY(station.player.ExitSample());
    QCOMPARE(Rows(path), before);
}

void TestContourPanel::failedWriteBackShowsFileError_data()
{
    QTest::addColumn<bool>("judging");  // else saving a contour edit

    QTest::newRow("contour save") << false;
    QTest::newRow("judgement") << true;
}

void TestContourPanel::failedWriteBackShowsFileError()
{
    QFETCH(bool, judging);

    QTemporaryDir dir;
    const QString path = dir.filePath("locked.snr");
    QVERIFY(RecordingFixture::Write(path, {0.0f, 0.5f, 1.0f}));
    Operator op;
    Station station;
    QVERIFY(station.Open(op, path));
    station.Click("NextFrameBtn");
    // The trigger is added after opening and moving to frame 1, so only the write-back fails.
    MakeReadOnly(path);
    const QStringList before = Rows(path);

    QVector<int> edited;
    if (judging) {
        op.judge = JudgeFirstDefect;
        station.Click("PipelineDefectBtn");
        // Judging shows the judgement dialog and then the file error; saving a contour shows only
        // the error.
        QCOMPARE(op.seen.size(), 2);
        QCOMPARE(op.seen.first(), QStringLiteral("judgement"));
        QVERIFY2(op.seen.last().startsWith("info: 缺陷判读未能保存到记录文件"), qPrintable(op.seen.last()));
    } else {
        station.Click("bShowWallContour");
        station.Click("bEditWallContourEnabled");
        station.DrawContourStroke(0.85, 20, 80);
        edited = station.Image()->GetSonarFrame()->m_wallContourParam.vecWallContour;
        station.Click("bSaveWallContour");
        QCOMPARE(op.seen.size(), 1);
        QVERIFY2(op.seen.last().startsWith("info: 管壁轮廓未能保存到记录文件"), qPrintable(op.seen.last()));
    }
    QVERIFY2(op.seen.last().contains("frames are read-only"), qPrintable(op.seen.last()));
    QCOMPARE(Rows(path), before);

    // What the operator did stays in memory, to be saved again.
    if (judging) {
        QCOMPARE(ListFrame(1)->m_defectParam.DefectName, 10);
        QCOMPARE(station.DefectText(), QStringLiteral("（CJ）沉积"));
        QCOMPARE(station.Find<CDefectsMarkView>("DefectsMarkView")->Marks(), QVector<int>({-1, 10, -1}));
    } else {
        QCOMPARE(ListFrame(1)->m_wallContourParam.vecWallContour, edited);
    }
}

void TestContourPanel::writeBackOnlyIntoPlayedRecording_data()
{
    // Acquiring keeps the recording busy; stopping acquisition forgets the recording that was
    // open.
    QTest::addColumn<bool>("acquiring");  // else stopped, no recording open
    QTest::addColumn<QString>("tip");

    QTest::newRow("acquiring") << true << "tip: 正在采集，记录文件忙，编辑未保存";
    QTest::newRow("stopped") << false << "tip: 请先打开声纳文件";
}

void TestContourPanel::writeBackOnlyIntoPlayedRecording()
{
    QFETCH(bool, acquiring);
    QFETCH(QString, tip);

    QTemporaryDir dir;
    const QString path = dir.filePath("earlier.snr");
    QVERIFY(RecordingFixture::Write(path, {0.0f, 0.5f, 1.0f}));
    const QStringList before = Rows(path);
    Operator op;
    Station station;
    // A recording played earlier leaves its frames in the list.
    QVERIFY(station.Open(op, path));
    // Acquisition starts (and, stopped, forgets the open recording).
    QVERIFY(station.player.StartSample(false));
    if (!acquiring)
        QVERIFY(station.player.ExitSample());
    // The earlier frames are still in the list, so the buttons have frames to write but no
    // recording to write them into.
    QVERIFY(g_SonarDoc.SonarFrameCount() > 0);
    // Save and apply are enabled only with the overlay on, so it is switched on first.
    station.Click("bShowWallContour");
    station.Click("bSaveWallContour");
    station.Click("bApplyToAllSonarFrame");
    // Both the save and the apply show the same tip, once each.
    QCOMPARE(op.seen, QStringList({tip, tip}));
    if (acquiring)
        QVERIFY(station.player.ExitSample());
    QCOMPARE(Rows(path), before);
}

// The link thread records turns into the frame list while the operator
// keeps using the panel on the live image.
void TestContourPanel::panelWhileLinkRecords()
{
    const int beamsPerTurn = 60;
    const int turns = 30;
    QTemporaryDir dir;
    // The document records into a new file in the temporary directory while TurnFeeder feeds it
    // turns.
    QVERIFY(TurnFeeder::RecordInto(g_SonarDoc, dir.filePath("live.snr")));

    const QVector<SonarBeamPacket> packets = TurnFeeder::PlainTurn(beamsPerTurn, 100);
    Station station;
    station.Click("bShowWallContour");
    station.Click("bManualCorrectFromCorner");

    // The GUI loop reads this flag while the link thread sets it, so it is atomic.
    std::atomic<bool> done{false};
    std::thread link([&] {
        TurnFeeder::Feed(g_SonarDoc, packets, turns);
        done = true;
    });
    int rounds = 0;
    while (!done) {
        // Cycles through indices 0 to 30, one past the last frame recorded, so the panel also
        // meets frames that are not there yet.
        g_SonarDoc.m_VideoParam.nCurFrameIndex = rounds % (turns + 1);
        station.panel.UpdateDefectInfo();
        // Capturing and turning act on the live image while frames are being appended from the
        // other thread.
        station.Click("bCapWallContour");
        station.Click("LeftRotateBtn");
        ++rounds;
    }
    link.join();
    // Recording stops with the file closed before the frame count is checked.
    g_SonarDoc.m_FileSNR.CloseFile();

    QVERIFY(rounds > 0);
    QCOMPARE(g_SonarDoc.SonarFrameCount(), turns);
    // The recorded frames kept the roll the head reported: turning by hand
    // touched only the GUI's live copy.
    auto lock = g_SonarDoc.LockSonarVideo();
    for (int i = 0; i < turns; ++i)
        QCOMPARE(ListFrame(i)->fProbeCorner, g_SonarDoc.m_SonarVideo.SonarFrame(0)->fProbeCorner);
}

// QTEST_MAIN builds the application object the widgets need and runs every slot. The moc include
// supplies the Q_OBJECT code for the class declared in this file.
QTEST_MAIN(TestContourPanel)
#include "tst_contourpanel.moc"
