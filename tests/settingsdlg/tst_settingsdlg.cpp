/*
 * These tests drive the system settings dialog and the distance calibration dialog the way an
 * operator does, with mouse clicks, key presses and typed text, and check both the widgets and the
 * record copy that the settings dialog edits. Modal message boxes, tips, file dialogs and
 * calibration dialogs are answered by ModalAnswer timers, and init() builds a fresh OperatorLog
 * that records the boxes and tips before each test function. The calibration tests talk to a fake
 * winch program started once in initTestCase; the document's winch link is pointed at the port
 * that program prints. PullTo sets the cable counter and waits until the link has read it.
 * cleanupTestCase stops the link, then the program, and then restores the message handler that
 * initTestCase replaced.
 */
#include "CSonarModelDoc.h"
#include "IconHelper.h"
#include "QuickLinkTimings.h"
#include "SonarDistanceCorrectionConfig.h"
#include "SonarSysParamConfigDlg.h"
#include "TipView.h"
#include "TypeText.h"
#include "frmMessageBox.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>

namespace {

// These are the texts the dialogs show; OperatorLog records them from message boxes and tips so
// tests can compare.
const QString CalibratedText = QStringLiteral("校准完成");
const QString RealTooShortText = QStringLiteral("输入的实际线缆拉出长度小于1m,请核对输入是否正确");
const QString PulledTooShortText = QStringLiteral("线缆拉出长度小于1m,请重新校准");
const QString FactorRefusedText = QStringLiteral("请检查校准系数是否合理");
const QString WinchDownText = QStringLiteral("绞车未连接,无法读取线缆长度");

// Answers, once each, the modal windows of type T that open while it lives:
// a modal window runs its own event loop, so only a timer gets a word in.
template <class T>
class ModalAnswer
{
public:
    // Polling starts every 10 ms as soon as the object is built, so it must exist before the call
    // that opens the modal window.
    explicit ModalAnswer(std::function<void(T *)> answer) : m_answer(std::move(answer))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start(10);
    }
    // This is the number of distinct modal windows answered. Tests compare it to 1 to prove the
    // window opened exactly once.
    int Answered() const { return m_nAnswered; }

private:
    void Poll()
    {
        // Only the topmost modal widget is looked at. A window of another type, or none at all, is
        // skipped until a later tick.
        T *modal = qobject_cast<T *>(QApplication::activeModalWidget());
        // m_last stops a window from being answered again on later ticks while it is still
        // closing. Being a QPointer, it turns null once that window is deleted, so a later window
        // is not mistaken for it.
        if (!modal || modal == m_last)
            return;
        m_last = modal;
        ++m_nAnswered;
        m_answer(modal);
    }

    std::function<void(T *)> m_answer;
    QTimer m_timer;
    QPointer<T> m_last;
    int m_nAnswered = 0;
};

// What the operator was told: every message box (answered with OK) and
// every tip (closed at once instead of after its 800 ms).
struct OperatorLog
{
    QStringList boxes;
    QStringList tips;
    // labInfo's text is read before btnOk is pressed, because the press closes the box and hands
    // control back to the code that opened it.
    ModalAnswer<frmMessageBox> boxAnswer{[this](frmMessageBox *box) {
        boxes << box->findChild<QLabel *>(QStringLiteral("labInfo"))->text();
        QTest::mouseClick(box->findChild<QPushButton *>(QStringLiteral("btnOk")), Qt::LeftButton);
    }};
    // Only the title is kept, and accept() returns control to the waiting code straight away.
    ModalAnswer<TipView> tipAnswer{[this](TipView *tip) {
        tips << tip->title();
        tip->accept();
    }};
};

template <class T>
T *Find(QWidget *parent, const char *name)
{
    // A missing widget stops the whole program with qFatal instead of returning null, so callers
    // dereference the result directly. A wrong name shows up as, for example, "no QPushButton
    // named OKBtn".
    T *w = parent->findChild<T *>(QLatin1String(name));
    if (!w)
        qFatal("no %s named %s", T::staticMetaObject.className(), name);
    return w;
}

void Click(QWidget *parent, const char *button)
{
    QTest::mouseClick(Find<QPushButton>(parent, button), Qt::LeftButton);
}

// Replaces the text as the operator does: select all, then type.
void TypeInto(QWidget *edit, const QString &text)
{
    // Focus comes first, so that Ctrl+A and Delete reach this widget rather than whichever one
    // last had focus.
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    TypeText(edit, text);
}

