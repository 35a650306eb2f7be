// The station in both of its languages, as the operator meets it: started
// by the program's own start-up with nLanguage 1 and 0 and no settings
// file, then walked through every window and box an operator can reach,
// against the fake devices and the upload stand-in. Every visible text is
// collected. In English none may be Chinese but the data the test entered,
// and none may be cut off; in Chinese every text is the one the station
// shows without any translation. The recording, the judged recording, the
// report and the upload made in each language are then compared.
#include "CSonarModelDoc.h"
#include "CSonarVideoView.h"
#include "CSonarWaveBeam.h"
#include "DamagedRecording.h"
#include "DocxPackage.h"
#include "EnglishTranslation.h"
#include "FakeDevicesProgram.h"
#include "KeepGLDriverLoaded.h"
#include "NodeSoapPeer.h"
#include "QSegment.h"
#include "QuickLinkTimings.h"
#include "RecordingFixture.h"
#include "ScreenShot.h"
#include "SettingsFile.h"
#include "StationOperator.h"
#include "StationTest.h"
#include "UploadServiceAddress.h"
#include "VelmoraMainDlg.h"
#include "WaitView.h"
#include "WindowTexts.h"
#include "qMain.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDomDocument>
#include <QGuiApplication>
#include <QLayout>
#include <QLibraryInfo>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QScopedValueRollback>
#include <QTranslator>
#include <QtTest>

#include <functional>
#include <memory>
#include <tuple>
#include <utility>

using namespace StationTest;

namespace {

// The walks: no translation installed at all (the station's own texts),
// then the start-up with each language setting.
const int kNoTranslation = -1;
const int kChinese = 0;
const int kEnglish = 1;

// What the operator types into the parameter panel, and what the recording
// the walk opens holds: data, Chinese in both languages.
const QString kProjectName = QStringLiteral("城东干管检测");
const QString kTestSite = QStringLiteral("建设路");
const QString kTester = QStringLiteral("张工");
const QString kTestUnit = QStringLiteral("市政检测所");
const QString kOwnUnit = QStringLiteral("排水公司");
const QString kStartWell = QStringLiteral("Y01");
const QString kEndWell = QStringLiteral("Y02");
// The fixture's pipe and manholes, described as a Chinese operator did, in
// words that are none of the station's own texts: data taken out before
// the English texts are searched must not hide an untranslated text.
const QString kPipeType = QStringLiteral("截流管道");
const QString kPipeMaterial = QStringLiteral("球墨铸铁管");
const QString kWellType = QStringLiteral("三通井");
const QString kWellMaterial = QStringLiteral("石砌");
const QString kLidMaterial = QStringLiteral("复合材料");
// The report is named after its own title: a file name, data.
const QString kReportName = QStringLiteral("声纳检测报告");
// The project of the damaged recording the walk opens.
const QString kDamagedProject = QStringLiteral("城东干管");

const QStringList &EnteredData()
{
    static const QStringList data{kProjectName, kTestSite, kTester, kTestUnit, kOwnUnit, kPipeType,
                                  kPipeMaterial, kWellType, kWellMaterial, kLidMaterial, kReportName,
                                  kDamagedProject};
    return data;
}

// Debug lines show only with LANGUAGE_DEBUG set.
QtMessageHandler g_testLogger = nullptr;

void Log(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtDebugMsg && !qEnvironmentVariableIsSet("LANGUAGE_DEBUG"))
        return;
    if (QThread::currentThread() == qApp->thread())
        g_testLogger(type, context, text);
}

QString WithoutData(QString text)
{
    for (const QString &data : EnteredData())
        text.remove(data);
    return text;
}