void ClickRow(QListWidget *list, int row)
{
    QListWidgetItem *item = list->item(row);
    // A row that is out of range fails the running test, with the row number in the message.
    QVERIFY2(item, qPrintable(QStringLiteral("no row %1").arg(row)));
    // The row is scrolled into view first, because visualItemRect is in viewport coordinates and a
    // row outside the visible area would be clicked off the list.
    list->scrollToItem(item);
    // Clicking the viewport, rather than calling setCurrentRow, goes through the list's own mouse
    // handling, so the selection changes the way an operator's click changes it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

QStringList Items(const QListWidget *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

// The five option lists, index as the record numbers them.
QList<QStringList> OptionLists(SonarSysConfigParam &s)
{
    // Position i holds GetCustomStringList(i), so comparing two results checks every option list
    // in one QCOMPARE.
    QList<QStringList> lists;
    for (int i = 0; i < SonarSysParamConfigDlg::kOptionListCount; ++i)
        lists << s.GetCustomStringList(i);
    return lists;
}

// Default lists of 12, 3, 3 and 12 entries, and pipe kinds cut to 8, so
// that switching lists meets every length relation.
SonarSysConfigParam Settings()
{
    // The record starts from its defaults. The paths, step, angle and factor are given values that
    // opensOnAdvancedPage and calibrationButton look for.
    SonarSysConfigParam s;
    s.strListPipeType = QStringList{"A", "B", "C", "D", "E", "F", "G", "H"};
    s.strVideoPath = QStringLiteral("/data/sonar");
    s.strCatchPicPath = QStringLiteral("/data/pictures");
    s.nStepDistanceToRecord = 100;
    s.nAlarmAngle = 30;
    s.fDistanceCorrectionFactor = 1.25f;
    return s;
}

// The settings dialog shown as the operator meets it, with its option page
// brought forward when a test works on the lists.
class SettingsDialog
{
public:
    // The dialog is shown and the constructor waits until it is exposed, so mouse clicks have a
    // mapped window to land on. A dialog that never appears stops the program.
    explicit SettingsDialog(const SonarSysConfigParam &settings = Settings()) : dlg(settings, true)
    {
        dlg.show();
        if (!QTest::qWaitForWindowExposed(&dlg))
            qFatal("settings dialog not exposed");
    }
    void ShowOptionPage()
    {
        QTabBar *bar = Find<QTabWidget>(&dlg, "tabWidget")->tabBar();
        // The first tab's rectangle on the bar is clicked rather than calling setCurrentIndex, so
        // the page change comes from a mouse press.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    }
    // Clicks list `list` in the left column and entry `row` of it.
    void Select(int list, int row)
    {
        // The option page is brought forward first so the lists are on screen and ClickRow gets
        // real row rectangles.
        ShowOptionPage();
        // The order matters: the key row decides which list fills Values(), and only after that
        // can the entry row be clicked.
        ClickRow(Keys(), list);
        ClickRow(Values(), row);
    }
    QListWidget *Keys() { return Find<QListWidget>(&dlg, "listWidget_key"); }
    QListWidget *Values() { return Find<QListWidget>(&dlg, "listWidget_value"); }
    QLineEdit *Entry() { return Find<QLineEdit>(&dlg, "lineEdit_value"); }

    // The dialog is held by value, so it is destroyed with the SettingsDialog at the end of each
    // test function.
    SonarSysParamConfigDlg dlg;
};

// The fake winch of the fake devices program, on a port of its own so that
// tests running side by side do not meet; the document's winch link is
// pointed at it.
class FakeWinchProgram
{
public:
    bool Start()
    {
        // Only standard error is forwarded. Standard output stays in the pipe so the banner line
        // can be read below.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // It goes when the test goes, also when the test dies.
        m_process.start(QStringLiteral("setpriv"), {"--pdeathsig", "KILL", ARDVANE_FAKE_DEVICES, "--sonar-port",
                                                    "0", "--winch-port", "0", "--quiet"});
        // Start fails if the program does not start or prints nothing within 5 s.
        if (!m_process.waitForStarted() || !m_process.waitForReadyRead(5000))
            return false;
        const QString banner = QString::fromLocal8Bit(m_process.readLine());
        const auto port = QRegularExpression(QStringLiteral("winch on 127\\.0\\.0\\.1:(\\d+)")).match(banner);
        if (!port.hasMatch())
            return false;
        // Only the address is set here; initTestCase starts the link afterwards.
        g_SonarDoc.m_WinchCtrl.Init(CSonarCtrl::WinchLink, QStringLiteral("127.0.0.1"), port.captured(1).toInt());
        return true;
    }
    void Quit()
    {
        // The program is first asked to quit; if it has not finished after 5 s, it is killed.
        Say("quit");
        if (!m_process.waitForFinished(5000))
            m_process.kill();
    }
    // Commands are newline-terminated lines written to the program's standard input.
    void Say(const QByteArray &command) { m_process.write(command + '\n'); }
    // Puts the cable counter at `metres` and waits for the link to read it.
    bool PullTo(double metres)
    {
        // Metres are turned into counter units with the dialog's own kCountsPerMetre and rounded
        // to float. The value sent is this same float, written with one decimal.
        const float counter = float(metres * SonarDistanceCorrectionConfig::kCountsPerMetre);
        Say("counter " + QByteArray::number(double(counter), 'f', 1));
        // The wait, up to 5 s, lasts until a status packet carrying this exact counter has reached
        // the link. Without it, the dialog could still read the previous counter.
        return QTest::qWaitFor([counter] { return g_SonarDoc.m_WinchCtrl.LastWinchPacket().Counter() == counter; },
                               5000);
    }

private:
    QProcess m_process;
};

// The winch link logs every status packet from its own thread. QtTest's
// logger reads the name of the running test function unguarded, so lines
// from another thread go straight to standard error instead.
QtMessageHandler g_testLogger = nullptr;

void LogOffGuiThread(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // Messages from the GUI thread go to the handler QtTest had installed, which initTestCase
    // saved in g_testLogger.
    if (QThread::currentThread() == qApp->thread()) {
        g_testLogger(type, context, text);
        return;
    }
    // The static mutex keeps lines written by several threads at once from mixing on standard
    // error.
    static std::mutex lock;
    std::lock_guard<std::mutex> hold(lock);
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

bool WinchLinked()
{
    // This waits up to 10 s for the link to report that it is linked.
    return QTest::qWaitFor([] { return g_SonarDoc.m_WinchCtrl.IsLinked(); }, 10000);
}

} // namespace

// Each private slot is a QtTest function. A slot ending in _data supplies rows, and the slot of
// the same name runs once per row.
class TestSettingsDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    // system settings
    void opensOnAdvancedPage();
    void recordStepTakenAtOk_data();
    void recordStepTakenAtOk();
    void switchingListsKeepsOrResetsEntry_data();
    void switchingListsKeepsOrResetsEntry();
    void listEdits_data();
    void listEdits();
    void keyboardSelectionIsWhatButtonsActOn();
    void emptiedList();
    void onlyOkHandsBack_data();
    void onlyOkHandsBack();
    void folderPickers_data();
    void folderPickers();
    void calibrationButton_data();
    void calibrationButton();

    // distance calibration against the fake winch
    void calibrate_data();
    void calibrate();
    void factorCheckedAtOk_data();
    void factorCheckedAtOk();
    void winchDownGivesTip_data();
    void winchDownGivesTip();

private:
    // init() rebuilds the log before every test function, so each test starts with empty boxes and
    // tips and with fresh timers.
    std::unique_ptr<OperatorLog> m_log;
    // A single fake winch program serves every test function; it is started once in initTestCase.
    FakeWinchProgram m_winch;
};

void TestSettingsDlg::initTestCase()
{
    // The handler is installed before the link thread starts, so that thread's messages already
    // bypass QtTest's logger.
    g_testLogger = qInstallMessageHandler(LogOffGuiThread);
    QVERIFY(m_winch.Start());
    // The timings are set before TStart, so the link thread runs with them from the start.
    g_SonarDoc.m_WinchCtrl.SetTimings(QuickLinkTimings(600, 500));
    g_SonarDoc.m_WinchCtrl.TStart();
    // If the link is not up within WinchLinked's 10 s, the test case stops here.
    QVERIFY(WinchLinked());
}

void TestSettingsDlg::init()
{
    m_log = std::make_unique<OperatorLog>();
}

void TestSettingsDlg::cleanupTestCase()
{
    // The log goes first, so its timers stop before the link and the program are shut down.
    m_log.reset();
    // The link thread is told to finish and then joined before the program quits and before the
    // old handler returns. After this, no message from that thread can reach QtTest's logger.
    g_SonarDoc.m_WinchCtrl.TFinish();
    g_SonarDoc.m_WinchCtrl.wait();
    m_winch.Quit();
    qInstallMessageHandler(g_testLogger);
}

void TestSettingsDlg::opensOnAdvancedPage()
{
    SettingsDialog s;
    QCOMPARE(s.dlg.windowTitle(), QStringLiteral("系统设置"));
    const QTabWidget *tabs = Find<QTabWidget>(&s.dlg, "tabWidget");
    QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("高级设置"));

    QCOMPARE(Find<QLineEdit>(&s.dlg, "strVideoPath")->text(), QStringLiteral("/data/sonar"));
    QCOMPARE(Find<QLineEdit>(&s.dlg, "strCatchPicPath")->text(), QStringLiteral("/data/pictures"));
    QVERIFY(Find<QLineEdit>(&s.dlg, "strVideoPath")->isReadOnly());
    QVERIFY(Find<QLineEdit>(&s.dlg, "strCatchPicPath")->isReadOnly());
    QCOMPARE(Find<QSpinBox>(&s.dlg, "nStepDistanceToRecord")->value(), 100);
    QCOMPARE(Find<QSpinBox>(&s.dlg, "nAlarmAngle")->value(), 30);

    // The five keys appear in the same order as the OptionLists indices.
    QCOMPARE(Items(s.Keys()),
             (QStringList{"检查井类型", "检查井材质", "井盖材质", "管道类型", "管道材质"}));
    QCOMPARE(s.Keys()->currentRow(), 0);
    // The first list and its first entry are selected when the dialog opens.
    QCOMPARE(Items(s.Values()), Settings().strListWellType);
    QCOMPARE(s.Values()->currentRow(), 0);
    QCOMPARE(s.Entry()->text(), QStringLiteral("雨水井"));

    // Every list button must show its glyph in the icon font that IconHelper provides.
    const struct { const char *button; ushort glyph; } glyphs[] = {
        {"MoveUpBtn", 0xE72B}, {"MoveDownBtn", 0xE733}, {"AddBtn", 0xE645},
        {"DelBtn", 0xE644}, {"EditValueOkBtn", 0xE62F},
    };
    for (const auto &g : glyphs) {
        const QPushButton *button = Find<QPushButton>(&s.dlg, g.button);
        QCOMPARE(button->text(), QString(QChar(g.glyph)));
        QCOMPARE(button->font().family(), IconHelper::Instance()->iconFont().family());
    }
}

void TestSettingsDlg::recordStepTakenAtOk_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("steps");  // arrow key presses on the spin box, down when negative
    QTest::addColumn<int>("saved");

    // The spin box steps by 10 and holds values from 0 to 5000. For example, 7 plus two Up presses
    // gives 27, and one Down press from 7 stops at 0. An Up press at 5000 stays at 5000, and
    // stored values of 6000 or -20 are clamped when shown.
    QTest::newRow("7 mm kept") << 7 << 0 << 7;
    QTest::newRow("steps in tens") << 7 << 2 << 27;
    QTest::newRow("down to zero") << 7 << -1 << 0;
    QTest::newRow("top of range") << 5000 << 1 << 5000;
    QTest::newRow("stored beyond range") << 6000 << 0 << 5000;
    QTest::newRow("stored below zero") << -20 << 0 << 0;
}