void RemoveTranslators()
{
    for (QTranslator *translator : qApp->findChildren<QTranslator *>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

// A recording's stored record, field by field.
QMap<QString, QString> RecordFields(const QString &xml)
{
    QMap<QString, QString> fields;
    QDomDocument doc;
    doc.setContent(xml);
    const QDomElement record = doc.documentElement().firstChildElement();
    for (QDomElement field = record.firstChildElement(); !field.isNull(); field = field.nextSiblingElement())
        fields.insert(field.tagName(), field.text());
    return fields;
}

// Where two texts part, with a little of each around it.
QString FirstDifference(const QString &a, const QString &b)
{
    int i = 0;
    while (i < a.size() && i < b.size() && a.at(i) == b.at(i))
        ++i;
    return QStringLiteral("at %1:\n%2\n%3").arg(i).arg(a.mid(qMax(0, i - 80), 200), b.mid(qMax(0, i - 80), 200));
}

QString Sql(const QString &snr, const QString &statement)
{
    return RecordingFixture::Sqlite(snr, statement);
}

// What a walk leaves behind to compare.
struct Walk
{
    QVector<ShownText> texts;
    // The busy boxes, which may come and go too fast to be seen.
    QVector<ShownText> passingTexts;
    QStringList places;   // windows and boxes looked at, in order
    QStringList clipped;
    // The manhole defects dialog's width on each segment, as its operator
    // switches to it: a window grows to what a segment needs and never
    // shrinks back.
    QMap<QString, int> wellDefectWidths;
    QString recording;    // made live
    QString judged;       // the fixture, judged in the walk
    QString report;
    QList<QJsonObject> uploaded;
};

} // namespace

class TestLanguage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void translationsComplete();
    void walk_data();
    void walk();
    void englishShowsNoChinese();
    void englishFitsItsRoom();
    void englishWellDefectsKeepTheirWidth();
    void chineseIsTheStationsOwn();
    void storedTheSameInBothLanguages();

private:
    void Click(const char *name) { StationTest::Click(m_dlg.get(), name); }
    // The button first, the dialog's cancel button the next time round.
    static bool PressThenLeave(QDialog *dialog, int step, const char *button)
    {
        StationTest::Click(dialog, step == 0 ? button : "CANCELBtn");
        return true;
    }

    void StartStation(int language);
    void DumpWalk(int language) const;
    QString Folder() const;
    void Look(const QString &place, QWidget *window, bool passing = false);
    void LookAtModal(QWidget *modal);
    void LookAtEveryTab(const QString &place);
    bool OnDialog(QDialog *dialog, int step);
    bool StepDialog(QDialog *dialog, int step);
    void EnterSurveyData();
    void SendChord(Qt::Key key);

    void WalkMainWindow();
    void WalkSettings();
    void WalkWellDefects();
    void WalkLiveSurvey();
    void WalkPlayback();
    void WalkJudgement();
    void WalkMergeAnd3D();
    void WalkVideoExport();
    void WalkUpload();
    void WalkReport();

    QTemporaryDir m_dir;
    QString m_fixture;
    QString m_mergeFixture;
    FakeDevicesProgram m_devices;
    NodeSoapPeer m_peer;
    std::unique_ptr<VelmoraMainDlg> m_dlg;
    std::unique_ptr<StationOperator> m_operator;
    int m_language = kNoTranslation;
    Walk m_walk;                    // the walk under way
    QMap<int, Walk> m_walks;        // by language
    QHash<QString, int> m_looks;    // how often a place was looked at
    // A look lets the event loop run for its picture, and so does a dialog
    // at work (an upload): the operator waits for them.
    bool m_bLooking = false;
    // A busy box's picture may take long enough for the work behind it to
    // end and put up its box, which must still be looked at.
    bool m_bLookingInPassing = false;
    QSet<QDialog *> m_handling;
    QList<QDialog *> m_lookAfterStep;
};

void TestLanguage::initTestCase()
{
    g_testLogger = qInstallMessageHandler(Log);
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    qApp->setQuitOnLastWindowClosed(false);
    KeepGLDriverLoaded();
    QVERIFY(m_dir.isValid());
    QVERIFY(m_devices.Start({QStringLiteral("--quiet"), QStringLiteral("--beams"), QStringLiteral("180"),
                             QStringLiteral("--samples"), QStringLiteral("300"), QStringLiteral("--rate"),
                             QStringLiteral("1800"), QStringLiteral("--step"), QStringLiteral("500")}));
    m_devices.PointLinks();
    g_SonarDoc.m_SonarCtrl.SetTimings(QuickLinkTimings(1000, 500));
    g_SonarDoc.m_WinchCtrl.SetTimings(QuickLinkTimings(1000, 500));
    QVERIFY2(m_peer.Start(), qPrintable(m_peer.Errors()));
    UploadServiceAddress::PointAt(m_peer.Url());

    // A recording a Chinese operator made: its records are data in both
    // languages.
    SonarProjectParam project;
    project.strProjectName = kProjectName;
    project.strTestSite = kTestSite;
    project.strTester = kTester;
    project.strTestUnit = kTestUnit;
    SonarPipelineParam pipeline;
    pipeline.startWell.strID = kStartWell;
    pipeline.endWell.strID = kEndWell;
    for (WellParam *well : {&pipeline.startWell, &pipeline.endWell}) {
        well->strType = kWellType;
        well->strWellMaterial = kWellMaterial;
        well->strLidMaterial = kLidMaterial;
    }
    pipeline.strPipeType = kPipeType;
    pipeline.strPipeMaterial = kPipeMaterial;
    pipeline.strOwnUnit = kOwnUnit;
    pipeline.nPipeDiameter = 100;
    m_fixture = m_dir.filePath(QStringLiteral("survey.snr"));
    QVERIFY(RecordingFixture::Write(m_fixture, {0.0f, 0.5f, 1.0f, 1.5f, 2.0f, 2.5f}, RecordingFixture::SmallPipe(),
                                    project, pipeline));
    // The recording the merge dialog lists: distances that show all the
    // digits the list gives them.
    m_mergeFixture = m_dir.filePath(QStringLiteral("to-merge.snr"));
    QVERIFY(RecordingFixture::Write(m_mergeFixture, {0.580001f, 1.16f, 12.3456f}, RecordingFixture::SmallPipe(), project,
                                    pipeline));
}

void TestLanguage::cleanupTestCase()
{
    m_dlg.reset();
    m_operator.reset();
    RemoveTranslators();
    m_devices.Quit();
    QFile::remove(ConfigFile());
    QFile::remove(ParamFile());
}

// ---------------------------------------------------------------- the translation

// The sources' texts as the translation tools find them today, each with an
// English translation that keeps its numbered places, its line breaks and,
// for the comma-joined lists, its number of items.
void TestLanguage::translationsComplete()
{
    QTemporaryDir dir;
    const QString ts = dir.filePath(QStringLiteral("English.ts"));
    QVERIFY(QFile::copy(QStringLiteral(ARDVANE_SOURCE_DIR "/Language/English.ts"), ts));
    QVERIFY(QFile::setPermissions(ts, QFile::ReadOwner | QFile::WriteOwner));
    QStringList arguments{QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                          QStringLiteral("-source-language"), QStringLiteral("zh_CN"),
                          QStringLiteral("-target-language"), QStringLiteral("en")};
    arguments << QStringLiteral(ARDVANE_TRANSLATED_FOLDERS).split(QLatin1Char(','));
    arguments << QStringLiteral("-ts") << ts;
    QProcess lupdate;
    lupdate.setWorkingDirectory(QStringLiteral(ARDVANE_SOURCE_DIR));
    lupdate.start(QLibraryInfo::location(QLibraryInfo::BinariesPath) + QStringLiteral("/lupdate"), arguments);
    QVERIFY(lupdate.waitForFinished(120000));
    QCOMPARE(lupdate.exitCode(), 0);

    QFile file(ts);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDomDocument doc;
    QVERIFY(doc.setContent(&file));
    const QRegularExpression places(QStringLiteral("%\\d"));
    QStringList faults;
    int messages = 0;
    const QDomNodeList contexts = doc.elementsByTagName(QStringLiteral("context"));
    for (int c = 0; c < contexts.size(); ++c) {
        const QDomElement context = contexts.at(c).toElement();
        const QString name = context.firstChildElement(QStringLiteral("name")).text();
        for (QDomElement message = context.firstChildElement(QStringLiteral("message")); !message.isNull();
             message = message.nextSiblingElement(QStringLiteral("message"))) {
            const QDomElement translation = message.firstChildElement(QStringLiteral("translation"));
            const QString type = translation.attribute(QStringLiteral("type"));
            if (type == QLatin1String("vanished") || type == QLatin1String("obsolete"))
                continue;
            // Blank texts (the parser drops them) need no words.
            if (message.firstChildElement(QStringLiteral("source")).text().isEmpty())
                continue;
            ++messages;
            const QString source = message.firstChildElement(QStringLiteral("source")).text();
            const QString english = translation.text();
            const QString where = name + QStringLiteral(": ") + source;
            if (type == QLatin1String("unfinished") || english.isEmpty()) {
                faults << QStringLiteral("no translation: ") + where;
                continue;
            }
            QStringList sourcePlaces, englishPlaces;
            for (auto m = places.globalMatch(source); m.hasNext();)
                sourcePlaces << m.next().captured();
            for (auto m = places.globalMatch(english); m.hasNext();)
                englishPlaces << m.next().captured();
            sourcePlaces.sort();
            englishPlaces.sort();
            if (sourcePlaces != englishPlaces)
                faults << QStringLiteral("numbered places differ: ") + where;
            if (source.count(QLatin1Char('\n')) != english.count(QLatin1Char('\n')))
                faults << QStringLiteral("line breaks differ: ") + where;
            if (source.count(QLatin1Char(',')) >= 2 && source.count(QLatin1Char(',')) != english.count(QLatin1Char(',')))
                faults << QStringLiteral("list items differ: ") + where;
            if (EnglishTranslation::HasChinese(english))
                faults << QStringLiteral("Chinese in the translation: ") + where;
        }
    }
    QVERIFY(messages > 0);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

// ---------------------------------------------------------------- the walks

void TestLanguage::walk_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("no translation") << kNoTranslation;
    QTest::newRow("Chinese") << kChinese;
    QTest::newRow("English") << kEnglish;
}

void TestLanguage::walk()
{
    QFETCH(int, language);
    StartStation(language);
    m_walk = Walk();
    m_looks.clear();
    QVERIFY(QDir().mkpath(Folder()));

    m_operator = std::make_unique<StationOperator>();
    m_operator->onShown = [this](QWidget *modal) { LookAtModal(modal); };
    // The busy boxes lie over the window, not modal: watched for as well.
    QTimer busyBoxes;
    QSet<QString> busySeen;
    connect(&busyBoxes, &QTimer::timeout, this, [this, &busySeen] {
        if (!m_dlg || m_bLooking)
            return;
        for (WaitView *wait : m_dlg->findChildren<WaitView *>())
            if (wait->isVisible() && !busySeen.contains(wait->title())) {
                busySeen << wait->title();
                Look(QStringLiteral("WaitView"), wait, true);
            }
    });
    busyBoxes.start(10);
    m_operator->onDialog = [this](QDialog *dialog, int step) { return OnDialog(dialog, step); };
    m_dlg = std::make_unique<VelmoraMainDlg>();
    m_dlg->show();
    // Without a window manager nothing maximises the window: it is given
    // the screen as a maximised window has it.
    m_dlg->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    QVERIFY(QTest::qWaitForWindowExposed(m_dlg.get()));

    WalkMainWindow();
    WalkWellDefects();
    WalkSettings();
    WalkLiveSurvey();
    WalkPlayback();
    WalkJudgement();
    WalkMergeAnd3D();
    WalkVideoExport();
    WalkUpload();
    WalkReport();

    m_dlg.reset();
    m_operator.reset();
    m_walks.insert(language, m_walk);
    DumpWalk(language);
}

// For a person looking into a failure: every text of the walk, one a line,
// in the folder LANGUAGE_DUMP names.
void TestLanguage::DumpWalk(int language) const
{
    const QString folder = qEnvironmentVariable("LANGUAGE_DUMP");
    if (folder.isEmpty())
        return;
    QFile file(QDir(folder).filePath(QStringLiteral("walk%1.txt").arg(language + 1)));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QStringList lines;
    for (const ShownText &shown : m_walk.texts + m_walk.passingTexts)
        lines << (shown.qtOwn ? QStringLiteral("[qt] ") : QString()) + shown.where + QStringLiteral(": ")
                     + QString(shown.text).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    lines << QStringLiteral("--- clipped") << m_walk.clipped;
    lines << QStringLiteral("--- manhole defects dialog width");
    for (auto width = m_walk.wellDefectWidths.cbegin(); width != m_walk.wellDefectWidths.cend(); ++width)
        lines << QStringLiteral("%1: %2 px").arg(width.key()).arg(width.value());
    file.write(lines.join(QLatin1Char('\n')).toUtf8());
}