void TestSettingsDlg::recordStepTakenAtOk()
{
    QFETCH(int, stored);
    QFETCH(int, steps);
    QFETCH(int, saved);
    SonarSysConfigParam settings = Settings();
    settings.nStepDistanceToRecord = stored;
    SettingsDialog s(settings);
    QSpinBox *spin = Find<QSpinBox>(&s.dlg, "nStepDistanceToRecord");
    // Stored values are clamped on display: 6000 shows as 5000, and -20 as 0.
    QCOMPARE(spin->value(), qBound(0, stored, 5000));

    for (int i = 0; i < qAbs(steps); ++i)
        QTest::keyClick(spin, steps > 0 ? Qt::Key_Up : Qt::Key_Down);
    TypeInto(Find<QSpinBox>(&s.dlg, "nAlarmAngle"), QStringLiteral("45"));
    // Until OK, the copy keeps its stored values even though both spin boxes now show new ones.
    QCOMPARE(s.dlg.m_SysConfigParam.nStepDistanceToRecord, stored);
    QCOMPARE(s.dlg.m_SysConfigParam.nAlarmAngle, 30);

    Click(&s.dlg, "OKBtn");
    QCOMPARE(s.dlg.result(), int(QDialog::Accepted));
    // Only at OK do the spin box values reach m_SysConfigParam.
    QCOMPARE(s.dlg.m_SysConfigParam.nStepDistanceToRecord, saved);
    QCOMPARE(s.dlg.m_SysConfigParam.nAlarmAngle, 45);
}