// The station as start-up leaves it for the language, with no settings
// file before it but the configuration's language; then the folders and
// recording step the test works with, which are no texts.
void TestLanguage::StartStation(int language)
{
    m_language = language;
    RemoveTranslators();
    QFile::remove(ParamFile());
    QFile::remove(ConfigFile());
    SonarSysConfigParam system;
    system.nLanguage = language == kEnglish ? kEnglish : kChinese;
    QVERIFY(SettingsFile::Write(ConfigFile(), QStringLiteral("ZEK_CONFIG"), [&](QDomDocument &doc, QDomElement &root) {
        QDomElement record = doc.createElement(QStringLiteral("SonarSysConfigParam"));
        QDomElement field = doc.createElement(QStringLiteral("nLanguage"));
        field.appendChild(doc.createTextNode(QString::number(system.nLanguage)));
        record.appendChild(field);
        root.appendChild(record);
    }));
    if (language != kNoTranslation)
        PrepareStation();
    else
        RemoveTranslators();
    // The process ran other walks before: the records start again from the
    // defaults as this start-up gives them.
    g_SonarDoc.ReopenINIFileWithDefaults();
    QCOMPARE(g_SonarDoc.m_SysConfigParam.nLanguage, system.nLanguage);

    g_SonarDoc.SetVideoState(Stopped);
    {
        auto lock = g_SonarDoc.LockSonarVideo();
        g_SonarDoc.m_SonarVideo.Release();
    }
    g_SonarDoc.m_SysConfigParam.strVideoPath = Folder();
    g_SonarDoc.m_SysConfigParam.strCatchPicPath = Folder();
    g_SonarDoc.m_SysConfigParam.nStepDistanceToRecord = 0;
    Display().strVideoPath = Folder();
    g_SonarDoc.SonarIOCtrlChanged();
}

QString TestLanguage::Folder() const
{
    return m_dir.filePath(QStringLiteral("walk%1").arg(m_language + 1));
}

void TestLanguage::Look(const QString &place, QWidget *window, bool passing)
{
    const QScopedValueRollback<bool> looking(m_bLooking, true);
    const QScopedValueRollback<bool> inPassing(m_bLookingInPassing, passing);
    const int seen = m_looks[place]++;
    const QString name = seen == 0 ? place : QStringLiteral("%1 %2").arg(place).arg(seen + 1);
    if (!passing)
        m_walk.places << name;
    for (ShownText shown : WindowTexts::Of(window)) {
        shown.where = name + QStringLiteral(" > ") + shown.where;
        // Each walk works in a folder of its own.
        shown.text.replace(Folder(), QStringLiteral("<folder>"));
        (passing ? m_walk.passingTexts : m_walk.texts) << shown;
    }
    for (const QString &clipped : WindowTexts::Clipped(window))
        m_walk.clipped << name + QStringLiteral(" > ") + clipped;
    static const char *const kLanguageNames[] = {"none", "zh", "en"};
    ScreenShot::Window(*window, QStringLiteral("%1-%2").arg(QLatin1String(kLanguageNames[m_language + 1]), name));
}

// Every box and dialog is looked at as it comes up, before it is answered.
void TestLanguage::LookAtModal(QWidget *modal)
{
    if (m_bLooking && !m_bLookingInPassing)
        return;
    // A dialog that comes up again while its own step still runs (a file
    // chosen and being loaded behind it) is looked at once the step is
    // over: half-way, what it shows depends on how far the work has got.
    if (auto *dialog = qobject_cast<QDialog *>(modal); dialog && m_handling.contains(dialog)) {
        if (!m_lookAfterStep.contains(dialog))
            m_lookAfterStep << dialog;
        return;
    }
    Look(QString::fromLatin1(modal->metaObject()->className()), modal, modal->inherits("WaitView"));
}

void TestLanguage::LookAtEveryTab(const QString &place)
{
    for (QTabWidget *tabs : m_dlg->findChildren<QTabWidget *>()) {
        const int shown = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
            QCOMPARE(tabs->currentIndex(), i);
            Look(QStringLiteral("%1, %2 tab %3").arg(place, tabs->objectName()).arg(i), m_dlg.get());
        }
        tabs->setCurrentIndex(shown);
    }
}

// The dialogs the main window opens, one step each time they are the
// active modal window again.
bool TestLanguage::OnDialog(QDialog *dialog, int step)
{
    if (m_bLooking || m_handling.contains(dialog))
        return false;
    m_handling.insert(dialog);
    const bool stepped = StepDialog(dialog, step);
    m_handling.remove(dialog);
    if (m_lookAfterStep.removeAll(dialog) > 0 && dialog->isVisible())
        LookAtModal(dialog);
    return stepped;
}

bool TestLanguage::StepDialog(QDialog *dialog, int step)
{
    const QString kind = QString::fromLatin1(dialog->metaObject()->className());
    if (kind == QLatin1String("SonarSysParamConfigDlg")) {
        if (step == 0) {
            auto *tabs = dialog->findChild<QTabWidget *>();
            for (int i = 0; tabs && i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                Look(kind + QStringLiteral(" tab %1").arg(i), dialog);
            }
            if (tabs)
                tabs->setCurrentIndex(0);
            auto *lists = Find<QListWidget>(dialog, "listWidget_key");
            for (int row = 0; row < lists->count(); ++row) {
                const QRect item = lists->visualItemRect(lists->item(row));
                QTest::mouseClick(lists->viewport(), Qt::LeftButton, {}, item.center());
                Look(kind + QStringLiteral(" list %1").arg(row), dialog);
            }
            if (tabs)
                tabs->setCurrentIndex(tabs->count() - 1);
            StationTest::Click(dialog, "DistanceCorrectionConfig");
            return true;
        }
        StationTest::Click(dialog, "CANCELBtn");
        return true;
    }
    // Without the winch the distance cannot be zeroed: a tip says so.
    if (kind == QLatin1String("SonarDistanceCorrectionConfig"))
        return PressThenLeave(dialog, step, "DistanceClearBtn");
    if (kind == QLatin1String("WellDefectOptionsDlg")) {
        auto *segment = dialog->findChild<QSegment *>(QStringLiteral("segWellType"));
        for (const auto &[index, name] : {std::pair{1, QStringLiteral("gully")}, std::pair{0, QStringLiteral("manhole")}}) {
            segment->setCurrentIndex(index, true);
            dialog->layout()->activate();
            m_walk.wellDefectWidths.insert(name, dialog->width());
            Look(kind + QLatin1Char(' ') + name, dialog);
        }
        dialog->reject();
        return true;
    }
    if (kind == QLatin1String("SonarDefectsFoundDlg")) {
        // (CJ) sediment, grade 2, as the operator picks them.
        Find<QComboBox>(dialog, "DefectName")->setCurrentIndex(1);
        Find<QComboBox>(dialog, "DefectLevel")->setCurrentIndex(1);
        Look(kind + QStringLiteral(" sediment"), dialog);
        StationTest::Click(dialog, "OKBTN");
        return true;
    }
    // Nothing chosen to merge: a tip says so. Then the recording to merge
    // is chosen, its frames are listed, and the operator leaves.
    if (kind == QLatin1String("MergeFileDlg")) {
        if (step == 0) {
            StationTest::Click(dialog, "OKBtn");
        } else if (step == 1) {
            m_operator->files << m_mergeFixture;
            StationTest::Click(dialog, "SelMergeFilePathNameBtn");
        } else {
            if (Find<QListWidget>(dialog, "listWidget")->count() == 0)
                return false;
            Look(kind + QStringLiteral(" list"), dialog);
            StationTest::Click(dialog, "CANCELBtn");
        }
        return true;
    }
    if (kind == QLatin1String("C3DModelDlg")) {
        for (const char *view : {"Pipe3DShowInSide", "Pipe3DShowOutSide", "DrawModeFill", "DrawModePoint"}) {
            StationTest::Click(dialog, view);
            Look(kind + QLatin1Char(' ') + QLatin1String(view), dialog);
        }
        StationTest::Click(dialog, "Back");
        return true;
    }
    if (kind == QLatin1String("GenerateVideoDlg")) {
        if (step == 0) {
            StationTest::Click(dialog, "OKBtn");
            return true;
        }
        // The export ends with a question, which the operator declines.
        if (dialog->findChild<QPushButton *>(QStringLiteral("OKBtn"))->isEnabled()) {
            Look(kind + QStringLiteral(" done"), dialog);
            StationTest::Click(dialog, "CANCELBtn");
            return true;
        }
        return false;
    }
    if (kind == QLatin1String("SonarUploadDlg")) {
        StationTest::Click(dialog, "SendBtn");
        Look(kind + QStringLiteral(" sent"), dialog);
        dialog->reject();
        return true;
    }
    dialog->reject();
    return true;
}

void TestLanguage::EnterSurveyData()
{
    const auto enter = [this](const char *table, int row, int column, const QString &text) {
        QAbstractItemModel *model = Find<QTableView>(m_dlg.get(), table)->model();
        QVERIFY(model->setData(model->index(row, column), text, Qt::EditRole));
    };
    enter("ProjectParamTableView", 1, 1, kTester);
    enter("ProjectParamTableView", 3, 1, kTestSite);
    enter("ProjectParamTableView", 4, 1, kProjectName);
    enter("PipelineParamTableView", 0, 0, kStartWell);
    enter("PipelineParamTableView", 8, 0, kEndWell);
    Click("SaveChangesBtn");
}

void TestLanguage::SendChord(Qt::Key key)
{
    for (const auto &[type, k, modifiers] : {std::tuple{QEvent::KeyPress, int(Qt::Key_Control), Qt::ControlModifier},
                                             std::tuple{QEvent::KeyPress, int(key), Qt::ControlModifier},
                                             std::tuple{QEvent::KeyRelease, int(key), Qt::ControlModifier},
                                             std::tuple{QEvent::KeyRelease, int(Qt::Key_Control), Qt::NoModifier}}) {
        QKeyEvent event(type, k, modifiers);
        QApplication::sendEvent(m_dlg.get(), &event);
    }
}

// ---------------------------------------------------------------- the walk's stops