void TestSettingsDlg::switchingListsKeepsOrResetsEntry_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("expected");

    // Key rows 0 to 4 hold lists of 12, 3, 3, 8 and 12 entries. The entry row is kept when the new
    // list has it and reset to 0 otherwise. For example, row 3 of the 8-entry list resets to 0 in
    // a 3-entry list, because only rows 0 to 2 exist there.
    QTest::newRow("12 to 3 resets") << 0 << 5 << 1 << 0;
    QTest::newRow("12 to 8 keeps") << 0 << 5 << 3 << 5;
    QTest::newRow("12 to 12 keeps the last") << 0 << 11 << 4 << 11;
    QTest::newRow("8 to 3 at row 2 keeps") << 3 << 2 << 2 << 2;
    QTest::newRow("8 to 3 at row 3 resets") << 3 << 3 << 2 << 0;
}

void TestSettingsDlg::switchingListsKeepsOrResetsEntry()
{
    QFETCH(int, from);
    QFETCH(int, entry);
    QFETCH(int, to);
    QFETCH(int, expected);
    SettingsDialog s;
    s.Select(from, entry);
    // The field shows the entry that was clicked.
    QCOMPARE(s.Entry()->text(), s.dlg.m_SysConfigParam.GetCustomStringList(from).at(entry));

    ClickRow(s.Keys(), to);
    // Nothing has been edited yet, so a fresh record gives the expected list.
    QStringList list = Settings().GetCustomStringList(to);
    QCOMPARE(Items(s.Values()), list);
    QCOMPARE(s.Values()->currentRow(), expected);
    QCOMPARE(s.Entry()->text(), list.at(expected));

    // The buttons act on the entry shown, in the list shown.
    Click(&s.dlg, "DelBtn");
    list.removeAt(expected);
    QCOMPARE(s.dlg.m_SysConfigParam.GetCustomStringList(to), list);
    QCOMPARE(s.dlg.m_SysConfigParam.GetCustomStringList(from), Settings().GetCustomStringList(from));
}

void TestSettingsDlg::listEdits_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");  // null: nothing typed
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("expectedRow");
    QTest::addColumn<QString>("expectedEntry");

    // The well materials: 砖砌, 塑料, 钢筋混凝土.
    const QStringList same{"砖砌", "塑料", "钢筋混凝土"};
    // Add appends the typed text and keeps the current selection. Text that contains a comma, is
    // already present or is empty is not added, and the field keeps what was typed. Edit replaces
    // the selected entry, except that refused text leaves the list unchanged; text naming another
    // entry also puts the selected entry back in the field.
    QTest::newRow("add appends, selection stays") << 1 << "铸铁" << QByteArray("AddBtn")
        << QStringList{"砖砌", "塑料", "钢筋混凝土", "铸铁"} << 1 << "塑料";
    QTest::newRow("add with comma") << 1 << "铸,铁" << QByteArray("AddBtn") << same << 1 << "铸,铁";
    QTest::newRow("add duplicate") << 1 << "砖砌" << QByteArray("AddBtn") << same << 1 << "砖砌";
    QTest::newRow("add empty") << 1 << "" << QByteArray("AddBtn") << same << 1 << "";
    QTest::newRow("edit selected") << 1 << "玻璃钢" << QByteArray("EditValueOkBtn")
        << QStringList{"砖砌", "玻璃钢", "钢筋混凝土"} << 1 << "玻璃钢";
    QTest::newRow("edit to another entry") << 1 << "砖砌" << QByteArray("EditValueOkBtn") << same << 1 << "塑料";
    QTest::newRow("edit to its own text") << 1 << "塑料" << QByteArray("EditValueOkBtn") << same << 1 << "塑料";
    QTest::newRow("edit with comma") << 1 << "a,b" << QByteArray("EditValueOkBtn") << same << 1 << "a,b";
    QTest::newRow("edit to empty") << 1 << "" << QByteArray("EditValueOkBtn") << same << 1 << "";
    // Delete selects the row that moves up into the gap, or row 0 when the last row was deleted.
    // Moves at either end change nothing; otherwise the selection follows the entry that moved.
    QTest::newRow("delete middle") << 1 << QString() << QByteArray("DelBtn")
        << QStringList{"砖砌", "钢筋混凝土"} << 1 << "钢筋混凝土";
    QTest::newRow("delete last selects first") << 2 << QString() << QByteArray("DelBtn")
        << QStringList{"砖砌", "塑料"} << 0 << "砖砌";
    QTest::newRow("move up first") << 0 << QString() << QByteArray("MoveUpBtn") << same << 0 << "砖砌";
    QTest::newRow("move up follows") << 2 << QString() << QByteArray("MoveUpBtn")
        << QStringList{"砖砌", "钢筋混凝土", "塑料"} << 1 << "钢筋混凝土";
    QTest::newRow("move down last") << 2 << QString() << QByteArray("MoveDownBtn") << same << 2 << "钢筋混凝土";
    QTest::newRow("move down follows") << 0 << QString() << QByteArray("MoveDownBtn")
        << QStringList{"塑料", "砖砌", "钢筋混凝土"} << 1 << "砖砌";
    // Return in the entry field is no button press: neither a move nor OK.
    QTest::newRow("Return in the field") << 1 << "铸铁" << QByteArray("Return") << same << 1 << "铸铁";
}

void TestSettingsDlg::listEdits()
{
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(QByteArray, button);
    QFETCH(QStringList, expected);
    QFETCH(int, expectedRow);
    QFETCH(QString, expectedEntry);
    SettingsDialog s;
    s.Select(1, row);
    // A null typed value leaves the field showing the selected entry.
    if (!typed.isNull())
        TypeInto(s.Entry(), typed);

    if (button == "Return")
        QTest::keyClick(s.Entry(), Qt::Key_Return);
    else
        Click(&s.dlg, button.constData());
    // No list button, and no Return in the field, closes the dialog.
    QVERIFY(s.dlg.isVisible());
    QCOMPARE(s.dlg.m_SysConfigParam.strListWellMaterial, expected);
    QCOMPARE(Items(s.Values()), expected);
    QCOMPARE(s.Values()->currentRow(), expectedRow);
    QCOMPARE(s.Entry()->text(), expectedEntry);

    // Every other list must still equal its default, so an edit never spills into a list that is
    // not shown.
    SonarSysConfigParam untouched = Settings();
    untouched.strListWellMaterial = expected;
    QCOMPARE(OptionLists(s.dlg.m_SysConfigParam), OptionLists(untouched));
}

// Arrow keys move the highlight; the buttons then act on the highlighted
// entry and list, not on the last one clicked.
void TestSettingsDlg::keyboardSelectionIsWhatButtonsActOn()
{
    SettingsDialog s;
    // Row 2 plus two Down presses reaches row 4, the entry that is deleted below.
    s.Select(0, 2);
    QTest::keyClick(s.Values(), Qt::Key_Down);
    QTest::keyClick(s.Values(), Qt::Key_Down);
    QCOMPARE(s.Entry()->text(), QStringLiteral("跌水井"));
    Click(&s.dlg, "DelBtn");
    QStringList wells = Settings().strListWellType;
    wells.removeAt(4);
    QCOMPARE(s.dlg.m_SysConfigParam.strListWellType, wells);

    // Down in the key column moves to list 1, and its first entry becomes the selected one.
    QTest::keyClick(s.Keys(), Qt::Key_Down);
    QCOMPARE(Items(s.Values()), Settings().strListWellMaterial);
    QCOMPARE(s.Entry()->text(), QStringLiteral("砖砌"));
    Click(&s.dlg, "MoveDownBtn");
    QCOMPARE(s.dlg.m_SysConfigParam.strListWellMaterial, (QStringList{"塑料", "砖砌", "钢筋混凝土"}));
}