void TestLanguage::WalkMainWindow()
{
    LookAtEveryTab(QStringLiteral("idle"));
    Click("HelpBtn");
    Click("AboutBtn");
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

// The defect row of the pipeline table opens the well-defect options.
void TestLanguage::WalkWellDefects()
{
    auto *tabs = Find<QTabWidget>(m_dlg.get(), "tabWidget_2");
    tabs->setCurrentIndex(0);
    EnterSurveyData();
    auto *pipeline = Find<QTableView>(m_dlg.get(), "PipelineParamTableView");
    const QModelIndex defects = pipeline->model()->index(4, 0);
    pipeline->scrollTo(defects);
    QTest::mouseClick(pipeline->viewport(), Qt::LeftButton, {}, pipeline->visualRect(defects).center());
    QTRY_VERIFY(m_looks.contains(QStringLiteral("WellDefectOptionsDlg")));
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

void TestLanguage::WalkSettings()
{
    Click("SysParamConfigBtn");
    QTRY_VERIFY(m_looks.contains(QStringLiteral("SonarDistanceCorrectionConfig")));
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), kLiveWait);
}

// Acquisition, preview with the wall contour and its sediment shown, a
// recording, and the questions and tips met on the way.
void TestLanguage::WalkLiveSurvey()
{
    Click("SampleDataBtn");
    QCOMPARE(Display().nCurVideoState, int(Sampling));
    // Both link glyphs of the player's button row show the links up.
    const auto glyph = [this](const char *flag) { return Find<QAbstractButton>(m_dlg.get(), flag)->text(); };
    QTRY_VERIFY_WITH_TIMEOUT(glyph("SonarConnectStateFlag") == QString(QChar(0xE693))
                                 && glyph("WinchConnectStateFlag") == QString(QChar(0xE63C)),
                             kLiveWait);
    Look(QStringLiteral("acquiring"), m_dlg.get());
    Click("PreviewBtn");
    Click("bShowWallContour");
    // The image draws its own copy of the frame, sediment label and all,
    // taken when the main window hears of a turn: after the document has it.
    const CSonarFrame *shown = Find<CSonarVideoView>(m_dlg.get(), "SonarVideoView")->GetSonarFrame();
    QTRY_VERIFY_WITH_TIMEOUT(shown->WaveBeamCount() > 0 && shown->WaveBeam(0)->nDataLen > 0, kLiveWait);
    // The measuring ring and the grid carry labels of their own; a look
    // draws the view afresh, labels and all.
    Click("bShowMeasureRing");
    Click("bShowGridScal");
    Look(QStringLiteral("preview"), m_dlg.get());
    Click("bShowMeasureRing");
    Click("bShowGridScal");

    m_operator->answers << true;
    Click("RecordBtn");
    QCOMPARE(Display().nCurSampleState, int(Recording));
    QTRY_VERIFY_WITH_TIMEOUT(g_SonarDoc.SonarFrameCount() >= 3, kLiveWait);
    Look(QStringLiteral("recording"), m_dlg.get());
    // Stopping the scan would end the recording: the operator declines.
    m_operator->answers << false;
    Click("PreviewBtn");
    QCOMPARE(Display().nCurSampleState, int(Recording));
    Click("CloseBtn");
    m_operator->answers << true;
    Click("RecordBtn");
    QCOMPARE(Display().nCurSampleState, int(Idle));
    Click("bShowWallContour");
    Click("SampleDataBtn");
    QCOMPARE(Display().nCurVideoState, int(Stopped));

    const QDir work(QDir(Folder()).filePath(kProjectName));
    const QStringList made = work.entryList({QStringLiteral("*.snr")}, QDir::Files);
    QCOMPARE(made.size(), 1);
    m_walk.recording = work.filePath(made.first());
}

void TestLanguage::WalkPlayback()
{
    // A recording with a damaged frame opens with a box naming it.
    const QString damaged = QDir(Folder()).filePath(QStringLiteral("damaged.snr"));
    DamagedRecording::Sizes sizes;
    sizes.samples = 3000;
    QVERIFY(DamagedRecording::Write(damaged, DamagedRecording::HugeSamples, sizes));
    m_operator->files << damaged;
    // Boxes were looked at before: this one is the next.
    const int boxesBefore = m_looks.value(QStringLiteral("frmMessageBox"));
    Click("OpenFileBtn");
    QTRY_COMPARE(Display().nCurVideoState, int(Playing));
    // The box comes once the load is done, which a busy machine may take
    // a while over.
    QTRY_VERIFY_WITH_TIMEOUT(m_looks.value(QStringLiteral("frmMessageBox")) > boxesBefore, kLiveWait);
    QVERIFY(!m_operator->Seen(QStringLiteral("info:")).filter(QRegularExpression(QStringLiteral("(帧|Frame )2: "))).isEmpty());
    Click("StopBtn");

    m_walk.judged = QDir(Folder()).filePath(QStringLiteral("survey.snr"));
    QVERIFY(QFile::copy(m_fixture, m_walk.judged));
    m_operator->files << m_walk.judged;
    Click("OpenFileBtn");
    QTRY_COMPARE(Display().nCurVideoState, int(Playing));
    LookAtEveryTab(QStringLiteral("playing"));
    Click("FastForwardBtn");
    Click("PlayPauseBtn");
    QCOMPARE(Display().nCurVideoState, int(Paused));
    Look(QStringLiteral("paused"), m_dlg.get());
    Click("bShowWallContour");
    Click("bEditWallContourEnabled");
    Look(QStringLiteral("editing the contour"), m_dlg.get());
    Click("bEditWallContourEnabled");
    Click("bShowWallContour");
}