// The operator may delete every entry of a list: nothing is selected then,
// Edit, Delete and the moves do nothing, and Add starts the list anew.
void TestSettingsDlg::emptiedList()
{
    SettingsDialog s;
    // List 2 has three entries, so three Deletes empty it whichever row is selected.
    s.Select(2, 1);
    for (int i = 0; i < 3; ++i)
        Click(&s.dlg, "DelBtn");
    QVERIFY(s.dlg.m_SysConfigParam.strListLidMateria.isEmpty());
    QCOMPARE(s.Values()->count(), 0);
    QCOMPARE(s.Entry()->text(), QString());

    TypeInto(s.Entry(), QStringLiteral("复合材料"));
    for (const char *button : {"EditValueOkBtn", "DelBtn", "MoveUpBtn", "MoveDownBtn"})
        Click(&s.dlg, button);
    QVERIFY(s.dlg.m_SysConfigParam.strListLidMateria.isEmpty());
    QCOMPARE(s.Values()->count(), 0);

    // The first Add takes the text still in the field from before.
    Click(&s.dlg, "AddBtn");
    TypeInto(s.Entry(), QStringLiteral("铸铁"));
    Click(&s.dlg, "AddBtn");
    QCOMPARE(s.dlg.m_SysConfigParam.strListLidMateria, (QStringList{"复合材料", "铸铁"}));
    QCOMPARE(Items(s.Values()), (QStringList{"复合材料", "铸铁"}));
    // As in listEdits, adding keeps row 0 selected.
    QCOMPARE(s.Values()->currentRow(), 0);
    QCOMPARE(s.Entry()->text(), QStringLiteral("复合材料"));

    // Switching away from the emptied list and back finds it empty still.
    for (const char *button : {"DelBtn", "DelBtn"})
        Click(&s.dlg, button);
    ClickRow(s.Keys(), 0);
    ClickRow(s.Keys(), 2);
    QCOMPARE(s.Values()->count(), 0);
    QCOMPARE(s.Entry()->text(), QString());
}

void TestSettingsDlg::onlyOkHandsBack_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("OK") << "OKBtn" << true;
    QTest::newRow("Cancel") << "CANCELBtn" << false;
    QTest::newRow("Escape") << "escape" << false;
    QTest::newRow("window closed") << "close" << false;
}

// As the main dialog runs it: exec() over a copy of the document's record,
// which takes the copy back only when the dialog was accepted.
void TestSettingsDlg::onlyOkHandsBack()
{
    QFETCH(QString, how);
    QFETCH(bool, accepted);
    const SonarSysConfigParam document = Settings();
    // The dialog is not shown here. exec() shows it modally, and the ModalAnswer below works it
    // from inside exec()'s event loop.
    SonarSysParamConfigDlg dlg(document, true);
    // The answer adds an entry at the end and deletes the selected first one, steps the record
    // step up once, and then leaves the dialog the way the row names.
    ModalAnswer<SonarSysParamConfigDlg> operate([how](SonarSysParamConfigDlg *d) {
        QTabBar *bar = Find<QTabWidget>(d, "tabWidget")->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
        TypeInto(Find<QLineEdit>(d, "lineEdit_value"), QStringLiteral("新井型"));
        Click(d, "AddBtn");
        Click(d, "DelBtn");
        QTest::keyClick(Find<QSpinBox>(d, "nStepDistanceToRecord"), Qt::Key_Up);
        if (how == QLatin1String("escape"))
            QTest::keyClick(d, Qt::Key_Escape);
        else if (how == QLatin1String("close"))
            d->close();
        else
            Click(d, how.toLatin1().constData());
    });
    const int result = dlg.exec();
    QCOMPARE(operate.Answered(), 1);
    QCOMPARE(result, int(accepted ? QDialog::Accepted : QDialog::Rejected));

    // The expected list has its first entry gone and the new one at its end.
    QStringList wells = document.strListWellType;
    wells.removeFirst();
    wells << QStringLiteral("新井型");
    // The list edits land in the copy at once, the record step only at OK.
    QCOMPARE(dlg.m_SysConfigParam.strListWellType, wells);
    // With OK the step becomes 110, which is 100 plus one Up step of 10; otherwise it stays at the
    // original 100.
    QCOMPARE(dlg.m_SysConfigParam.nStepDistanceToRecord, accepted ? 110 : 100);
}

void TestSettingsDlg::folderPickers_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<bool>("pick");

    QTest::newRow("recordings folder") << QByteArray("VideoPathChangeBtn") << QByteArray("strVideoPath") << true;
    QTest::newRow("recordings cancelled") << QByteArray("VideoPathChangeBtn") << QByteArray("strVideoPath") << false;
    QTest::newRow("snapshots folder") << QByteArray("CatchPicPathChangeBtn") << QByteArray("strCatchPicPath") << true;
    QTest::newRow("snapshots cancelled") << QByteArray("CatchPicPathChangeBtn") << QByteArray("strCatchPicPath") << false;
}

void TestSettingsDlg::folderPickers()
{
    QFETCH(QByteArray, button);
    QFETCH(QByteArray, field);
    QFETCH(bool, pick);
    // current is the starting folder for both paths, and chosen is the folder the answer picks.
    QTemporaryDir current, chosen;
    QVERIFY(current.isValid() && chosen.isValid());
    SonarSysConfigParam settings = Settings();
    settings.strVideoPath = settings.strCatchPicPath = current.path();
    SettingsDialog s(settings);

    QString offered;
    // The answer records the directory the file dialog opens in, then either rejects the dialog or
    // enters the chosen path in its fileNameEdit field and presses Return.
    ModalAnswer<QFileDialog> answer([&](QFileDialog *files) {
        offered = files->directory().absolutePath();
        if (!pick) {
            files->reject();
            return;
        }
        QLineEdit *name = Find<QLineEdit>(files, "fileNameEdit");
        name->setText(chosen.path());
        QTest::keyClick(name, Qt::Key_Return);
    });
    Click(&s.dlg, button.constData());
    QCOMPARE(answer.Answered(), 1);
    QCOMPARE(offered, current.path());

    const QString expected = pick ? chosen.path() : current.path();
    QCOMPARE(Find<QLineEdit>(&s.dlg, field.constData())->text(), expected);
    const SonarSysConfigParam &copy = s.dlg.m_SysConfigParam;
    // The field that was picked holds the expected path, and the other path is still the starting
    // folder.
    QCOMPARE(field == "strVideoPath" ? copy.strVideoPath : copy.strCatchPicPath, expected);
    QCOMPARE(field == "strVideoPath" ? copy.strCatchPicPath : copy.strVideoPath, current.path());
}