void TestLanguage::WalkJudgement()
{
    Click("NextFrameBtn");
    Click("PipelineDefectBtn");
    QTRY_VERIFY(m_looks.contains(QStringLiteral("SonarDefectsFoundDlg sediment")));
    QTRY_VERIFY(!QApplication::activeModalWidget());
    Look(QStringLiteral("judged"), m_dlg.get());
    // The button shows whichever defect a frame was judged to have.
    auto *button = Find<QAbstractButton>(m_dlg.get(), "PipelineDefectBtn");
    const QFontMetrics metrics(button->font());
    for (int code = SonarDefectParam::kNormal; code < SonarDefectParam::kDefectCodeCount; ++code) {
        const QString name = SonarDefectParam::Shown(SonarDefectParam().strDefectName(code));
        if (metrics.horizontalAdvance(name) > button->width())
            m_walk.clipped << QStringLiteral("PipelineDefectBtn: \"%1\" needs %2 px, has %3")
                                  .arg(name).arg(metrics.horizontalAdvance(name)).arg(button->width());
    }
}

void TestLanguage::WalkMergeAnd3D()
{
    Click("PlayPauseBtn");
    QCOMPARE(Display().nCurVideoState, int(Playing));
    SendChord(Qt::Key_M);
    QTRY_VERIFY(m_looks.contains(QStringLiteral("MergeFileDlg")));
    QTRY_VERIFY(!QApplication::activeModalWidget());
    Click("PlayPauseBtn");
    Click("Show3DBtn");
    QTRY_VERIFY(m_looks.contains(QStringLiteral("C3DModelDlg")));
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

void TestLanguage::WalkVideoExport()
{
    m_operator->answers << false;
    Click("GenerateVideoBtn");
    QTRY_VERIFY_WITH_TIMEOUT(m_looks.contains(QStringLiteral("GenerateVideoDlg done")), kLiveWait);
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

void TestLanguage::WalkUpload()
{
    const int before = m_peer.Received().size();
    SendChord(Qt::Key_U);
    QTRY_VERIFY_WITH_TIMEOUT(m_looks.contains(QStringLiteral("SonarUploadDlg sent")), kLiveWait);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    m_walk.uploaded = m_peer.Received().mid(before);
    QVERIFY(!m_walk.uploaded.isEmpty());
}

void TestLanguage::WalkReport()
{
    m_walk.report = QDir(Folder()).filePath(QStringLiteral("report.doc"));
    m_operator->files << m_walk.report;
    m_operator->answers << false;
    Click("GenerateReportBtn");
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_walk.report) && !QApplication::activeModalWidget(), 120000);
}

// ---------------------------------------------------------------- what the walks found

void TestLanguage::englishShowsNoChinese()
{
    if (!m_walks.contains(kEnglish))
        QSKIP("the English walk did not run");
    QStringList chinese;
    const Walk &english = m_walks[kEnglish];
    for (const ShownText &shown : english.texts + english.passingTexts)
        if (EnglishTranslation::HasChinese(WithoutData(shown.text)))
            chinese << shown.where + QStringLiteral(": ") + shown.text;
    chinese.removeDuplicates();
    QVERIFY2(chinese.isEmpty(), qPrintable(chinese.join(QLatin1Char('\n'))));
    // The walk saw every place the Chinese one saw.
    if (m_walks.contains(kChinese))
        QCOMPARE(m_walks.value(kEnglish).places, m_walks.value(kChinese).places);
}

void TestLanguage::englishFitsItsRoom()
{
    if (!m_walks.contains(kEnglish))
        QSKIP("the English walk did not run");
    QStringList clipped = m_walks.value(kEnglish).clipped;
    clipped.removeDuplicates();
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
}

// The longer English names must not stretch the dialog across the screen:
// it keeps about the width it has in Chinese on both segments.
void TestLanguage::englishWellDefectsKeepTheirWidth()
{
    if (!m_walks.contains(kEnglish) || !m_walks.contains(kChinese))
        QSKIP("the walks did not run");
    const QMap<QString, int> chinese = m_walks.value(kChinese).wellDefectWidths;
    const QMap<QString, int> english = m_walks.value(kEnglish).wellDefectWidths;
    QCOMPARE(english.keys(), chinese.keys());
    const double kRoom = 1.1;
    for (auto width = english.cbegin(); width != english.cend(); ++width)
        QVERIFY2(width.value() <= kRoom * chinese.value(width.key()),
                 qPrintable(QStringLiteral("%1: %2 px in English, %3 px in Chinese")
                                .arg(width.key()).arg(width.value()).arg(chinese.value(width.key()))));
}

// With nLanguage 0 the station's texts are the ones it shows without any
// translation, text for text; only Qt's own dialogs and standard buttons
// turn Chinese.
void TestLanguage::chineseIsTheStationsOwn()
{
    if (!m_walks.contains(kChinese) || !m_walks.contains(kNoTranslation))
        QSKIP("the walks did not run");
    const Walk chinese = m_walks.value(kChinese);
    const Walk own = m_walks.value(kNoTranslation);
    QCOMPARE(chinese.places, own.places);
    // Live figures and counts differ from survey to survey.
    const auto station = [](const Walk &walk) {
        static const QRegularExpression digits(QStringLiteral("\\d+"));
        QStringList texts;
        for (const ShownText &shown : walk.texts)
            if (!shown.qtOwn)
                texts << shown.where + QStringLiteral(": ") + QString(shown.text).replace(digits, QStringLiteral("#"));
        return texts;
    };
    const QStringList chineseTexts = station(chinese);
    const QStringList ownTexts = station(own);
    for (int i = 0; i < qMin(chineseTexts.size(), ownTexts.size()); ++i)
        QVERIFY2(chineseTexts.at(i) == ownTexts.at(i), qPrintable(chineseTexts.at(i) + QLatin1Char('\n') + ownTexts.at(i)));
    QCOMPARE(chineseTexts.size(), ownTexts.size());

    const auto qtTexts = [](const Walk &walk, bool chineseOnes) {
        QStringList texts;
        for (const ShownText &shown : walk.texts)
            if (shown.qtOwn && EnglishTranslation::HasChinese(WithoutData(shown.text)) == chineseOnes)
                texts << shown.where + QStringLiteral(": ") + shown.text;
        return texts;
    };
    // The file dialogs and the about box's button speak Chinese now, and
    // spoke English before; in English they speak English.
    QVERIFY(!qtTexts(chinese, true).isEmpty());
    QVERIFY2(qtTexts(own, true).isEmpty(), qPrintable(qtTexts(own, true).join(QLatin1Char('\n'))));
    if (m_walks.contains(kEnglish))
        QVERIFY(qtTexts(m_walks.value(kEnglish), true).isEmpty());
}