void TestSettingsDlg::calibrationButton_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<float>("factor");
    QTest::addColumn<QStringList>("boxes");

    // factor is what the settings copy holds afterwards. It is 0.8 after OK, and stays at 1.25
    // after Cancel. 1.6 is refused with a box, after which the dialog is cancelled.
    QTest::newRow("accepted") << "0.8" << true << 0.8f << QStringList();
    QTest::newRow("cancelled") << "0.8" << false << 1.25f << QStringList();
    QTest::newRow("refused, then left") << "1.6" << true << 1.25f << QStringList{FactorRefusedText};
}

void TestSettingsDlg::calibrationButton()
{
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(float, factor);
    QFETCH(QStringList, boxes);
    SettingsDialog s;
    QString shown;
    ModalAnswer<SonarDistanceCorrectionConfig> calibrate([&](SonarDistanceCorrectionConfig *c) {
        QLineEdit *edit = Find<QLineEdit>(c, "fDistanceCorrectionFactor");
        shown = edit->text();
        TypeInto(edit, typed);
        Click(c, ok ? "OKBtn" : "CANCELBtn");
        if (c->isVisible())  // a refused factor keeps it open
            Click(c, "CANCELBtn");
    });
    Click(&s.dlg, "DistanceCorrectionConfig");
    QCOMPARE(calibrate.Answered(), 1);
    // The record's factor of 1.25 is shown with four decimals.
    QCOMPARE(shown, QStringLiteral("1.2500"));
    QCOMPARE(m_log->boxes, boxes);
    QCOMPARE(s.dlg.m_SysConfigParam.fDistanceCorrectionFactor, factor);
}

void TestSettingsDlg::calibrate_data()
{
    QTest::addColumn<QList<double>>("zeroes");  // metres of counted cable at each 清零
    QTest::addColumn<double>("pulledTo");       // metres counted at 校准
    QTest::addColumn<QString>("real");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("okAccepted");
    QTest::addColumn<bool>("byReturn");  // Return in the length field instead of 校准

    // The factor is the real length divided by the counted length since the last zero. For
    // example, 9.5 / (20 − 10) gives 0.95. With zeroes taken at 5 then 10, the 10 counts. With no
    // zero at all, counting runs from 0, so 1.9 / 2 gives 0.95.
    QTest::newRow("9.5 m of 10 counted") << QList<double>{10} << 20.0 << "9.5" << CalibratedText << "0.9500"
        << true << false;
    QTest::newRow("last zeroing counts") << QList<double>{5, 10} << 20.0 << "9.5" << CalibratedText << "0.9500"
        << true << false;
    QTest::newRow("without zeroing") << QList<double>{} << 2.0 << "1.9" << CalibratedText << "0.9500"
        << true << false;
    // A real length under 1 m, or one that is not a number, is refused. So is a pulled length
    // under 1 m, such as 10.9 − 10 = 0.9 or 5 − 10 = −5. In all these cases the factor stays at
    // 1.0000. 16 / 10 gives 1.6, which is shown but refused at OK.
    QTest::newRow("real under a metre") << QList<double>{10} << 20.0 << "0.8" << RealTooShortText << "1.0000"
        << true << false;
    QTest::newRow("real not a number") << QList<double>{10} << 20.0 << "abc" << RealTooShortText << "1.0000"
        << true << false;
    QTest::newRow("pulled under a metre") << QList<double>{10} << 10.9 << "1.0" << PulledTooShortText << "1.0000"
        << true << false;
    QTest::newRow("pulled back") << QList<double>{10} << 5.0 << "5" << PulledTooShortText << "1.0000"
        << true << false;
    QTest::newRow("computed 1.6 refused at OK") << QList<double>{0} << 10.0 << "16" << CalibratedText << "1.6000"
        << false << false;
    QTest::newRow("Return calibrates, never zeroes") << QList<double>{10} << 20.0 << "9.5" << CalibratedText
        << "0.9500" << true << true;
}

void TestSettingsDlg::calibrate()
{
    QFETCH(QList<double>, zeroes);
    QFETCH(double, pulledTo);
    QFETCH(QString, real);
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QFETCH(bool, okAccepted);
    QFETCH(bool, byReturn);
    // The counter is set to 0 before the dialog opens, so a row with no zeroing measures from 0.
    QVERIFY(m_winch.PullTo(0));
    SonarDistanceCorrectionConfig dlg(1.0f);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("线缆长度校准"));
    QCOMPARE(Find<QLineEdit>(&dlg, "fDistanceCorrectionFactor")->text(), QStringLiteral("1.0000"));

    for (double zero : zeroes) {
        QVERIFY(m_winch.PullTo(zero));
        // Each zero is taken only after the link has read the new counter.
        Click(&dlg, "DistanceClearBtn");
    }
    QVERIFY(m_winch.PullTo(pulledTo));
    QLineEdit *realEdit = Find<QLineEdit>(&dlg, "fRealWinchDistance");
    TypeInto(realEdit, real);
    if (byReturn)
        QTest::keyClick(realEdit, Qt::Key_Return);
    else
        Click(&dlg, "DistanceCorrectionBtn");
    // Exactly one box is expected for each calibration attempt.
    QCOMPARE(m_log->boxes, QStringList{message});
    QCOMPARE(Find<QLineEdit>(&dlg, "fDistanceCorrectionFactor")->text(), shown);

    // The log is cleared so that only the box from OK, if any, is checked.
    m_log->boxes.clear();
    Click(&dlg, "OKBtn");
    QCOMPARE(dlg.isVisible(), !okAccepted);
    QCOMPARE(m_log->boxes, okAccepted ? QStringList() : QStringList{FactorRefusedText});
    if (okAccepted) {
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.DistanceCorrectionFactor(), shown.toFloat());
    }
    // The winch stays linked throughout, so no tip may appear.
    QVERIFY(m_log->tips.isEmpty());
}

void TestSettingsDlg::factorCheckedAtOk_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");

    // The rows show the accepted range: 0.05 and 1.5 pass, while 0.049 and 1.6 are refused. Blanks
    // around the number are tolerated, and a negative value or text that is not a number is
    // refused.
    QTest::newRow("1.6") << "1.6" << false;
    QTest::newRow("1.5") << "1.5" << true;
    QTest::newRow("0.05") << "0.05" << true;
    QTest::newRow("0.049") << "0.049" << false;
    QTest::newRow("blanks around") << " 1.2 " << true;
    QTest::newRow("negative") << "-1" << false;
    QTest::newRow("not a number") << "abc" << false;
}

void TestSettingsDlg::factorCheckedAtOk()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    SonarDistanceCorrectionConfig dlg(1.0f);
    dlg.show();
    TypeInto(Find<QLineEdit>(&dlg, "fDistanceCorrectionFactor"), typed);
    Click(&dlg, "OKBtn");
    QCOMPARE(m_log->boxes, accepted ? QStringList() : QStringList{FactorRefusedText});
    QCOMPARE(dlg.isVisible(), !accepted);
    if (accepted) {
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // The factor handed back is the trimmed text read as a float.
        QCOMPARE(dlg.DistanceCorrectionFactor(), typed.trimmed().toFloat());
        return;
    }
    // A refused factor leaves the dialog open, and Cancel then rejects it.
    Click(&dlg, "CANCELBtn");
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
}

void TestSettingsDlg::winchDownGivesTip_data()
{
    QTest::addColumn<bool>("silent");  // else the link is stopped

    QTest::newRow("winch silent") << true;
    QTest::newRow("link stopped") << false;
}

// A winch that does not answer, or a link that is not running, leaves a
// counter that may be any age: the dialog says so instead of using it, and
// neither the zero nor the factor moves.
void TestSettingsDlg::winchDownGivesTip()
{
    QFETCH(bool, silent);
    SonarDistanceCorrectionConfig dlg(1.0f);
    dlg.show();
    // This zero is taken at 10 m while the link is still live.
    QVERIFY(m_winch.PullTo(10));
    Click(&dlg, "DistanceClearBtn");

    // The counter is left at 30 m before the winch goes down.
    QVERIFY(m_winch.PullTo(30));
    CSonarCtrl &link = g_SonarDoc.m_WinchCtrl;
    if (silent) {
        m_winch.Say("silent on");
        // Once the fake winch stops answering, the link must report itself unlinked within 10 s.
        QTRY_VERIFY_WITH_TIMEOUT(!link.IsLinked(), 10000);
    } else {
        // The link thread is stopped outright and joined.
        link.TFinish();
        QVERIFY(link.wait(5000));
    }
    Click(&dlg, "DistanceClearBtn");
    TypeInto(Find<QLineEdit>(&dlg, "fRealWinchDistance"), QStringLiteral("19"));
    Click(&dlg, "DistanceCorrectionBtn");
    // Each press gives one tip: one for the zeroing and one for the calibration.
    QCOMPARE(m_log->tips, (QStringList{WinchDownText, WinchDownText}));
    QVERIFY(m_log->boxes.isEmpty());
    QCOMPARE(Find<QLineEdit>(&dlg, "fDistanceCorrectionFactor")->text(), QStringLiteral("1.0000"));

    if (silent)
        m_winch.Say("silent off");
    else
        link.TStart();
    // The wait covers both a running thread and a live link before the counter is read again.
    QTRY_VERIFY_WITH_TIMEOUT(link.ThreadState() == CSonarCtrl::Running && link.IsLinked(), 10000);
    QVERIFY(m_winch.PullTo(30));
    // The zero of 10 m taken before the winch went down still holds.
    Click(&dlg, "DistanceCorrectionBtn");
    QCOMPARE(m_log->boxes, QStringList{CalibratedText});
    // 19 / (30 − 10) gives 0.95. The 19 m typed during the outage is still in the field, and the
    // old zero still applies.
    QCOMPARE(Find<QLineEdit>(&dlg, "fDistanceCorrectionFactor")->text(), QStringLiteral("0.9500"));
}

// QTEST_MAIN supplies main() with a QApplication. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestSettingsDlg)
#include "tst_settingsdlg.moc"