// What is stored, uploaded and reported does not depend on the language,
// but for the defaults a settings file created in English holds.
void TestLanguage::storedTheSameInBothLanguages()
{
    if (!m_walks.contains(kChinese) || !m_walks.contains(kEnglish))
        QSKIP("the walks did not run");
    const Walk chinese = m_walks.value(kChinese);
    const Walk english = m_walks.value(kEnglish);

    // The live recordings: their records field for field. The date of the
    // survey and the length covered are the survey's own.
    const QSet<QString> surveyOwn{QStringLiteral("fTestLen")};
    const QSet<QString> englishDefaults{
        QStringLiteral("strPipeType"), QStringLiteral("strPipeMaterial"), QStringLiteral("start_strType"),
        QStringLiteral("start_strWellMaterial"), QStringLiteral("start_strLidMaterial"), QStringLiteral("end_strType"),
        QStringLiteral("end_strWellMaterial"), QStringLiteral("end_strLidMaterial")};
    const QString project = QStringLiteral(
        "select strTester, strTestUnit, strTestDevice, strTestSite, strProjectName from ProjectParam");
    QCOMPARE(Sql(english.recording, project), Sql(chinese.recording, project));
    QVERIFY(Sql(english.recording, project).contains(kProjectName));
    const QString select = QStringLiteral("select strParam from PipelineParam");
    const QMap<QString, QString> zh = RecordFields(Sql(chinese.recording, select));
    const QMap<QString, QString> en = RecordFields(Sql(english.recording, select));
    QVERIFY(!zh.isEmpty());
    QCOMPARE(en.keys(), zh.keys());
    for (auto field = zh.cbegin(); field != zh.cend(); ++field) {
        const QString key = field.key();
        if (surveyOwn.contains(key))
            continue;
        if (englishDefaults.contains(key)) {
            QVERIFY2(EnglishTranslation::HasChinese(field.value()) && !EnglishTranslation::HasChinese(en.value(key)),
                     qPrintable(key));
            QCOMPARE(en.value(key), QCoreApplication::translate("QObject", field.value().toUtf8().constData()));
            continue;
        }
        QVERIFY2(en.value(key) == field.value(), qPrintable(key + QStringLiteral(": ") + en.value(key)));
    }
    // Every frame of either holds the normal judgement in the station's words.
    const QString defects = QStringLiteral("select distinct strDefectInfo from SonarVideo");
    QCOMPARE(Sql(english.recording, defects), Sql(chinese.recording, defects));
    QVERIFY(Sql(english.recording, defects).contains(QStringLiteral("正常：未发现缺陷，管道状态良好。")));

    // The judged recording, whole.
    QCOMPARE(RecordingFixture::Dump(english.judged), RecordingFixture::Dump(chinese.judged));
    QVERIFY(Sql(english.judged, defects).contains(QStringLiteral("沉积：杂质在管道底部沉淀淤积。")));

    // The upload, message for message.
    QCOMPARE(english.uploaded, chinese.uploaded);

    // The report, part for part; the package's own dates are the moment
    // it was written.
    DocxPackage zhReport, enReport;
    QVERIFY(zhReport.load(chinese.report, nullptr));
    QVERIFY(enReport.load(english.report, nullptr));
    // Its pictures are named by the time of day they were drawn.
    static const QRegularExpression drawn(QStringLiteral("\\d{6}(-\\w+\\.png)"));
    for (const QString &part : {QStringLiteral("word/document.xml"), QStringLiteral("word/charts/chart1.xml")}) {
        const QString zhPart = QString::fromUtf8(zhReport.part(part)).replace(drawn, QStringLiteral("hhmmss\\1"));
        const QString enPart = QString::fromUtf8(enReport.part(part)).replace(drawn, QStringLiteral("hhmmss\\1"));
        QVERIFY2(enPart == zhPart, qPrintable(part + QLatin1Char(' ') + FirstDifference(enPart, zhPart)));
    }
    QVERIFY(QString::fromUtf8(enReport.part(QStringLiteral("word/document.xml"))).contains(kProjectName));
    // Its pictures, the wall plan among them, pixel for pixel.
    const QString relations = QString::fromUtf8(zhReport.part(QStringLiteral("word/_rels/document.xml.rels")));
    static const QRegularExpression media(QStringLiteral("Target=\"(media/[^\"]+)\""));
    int pictures = 0;
    for (auto m = media.globalMatch(relations); m.hasNext(); ++pictures) {
        const QString part = QStringLiteral("word/") + m.next().captured(1);
        QVERIFY2(QImage::fromData(enReport.part(part)) == QImage::fromData(zhReport.part(part)), qPrintable(part));
    }
    QVERIFY(pictures >= 3);
}

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
