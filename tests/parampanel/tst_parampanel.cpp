/*
 * Drives the detection-parameter panel the way an operator would and checks what reaches the
 * global document g_SonarDoc, the parameter file and an open recording. Operator actions include
 * typing into table cells, picking combo items, clicking rows and pressing save. PanelFixture
 * builds a shown panel from the document's records and supplies the editing helpers. ModalAnswers
 * polls for modal boxes and records or answers them, so a test creates it just before the call
 * that opens one. init resets the document records and deletes the parameter file before each test
 * row, and cleanup removes whatever stands at that path afterwards, whether file or directory.
 */
#include "CFileSNR.h"
#include "CSonarModelDoc.h"
#include "DetectionParamConfigDlg.h"
#include "QCustomTableView.h"
#include "QSegment.h"
#include "TipView.h"
#include "TypeText.h"
#include "WellDefectOptionsDlg.h"
#include "frmMessageBox.h"
#include "myHelper.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {
// 1920 / 5 gives 384 pixels, the width the layout checks and the saved screenshot's name refer to.
const int kPanelWidth = 1920 / 5;  // the main dialog's left column
const int kPanelHeight = 1080;

// Pipeline rows the tests touch.
enum Row {
    // Row indexes shared by the key table and the value table of pipeline parameters. Rows left
    // out here, such as 2 and 9 to 11, are written as bare numbers in combosOfferTheSettingsLists.
    kStartID = 0,
    kStartType = 1,
    kStartLid = 3,
    kStartDefects = 4,
    kStartLongitude = 5,
    kStartLatitude = 6,
    kStartElevation = 7,
    kEndID = 8,
    kEndDefects = 12,
    kPipeType = 13,
    kAreaShape = 14,
    kPipeMaterial = 15,
    kDiameter = 16,
    kStartDepth = 17,
    kEndDepth = 18,
    kPipeLen = 19,
    kTestLen = 20,
    kDirection = 21,
    kBuildDate = 22,
    kOwnUnit = 23
};
// Rows of the project table; the editable value sits in column 1, which is where typeProject
// types.
enum ProjectRow { kTester = 1, kTestUnit = 2, kTestSite = 3, kProjectName = 4 };

// Expected TipView title when the project name or test site is blank; the comparison is exact, so
// the panel's wording and this text must change together.
const QString kNamesTip = QStringLiteral("工程名称、检测地点不能为空!");
// Expected TipView title when either well number is blank; it only appears once the names pass.
const QString kWellTip = QStringLiteral("井号不能为空!");

// The parameter file a successful save writes. init and cleanup delete it so each row can test
// whether the save wrote it.
QString DectionParamPath()
{
    return myHelper::GetAppFilePath() + "/Velmat_DectionParam.INI";
}

// Answers every modal box that opens while it lives, the way an operator
// would: tips are read and dismissed, message boxes read and confirmed,
// the well-defect and file dialogs handed to the test's own answer.
class ModalAnswers : public QObject
{
public:
    // Title of each TipView answered, in the order they opened.
    QStringList tips;
    // Text of each frmMessageBox's labInfo label, in order; failedWritesAreReported matches these
    // by prefix.
    QStringList messages;
    // Counts defect dialogs seen, so a test can tell one opening from two.
    int defectDialogs = 0;
    // Drives an open defect dialog; when unset the dialog is rejected so the exec that opened it
    // returns.
    std::function<void(WellDefectOptionsDlg *)> onDefectDialog;
    // Same for file dialogs; unset means reject.
    std::function<void(QFileDialog *)> onFileDialog;

    // A modal dialog runs its own event loop, so the call that opened it does not return until it
    // closes. The 10 ms timer fires inside that loop and lets the test answer from there.
    ModalAnswers()
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalAnswers::answer);
        m_timer.start(10);
    }

private:
    // Looks only at QApplication's active modal widget and answers it by its type; unknown modal
    // types are left open.
    void answer()
    {
        QWidget *modal = QApplication::activeModalWidget();
        // m_answering guards re-entry: handlers such as onDefectDialog click and wait, which spins
        // the event loop and lets the timer fire again mid-answer.
        if (!modal || !modal->isVisible() || m_answering)
            return;
        m_answering = true;
        if (auto *tip = qobject_cast<TipView *>(modal)) {
            // The title is read before accept() closes the tip.
            tips << tip->title();
            tip->accept();
        } else if (auto *box = qobject_cast<frmMessageBox *>(modal)) {
            messages << box->findChild<QLabel *>("labInfo")->text();
            // The OK button is clicked rather than the box closed directly, so whatever the box
            // connects to that button runs too.
            QTest::mouseClick(box->findChild<QPushButton *>("btnOk"), Qt::LeftButton);
        } else if (auto *defects = qobject_cast<WellDefectOptionsDlg *>(modal)) {
            // Counted before the handler runs, so a handler that fails partway still shows the
            // dialog opened.
            ++defectDialogs;
            if (onDefectDialog)
                onDefectDialog(defects);
            else
                defects->reject();
        } else if (auto *files = qobject_cast<QFileDialog *>(modal)) {
            if (onFileDialog)
                onFileDialog(files);
            else
                files->reject();
        }
        m_answering = false;
    }

    QTimer m_timer;
    bool m_answering = false;
};

// The panel of the main dialog's left column, shown, with the tables
// filled from the given records.
struct PanelFixture
{
    // The panel under test; a member, so it is destroyed with the fixture at the end of each test.
    DetectionParamConfigDlg panel;

    // The panel edits its own copies of the document's records. A test that changes g_SonarDoc
    // later must copy again and call UpdateParamTableView, as numbersReadBack does. QVERIFY here
    // only returns from the constructor: the failure is recorded and the test goes on with the
    // panel as built.
    explicit PanelFixture(const SonarSysConfigParam &settings = SonarSysConfigParam())
    {
        panel.m_ProjectParam = g_SonarDoc.m_ProjectParam;
        panel.m_PipelineParam = g_SonarDoc.m_PipelineParam;
        SonarSysConfigParam copy = settings;
        // SetSysParam receives a local non-const copy of the settings.
        panel.SetSysParam(copy);
        panel.resize(kPanelWidth, kPanelHeight);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
    }

    // Looked up by object name on each call; a renamed widget makes these null, and the tests then
    // crash instead of failing cleanly.
    QCustomTableView *project() const { return panel.findChild<QCustomTableView *>("ProjectParamTableView"); }
    QCustomTableView *values() const { return panel.findChild<QCustomTableView *>("PipelineParamTableView"); }
    QCustomTableView *keys() const { return panel.findChild<QCustomTableView *>("PipelineParamTableView_Key"); }
    QPushButton *saveButton() const { return panel.findChild<QPushButton *>("SaveChangesBtn"); }

    static QString text(QCustomTableView *view, int row, int column = 0)
    {
        // Reads the model's display text, so values come back as formatted: a diameter of 600.0
        // reads as "600", a start depth of 1200.5 as "1200.50".
        return view->model()->data(view->model()->index(row, column)).toString();
    }
    QString value(int row) const { return text(values(), row); }

    // Moves onto the cell (as the arrow keys do) and returns its editor;
    // F2 opens it when the cell was current already.
    static QWidget *openEditor(QCustomTableView *view, int row, int column = 0)
    {
        const QModelIndex index = view->model()->index(row, column);
        if (view->currentIndex() != index)
            view->setCurrentIndex(index);
        // indexWidget only finds widgets placed with setIndexWidget, so these helpers rely on the
        // view putting its editors there. F2 is sent only when no editor appeared, so an editor
        // that is already open is not closed. A null return means no editor opened.
        if (!view->indexWidget(index))
            QTest::keyClick(view, Qt::Key_F2);
        return view->indexWidget(index);
    }

    // Return commits an editor on the next turn of the event loop.
    static void commit(QWidget *editor)
    {
        QTest::keyClick(editor, Qt::Key_Return);
        // The commit lands on the next event-loop turn; processing events here lets the next
        // helper or save read the committed value.
        QCoreApplication::processEvents();
    }

    static void type(QCustomTableView *view, int row, int column, const QString &text)
    {
        auto *line = qobject_cast<QLineEdit *>(openEditor(view, row, column));
        // QVERIFY2 inside a helper returns only from the helper; the calling test continues after
        // the failure is recorded.
        QVERIFY2(line, qPrintable(QString("no line editor in row %1").arg(row)));
        // Ctrl+A then Delete clears the cell's old text, so an empty string leaves the cell empty
        // instead of unchanged.
        QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(line, Qt::Key_Delete);
        TypeText(line, text);
        commit(line);
    }
    // Project values are typed into column 1; pipeline values have their own single-column table,
    // with labels in the separate key table.
    void typeProject(int row, const QString &text) { type(project(), row, 1, text); }
    void typeValue(int row, const QString &text) { type(values(), row, 0, text); }

    void choose(int row, const QString &item)
    {
        auto *combo = qobject_cast<QComboBox *>(openEditor(values(), row));
        QVERIFY2(combo, qPrintable(QString("no combo in row %1").arg(row)));
        // findText needs an exact match; an item missing from the combo fails with its name as the
        // message.
        const int position = combo->findText(item);
        QVERIFY2(position >= 0, qPrintable(item));
        // Selected programmatically, then committed with Return like a typed value.
        combo->setCurrentIndex(position);
        commit(combo);
    }

    void pickDate(int row, const QDate &date)
    {
        auto *edit = qobject_cast<QDateEdit *>(openEditor(values(), row));
        QVERIFY(edit);
        edit->setDate(date);
        commit(edit);
    }

    QStringList comboItems(int row)
    {
        // A placeholder item is returned when the cell has no combo, so the QCOMPARE output shows
        // the cause.
        auto *combo = qobject_cast<QComboBox *>(openEditor(values(), row));
        if (!combo)
            return {QStringLiteral("<no combo>")};
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        // Escape closes the editor without committing, so listing the items leaves the cell's
        // value unchanged.
        QTest::keyClick(combo, Qt::Key_Escape);
        return items;
    }

    void clickValue(int row)
    {
        QCustomTableView *view = values();
        // visualRect gives viewport coordinates, so the click goes to the viewport, not to the
        // view.
        const QRect cell = view->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // The button is clicked instead of calling its slot, so the real signal path runs.
    void save() { QTest::mouseClick(saveButton(), Qt::LeftButton); }
};

// A recording of one project and pipeline row, as the recorder leaves it.
QString MakeRecording(const QString &folder, const QString &startWell)
{
    // A fixed file name inside the caller's temporary folder; each test makes its own folder.
    const QString path = folder + "/20240301-101500-Ostrel-W.snr";
    CFileSNR file;
    // CreateTable runs only after CreateNewFile succeeded. An empty return tells the caller the
    // recording could not be made.
    if (!file.CreateNewFile(path) || !file.CreateTable())
        return QString();
    // Only the project name and the start well ID differ from the defaults, so later sqlite reads
    // can tell recorded rows from rewritten ones.
    file.m_ProjectParam.strProjectName = "录制时的工程";
    file.m_PipelineParam.startWell.strID = startWell;
    file.UpdateProjectParam();
    file.UpdatePipelineParam();
    // Closed so the separate sqlite3 process can read and change the file.
    file.CloseFile();
    return path;
}

QString Sqlite(const QString &path, const QString &sql)
{
    QProcess sqlite;
    // Runs the sqlite3 command-line tool found on PATH, with the file and one statement as
    // arguments.
    sqlite.start("sqlite3", {path, sql});
    if (!sqlite.waitForFinished() || sqlite.exitCode() != 0)
        return QStringLiteral("<sqlite3 failed: %1>").arg(QString::fromUtf8(sqlite.readAllStandardError()));
    // Trimmed, so a statement with no output, such as DROP TABLE, compares equal to an empty
    // string.
    return QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed();
}

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    // An unreadable file gives empty bytes, which then fails the startsWith check in the caller.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList TickedBoxes(const WellDefectOptionsDlg &dialog)
{
    QStringList ticked;
    // Groups are visited in this fixed order and names are collected in that order. A name present
    // in two groups appears twice, as the shared-name case of wellDefectDialog expects.
    for (const char *group : {"OuterWellWidget", "InnerWellWidget", "OuterInletWidget", "InnerInletWidget"}) {
        // Hidden groups are included, so ticks in the segment not shown still count.
        for (const QCheckBox *box : dialog.findChild<QWidget *>(group)->findChildren<QCheckBox *>()) {
            if (box->isChecked())
                ticked << box->text();
        }
    }
    return ticked;
}

// Ticks the visible box of that name; false when none is shown.
bool TickVisible(WellDefectOptionsDlg *dialog, const QString &name)
{
    for (QCheckBox *box : dialog->findChildren<QCheckBox *>()) {
        // A name can exist in more than one group, so only a shown box is clicked; the first shown
        // match wins.
        if (box->text() == name && box->isVisible()) {
            // Clicked 8 px in from the left and halfway down, at the indicator, instead of at the
            // centre of a possibly wide label.
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
            return true;
        }
    }
    return false;
}
} // namespace

class TestParamPanel : public QObject
{
    Q_OBJECT
private slots:
    // Run by QTest before and after each test function and each of its data rows.
    void init();
    void cleanup();

    void checkRefusesMissingNames_data();
    void checkRefusesMissingNames();
    void numbersReadBack_data();
    void numbersReadBack();
    void defectCellReadsBack_data();
    void defectCellReadsBack();
    void updateTestLen_data();
    void updateTestLen();
    void combosOfferTheSettingsLists_data();
    void combosOfferTheSettingsLists();
    void saveRewritesOpenRecording_data();
    void saveRewritesOpenRecording();
    void failedWritesAreReported_data();
    void failedWritesAreReported();
    void editSaveAndReadInNewDocument();
    void wellDefectDialogFromPanel_data();
    void wellDefectDialogFromPanel();
    void templateGoesToChosenFile();

    void wellDefectDialog_data();
    void wellDefectDialog();

    void panelAtStationWidth();
};

void TestParamPanel::init()
{
    // Defaults are the baseline the tests compare against. A refused save must leave, for example,
    // project name "Project-1" and end well "Well_1" in place.
    g_SonarDoc.m_ProjectParam.SetDefault();
    g_SonarDoc.m_PipelineParam.SetDefault();
    g_SonarDoc.m_VideoParam.SetDefault();
    // Removed so that its existence after a save shows the save wrote it.
    QFile::remove(DectionParamPath());
}

void TestParamPanel::cleanup()
{
    // failedWritesAreReported puts a directory at the file's path; removeRecursively clears it,
    // and QFile::remove then handles the ordinary file.
    QDir(DectionParamPath()).removeRecursively();
    QFile::remove(DectionParamPath());
}

// The project name or site is looked at before the well numbers: with both
// missing only the first tip shows. A refused save changes nothing.
void TestParamPanel::checkRefusesMissingNames_data()
{
    QTest::addColumn<QString>("projectName");
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("startWell");
    QTest::addColumn<QString>("endWell");
    QTest::addColumn<QStringList>("tips");

    // Blanks count as missing: a name of three spaces is refused like an empty one.
    QTest::newRow("project name of blanks") << "   " << "Ostrel" << "W1" << "W2" << QStringList{kNamesTip};
    QTest::newRow("no site") << "二期" << "" << "W1" << "W2" << QStringList{kNamesTip};
    QTest::newRow("no name and no well") << "" << "Ostrel" << "" << "W2" << QStringList{kNamesTip};
    // Blank well numbers are refused the same way, with the well tip.
    QTest::newRow("start well of blanks") << "二期" << "Ostrel" << "  " << "W2" << QStringList{kWellTip};
    QTest::newRow("no end well") << "二期" << "长宁路" << "W1" << "" << QStringList{kWellTip};
    // Everything filled in: no tip, and the save goes through.
    QTest::newRow("all there") << "二期" << "长宁路" << "W1" << "W2" << QStringList();
}

void TestParamPanel::checkRefusesMissingNames()
{
    QFETCH(QString, projectName);
    QFETCH(QString, site);
    QFETCH(QString, startWell);
    QFETCH(QString, endWell);
    QFETCH(QStringList, tips);

    PanelFixture f;
    f.typeProject(kProjectName, projectName);
    f.typeProject(kTestSite, site);
    f.typeValue(kStartID, startWell);
    f.typeValue(kEndID, endWell);
    // Created after the typing and just before the save, so only boxes the save opens are
    // recorded.
    ModalAnswers answers;
    f.save();
    QCOMPARE(answers.tips, tips);

    const bool accepted = tips.isEmpty();
    // init deleted the file, so it exists afterwards only when the save was accepted.
    QCOMPARE(QFile::exists(DectionParamPath()), accepted);
    // A refused save leaves the document at its defaults; an accepted one carries the typed
    // values.
    QCOMPARE(g_SonarDoc.m_ProjectParam.strProjectName, accepted ? projectName : QString("Project-1"));
    QCOMPARE(g_SonarDoc.m_PipelineParam.endWell.strID, accepted ? endWell : QString("Well_1"));
    // The operator's text stays in the tables for correcting.
    QCOMPARE(PanelFixture::text(f.project(), kProjectName, 1), projectName);
    QCOMPARE(f.value(kStartID), startWell);
}

void TestParamPanel::numbersReadBack_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("shown");

    // The diameter is an integer truncated toward zero: 600.9 becomes 600, and -12.7 becomes -12.
    QTest::newRow("diameter truncated") << int(kDiameter) << "600.9" << 600.0 << "600";
    QTest::newRow("negative diameter toward zero") << int(kDiameter) << "-12.7" << -12.0 << "-12";
    // Text that does not parse, and a number beyond int range, both store 0.
    QTest::newRow("diameter not a number") << int(kDiameter) << "abc" << 0.0 << "0";
    QTest::newRow("diameter beyond int") << int(kDiameter) << "1e12" << 0.0 << "0";
    // Latitude keeps its full double value but displays with four decimals: 31.12345678 shows as
    // "31.1235".
    QTest::newRow("latitude kept in full") << int(kStartLatitude) << "31.12345678" << 31.12345678 << "31.1235";
    QTest::newRow("longitude") << int(kStartLongitude) << "121.5" << 121.5 << "121.5000";
    // Elevation is stored as a float, hence double(3.256f), and shown with two decimals, "3.26".
    QTest::newRow("elevation rounded when shown") << int(kStartElevation) << "3.256" << double(3.256f) << "3.26";
    // 1e300 does not fit a float and stores 0; "inf" for pipe length likewise gives 0.
    QTest::newRow("elevation beyond float") << int(kStartElevation) << "1e300" << 0.0 << "0.00";
    QTest::newRow("pipe length infinite") << int(kPipeLen) << "inf" << 0.0 << "0.00";
    // Blanks around a number are accepted.
    QTest::newRow("end depth with blanks") << int(kEndDepth) << " 7.5 " << 7.5 << "7.50";
    QTest::newRow("start depth empty") << int(kStartDepth) << "" << 0.0 << "0.00";
    // A comma is not taken as a decimal separator; "3,5" stores 0.
    QTest::newRow("tested length decimal comma") << int(kTestLen) << "3,5" << 0.0 << "0.00";
}

void TestParamPanel::numbersReadBack()
{
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(double, stored);
    QFETCH(QString, shown);

    PanelFixture f;
    f.typeValue(row, typed);
    ModalAnswers answers;
    f.save();
    QVERIFY(answers.tips.isEmpty());

    const SonarPipelineParam &p = g_SonarDoc.m_PipelineParam;
    // Maps each tested row to its field in the saved record; QMap::value gives 0.0 for a row not
    // listed.
    const QMap<int, double> fields = {{kDiameter, p.nPipeDiameter},
                                      {kStartLatitude, p.startWell.fLatitude},
                                      {kStartLongitude, p.startWell.fLongitude},
                                      {kStartElevation, p.startWell.fElevation},
                                      {kPipeLen, p.fPipeLen},
                                      {kStartDepth, p.fStartBuriedDepth},
                                      {kEndDepth, p.fEndBuriedDepth},
                                      {kTestLen, p.fTestLen}};
    QCOMPARE(fields.value(row), stored);
    // A saved diameter is also copied into the video parameters.
    if (row == kDiameter)
        QCOMPARE(g_SonarDoc.m_VideoParam.nPipeDiameter, int(stored));

    // Feeds the saved record back into the panel and redraws, so the cell shows the value as
    // formatted from storage, not as typed.
    f.panel.m_PipelineParam = g_SonarDoc.m_PipelineParam;
    f.panel.UpdateParamTableView();
    QCOMPARE(f.value(row), shown);
}

// Every comma separates, so empty parts are names as well.
void TestParamPanel::defectCellReadsBack_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("defects");

    // An empty cell gives a list holding one empty name, not an empty list.
    QTest::newRow("empty start cell") << int(kStartDefects) << "" << QStringList{""};
    QTest::newRow("two commas in a row") << int(kStartDefects) << "A,,B" << QStringList{"A", "", "B"};
    QTest::newRow("trailing comma") << int(kEndDefects) << "井盖丢失," << QStringList{"井盖丢失", ""};
    QTest::newRow("two names at the end well") << int(kEndDefects) << "井盖丢失,浮渣"
                                               << QStringList{"井盖丢失", "浮渣"};
}

void TestParamPanel::defectCellReadsBack()
{
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(QStringList, defects);

    PanelFixture f;
    f.typeValue(row, typed);
    ModalAnswers answers;
    f.save();
    QVERIFY(answers.tips.isEmpty());
    // Picks the start or end well record by the row that was edited.
    const WellParam &well = row == kStartDefects ? g_SonarDoc.m_PipelineParam.startWell
                                                 : g_SonarDoc.m_PipelineParam.endWell;
    QCOMPARE(well.strListDefect, defects);
}

// A length within 0.00001 m of the copy's leaves the cell alone, even when
// the operator has typed another value into it.
void TestParamPanel::updateTestLen_data()
{
    QTest::addColumn<float>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<float>("length");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<float>("copy");

    // Every case starts from a stored length of 12.5 unless noted. With "99" typed, a length of
    // 12.5 differs by 0 and leaves the cell at "99" and the copy at 12.5.
    QTest::newRow("same length") << 12.5f << "99" << 12.5f << "99" << 12.5f;
    // 12.500005 differs by 0.000005, within the tolerance, so the cell keeps "99".
    QTest::newRow("within tolerance") << 12.5f << "99" << 12.500005f << "99" << 12.5f;
    // 12.50002 differs by 0.00002, beyond the tolerance, so the cell is rewritten as "12.50" and
    // the copy becomes 12.50002.
    QTest::newRow("just beyond") << 12.5f << "99" << 12.50002f << "12.50" << 12.50002f;
    // From a stored 0 and nothing typed, 3.14159 is shown with two decimals as "3.14".
    QTest::newRow("new length") << 0.0f << "" << 3.14159f << "3.14" << 3.14159f;
}

void TestParamPanel::updateTestLen()
{
    QFETCH(float, stored);
    QFETCH(QString, typed);
    QFETCH(float, length);
    QFETCH(QString, shown);
    QFETCH(float, copy);

    // Set before the fixture is built, so the panel's copy starts from it.
    g_SonarDoc.m_PipelineParam.fTestLen = stored;
    PanelFixture f;
    if (!typed.isEmpty())
        f.typeValue(kTestLen, typed);
    f.panel.UpdateTestLen(length);
    QCOMPARE(f.value(kTestLen), shown);
    // Typing "99" alone does not change the copy; only UpdateTestLen moves it.
    QCOMPARE(f.panel.m_PipelineParam.fTestLen, copy);
    // UpdateTestLen touches only the panel; the document keeps its stored length.
    QCOMPARE(g_SonarDoc.m_PipelineParam.fTestLen, stored);
}

// Settings changed after the panel was built reach the combos through
// SetSysParam; shape and direction keep their fixed lists.
void TestParamPanel::combosOfferTheSettingsLists_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("list");  // settings list, or -1 shape, -2 direction

    // The first value is the row, the second the settings list that row's combo shows: 0 well
    // type, 1 well material, 2 lid, 3 pipe type, 4 pipe material.
    QTest::newRow("start well type") << 1 << 0;
    QTest::newRow("start well material") << 2 << 1;
    QTest::newRow("start lid") << int(kStartLid) << 2;
    QTest::newRow("end well type") << 9 << 0;
    QTest::newRow("end well material") << 10 << 1;
    QTest::newRow("end lid") << 11 << 2;
    QTest::newRow("pipe type") << int(kPipeType) << 3;
    QTest::newRow("section shape") << int(kAreaShape) << -1;
    QTest::newRow("pipe material") << int(kPipeMaterial) << 4;
    QTest::newRow("direction") << int(kDirection) << -2;
}

void TestParamPanel::combosOfferTheSettingsLists()
{
    QFETCH(int, row);
    QFETCH(int, list);

    PanelFixture f;
    SonarSysConfigParam settings;
    // One new item in each of the five lists makes them differ from the defaults the panel was
    // built with. A match then shows the new settings arrived.
    for (int i = 0; i < 5; ++i)
        QVERIFY(settings.AddItemStrList(i, QString("新增项%1").arg(i)));
    f.panel.SetSysParam(settings);

    QStringList expected = list == -1 ? QStringList{"圆形", "矩形"}
                           : list == -2 ? QStringList{"顺流", "逆流"}
                                        : settings.GetCustomStringList(list);
    // comboItems closes the combo with Escape, so choose below opens it afresh.
    QCOMPARE(f.comboItems(row), expected);

    // The operator's pick goes into the record.
    f.choose(row, expected.last());
    ModalAnswers answers;
    f.save();
    QVERIFY(answers.tips.isEmpty());
    const SonarPipelineParam &p = g_SonarDoc.m_PipelineParam;
    const QMap<int, QString> fields = {{1, p.startWell.strType},      {2, p.startWell.strWellMaterial},
                                       {3, p.startWell.strLidMaterial}, {9, p.endWell.strType},
                                       {10, p.endWell.strWellMaterial}, {11, p.endWell.strLidMaterial},
                                       {13, p.strPipeType},            {14, p.GetStrAreaShap()},
                                       {15, p.strPipeMaterial},        {21, p.GetStrTestDirction()}};
    QCOMPARE(fields.value(row), expected.last());
    // Picking the second shape stores shape index 1; picking the second direction stores direction
    // index 1.
    if (row == kAreaShape)
        QCOMPARE(p.nAreaShape, 1);
    if (row == kDirection)
        QCOMPARE(p.nTestDirction, 1);
}

// The button rewrites the open recording's parameter rows while it plays
// or is paused, from the document's records: the edits when the check
// passed, the unchanged records when it refused.
void TestParamPanel::saveRewritesOpenRecording_data()
{
    QTest::addColumn<int>("videoState");
    QTest::addColumn<QString>("projectName");
    QTest::addColumn<QString>("recordedWell");
    QTest::addColumn<QString>("recordedProject");

    // Stopped (0) and acquiring (3) leave the recording as recorded; playing (1) and paused (2)
    // rewrite it with the edits.
    QTest::newRow("stopped") << 0 << "新工程" << "OLD-1" << "录制时的工程";
    QTest::newRow("playing") << 1 << "新工程" << "NEW-1" << "新工程";
    QTest::newRow("paused") << 2 << "新工程" << "NEW-1" << "新工程";
    QTest::newRow("acquiring") << 3 << "新工程" << "OLD-1" << "录制时的工程";
    // A blank project name is refused, yet while playing the rows are still rewritten, from the
    // document's untouched records: start well DOC-1 and default project name.
    QTest::newRow("playing, check refused") << 1 << " " << "DOC-1" << "Project-1";
}

void TestParamPanel::saveRewritesOpenRecording()
{
    QFETCH(int, videoState);
    QFETCH(QString, projectName);
    QFETCH(QString, recordedWell);
    QFETCH(QString, recordedProject);

    QTemporaryDir folder;
    const QString path = MakeRecording(folder.path(), "OLD-1");
    QVERIFY(!path.isEmpty());
    // The document's start well differs from both the recording and the edit, so the refused case
    // shows which source was written.
    g_SonarDoc.m_PipelineParam.startWell.strID = "DOC-1";
    g_SonarDoc.m_VideoParam.strSNRFilePath = path;
    g_SonarDoc.m_VideoParam.nCurVideoState = videoState;

    PanelFixture f;
    f.typeValue(kStartID, "NEW-1");
    f.typeProject(kProjectName, projectName);
    ModalAnswers answers;
    f.save();
    // Any failure message here would mean a write went wrong.
    QVERIFY(answers.messages.isEmpty());

    QCOMPARE(Sqlite(path, "SELECT strStartWellID FROM PipelineParam"), recordedWell);
    QCOMPARE(Sqlite(path, "SELECT strProjectName FROM ProjectParam"), recordedProject);
    // Besides its column, the row's strParam text carries the start well ID after a <start_strID>
    // tag.
    QVERIFY(Sqlite(path, "SELECT strParam FROM PipelineParam").contains("<start_strID>" + recordedWell));
}

// A write that fails is told to the operator with the file's error, and
// SaveChanges() reports it to its caller. A directory standing at the
// file's path stops the write also for root.
void TestParamPanel::failedWritesAreReported_data()
{
    QTest::addColumn<bool>("blockParamFile");
    QTest::addColumn<bool>("damageRecording");
    QTest::addColumn<QStringList>("messageStarts");

    // The message carries the file's path in native separators.
    const QString paramFailed = "检测参数文件保存失败:\n" + QDir::toNativeSeparators(DectionParamPath());
    const QString recordingFailed = "记录文件保存失败:";
    QTest::newRow("parameter file blocked") << true << false << QStringList{paramFailed};
    QTest::newRow("recording damaged") << false << true << QStringList{recordingFailed};
    QTest::newRow("both") << true << true << QStringList{paramFailed, recordingFailed};
}

void TestParamPanel::failedWritesAreReported()
{
    QFETCH(bool, blockParamFile);
    QFETCH(bool, damageRecording);
    QFETCH(QStringList, messageStarts);

    // A directory made at the file's path makes the parameter write fail.
    if (blockParamFile)
        QVERIFY(QDir().mkpath(DectionParamPath()));
    QTemporaryDir folder;
    const QString path = MakeRecording(folder.path(), "OLD-1");
    if (damageRecording)
        QCOMPARE(Sqlite(path, "DROP TABLE PipelineParam"), QString());
    g_SonarDoc.m_VideoParam.strSNRFilePath = path;
    // State 1, playing, so the save also rewrites the recording.
    g_SonarDoc.m_VideoParam.nCurVideoState = 1;

    PanelFixture f;
    f.typeValue(kStartID, "NEW-1");
    ModalAnswers answers;
    f.save();
    // The parameter-file message comes before the recording message when both writes fail.
    QCOMPARE(answers.messages.size(), messageStarts.size());
    for (int i = 0; i < messageStarts.size(); ++i)
        QVERIFY2(answers.messages.at(i).startsWith(messageStarts.at(i)), qPrintable(answers.messages.at(i)));
    if (damageRecording)
        QVERIFY(answers.messages.last().contains("Update PipelineParam failed!"));
    // The inspection goes on with the operator's edits.
    QCOMPARE(g_SonarDoc.m_PipelineParam.startWell.strID, QString("NEW-1"));

    // What the recorder asks before a recording starts.
    answers.messages.clear();
    // SaveChanges reports only the parameter file: it returns false and shows one message when
    // that file is blocked. A damaged recording adds no message here.
    QCOMPARE(f.panel.SaveChanges(), !blockParamFile);
    QCOMPARE(answers.messages.size(), blockParamFile ? 1 : 0);
}

void TestParamPanel::editSaveAndReadInNewDocument()
{
    PanelFixture f;
    f.typeProject(kTester, "Zhang San");
    f.typeProject(kTestUnit, "Brandlow 检测");
    f.typeProject(kTestSite, "上海市 长宁路");
    f.typeProject(kProjectName, "二期工程");
    f.typeValue(kStartID, "YS-01");
    f.choose(kStartType, "溢流井");
    f.choose(kStartLid, "塑料");
    f.typeValue(kStartElevation, "3.25");
    f.typeValue(kEndID, "YS-02");
    f.choose(kPipeType, "污水管道");
    f.choose(kAreaShape, "矩形");
    f.choose(kPipeMaterial, "PVCU加筋管");
    f.typeValue(kDiameter, "800");
    f.typeValue(kStartDepth, "1200.5");
    f.typeValue(kPipeLen, "45.6");
    f.choose(kDirection, "逆流");
    f.pickDate(kBuildDate, QDate(2019, 5, 6));
    f.typeValue(kOwnUnit, "市政公司");
    ModalAnswers answers;
    f.save();
    QVERIFY(answers.tips.isEmpty());
    QVERIFY(answers.messages.isEmpty());

    // The file is read raw to check its encoding: an XML header declaring GB2312, text stored as
    // GBK bytes, and no UTF-8 copy of the place name.
    const QByteArray bytes = FileBytes(DectionParamPath());
    QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"GB2312\""));
    QVERIFY(bytes.contains(QTextCodec::codecForName("GBK")->fromUnicode("上海市 长宁路")));
    QVERIFY(!bytes.contains(QString("上海市").toUtf8()));

    CSonarModelDoc back;
    // An empty path reads back the file just saved; 1 means it was read.
    QCOMPARE(back.OpenDectionParamINIFile(QString()), 1);
    const SonarProjectParam &project = back.m_ProjectParam;
    QCOMPARE(project.strTester, QString("Zhang San"));
    QCOMPARE(project.strTestUnit, QString("Brandlow 检测"));
    QCOMPARE(project.strTestSite, QString("上海市 长宁路"));
    QCOMPARE(project.strProjectName, QString("二期工程"));
    const SonarPipelineParam &p = back.m_PipelineParam;
    QCOMPARE(p.startWell.strID, QString("YS-01"));
    QCOMPARE(p.startWell.strType, QString("溢流井"));
    QCOMPARE(p.startWell.strLidMaterial, QString("塑料"));
    // Exact float comparisons hold because the same text parses to the same float on both sides.
    QCOMPARE(p.startWell.fElevation, 3.25f);
    QCOMPARE(p.endWell.strID, QString("YS-02"));
    QCOMPARE(p.strPipeType, QString("污水管道"));
    // The second shape item and the second direction item are stored as index 1.
    QCOMPARE(p.nAreaShape, 1);
    QCOMPARE(p.strPipeMaterial, QString("PVCU加筋管"));
    QCOMPARE(p.nPipeDiameter, 800);
    QCOMPARE(p.fStartBuriedDepth, 1200.5f);
    QCOMPARE(p.fPipeLen, 45.6f);
    QCOMPARE(p.nTestDirction, 1);
    // The picked date is stored as text in year-month-day form.
    QCOMPARE(p.strBuildDate, QString("2019-05-06"));
    QCOMPARE(p.strOwnUnit, QString("市政公司"));

    // And a panel of the new document shows them as typed.
    g_SonarDoc.m_ProjectParam = back.m_ProjectParam;
    g_SonarDoc.m_PipelineParam = back.m_PipelineParam;
    PanelFixture again;
    QCOMPARE(PanelFixture::text(again.project(), kTestSite, 1), QString("上海市 长宁路"));
    QCOMPARE(again.value(kAreaShape), QString("矩形"));
    QCOMPARE(again.value(kDirection), QString("逆流"));
    // The depth shows with two decimals.
    QCOMPARE(again.value(kStartDepth), QString("1200.50"));
}

// The well-defect dialog opens once per click of a defect row and starts
// from the copy's list. OK writes the ticked names into that row; neither
// OK nor Cancel loses what was typed into other rows.
void TestParamPanel::wellDefectDialogFromPanel_data()
{
    QTest::addColumn<QString>("entry");  // which row is clicked, or the option slot
    QTest::addColumn<bool>("pressOk");
    QTest::addColumn<QString>("startCell");
    QTest::addColumn<QString>("endCell");
    QTest::addColumn<QStringList>("startCopy");

    const QStringList before{"浮渣"};
    // OK with the added name gives the cell both names, comma-joined in the settings' order, and
    // updates the copy.
    QTest::newRow("start row, OK") << "start row" << true << "井盖丢失,浮渣" << "" << QStringList{"井盖丢失", "浮渣"};
    // Cancel leaves both the cell and the copy as they were.
    QTest::newRow("start row, Cancel") << "start row" << false << "浮渣" << "" << before;
    // The end well starts with no defects; OK fills only the end cell and leaves the start copy
    // untouched.
    QTest::newRow("end row, OK") << "end row" << true << "浮渣" << "井盖丢失" << before;
    QTest::newRow("end row, Cancel") << "end row" << false << "浮渣" << "" << before;
    // The view reports this click at the press and at the release.
    QTest::newRow("current start row, OK") << "current start row" << true << "井盖丢失,浮渣" << ""
                                           << QStringList{"井盖丢失", "浮渣"};
    // Nothing connects the slot; it changes the copy only.
    QTest::newRow("option slot, OK") << "option slot" << true << "浮渣" << "" << QStringList{"井盖丢失", "浮渣"};
}

void TestParamPanel::wellDefectDialogFromPanel()
{
    QFETCH(QString, entry);
    QFETCH(bool, pressOk);
    QFETCH(QString, startCell);
    QFETCH(QString, endCell);
    QFETCH(QStringList, startCopy);

    // Set before the fixture so the panel's copy starts with one start defect.
    g_SonarDoc.m_PipelineParam.startWell.strListDefect = QStringList{"浮渣"};
    PanelFixture f;
    // Edits in other rows and in the project table, checked below to survive the dialog.
    f.typeValue(kEndID, "EDITED");
    f.typeValue(kDiameter, "750");
    f.typeProject(kTester, "李四");

    ModalAnswers answers;
    QStringList offered;
    answers.onDefectDialog = [&](WellDefectOptionsDlg *dialog) {
        offered = TickedBoxes(*dialog);
        // A list without well defects opens on the rain inlets.
        auto *segment = dialog->findChild<QSegment *>("segWellType");
        // The segment's item rects can be empty until it is laid out, so the click waits for a
        // real rect.
        QTRY_VERIFY(!segment->itemRect(0).isEmpty());
        // Segment 0 holds the well boxes, where the ticked name is shown.
        QTest::mouseClick(segment, Qt::LeftButton, {}, segment->itemRect(0).center());
        QVERIFY(TickVisible(dialog, "井盖丢失"));
        const char *button = pressOk ? "OKBtn" : "CANCELBtn";
        QTest::mouseClick(dialog->findChild<QPushButton *>(button), Qt::LeftButton);
    };
    if (entry == "current start row") {
        // Opens and then escapes the editor so the start defect cell is current without an editor;
        // the click then hits a current cell.
        QTest::keyClick(PanelFixture::openEditor(f.values(), kStartDefects), Qt::Key_Escape);
        QVERIFY(!f.values()->indexWidget(f.values()->currentIndex()));
    }
    if (entry == "option slot")
        f.panel.OnOptionBtnClicked();
    else
        f.clickValue(entry == "end row" ? kEndDefects : kStartDefects);
    // Waits for one dialog, then 50 ms more, to catch a second opening caused by the same click.
    QTRY_COMPARE(answers.defectDialogs, 1);
    QTest::qWait(50);
    QCOMPARE(answers.defectDialogs, 1);
    // The end well has no defects, so its dialog opens with nothing ticked.
    QCOMPARE(offered, entry == "end row" ? QStringList() : QStringList{"浮渣"});

    QCOMPARE(f.value(kStartDefects), startCell);
    QCOMPARE(f.value(kEndDefects), endCell);
    QCOMPARE(f.panel.m_PipelineParam.startWell.strListDefect, startCopy);
    QCOMPARE(f.value(kEndID), QString("EDITED"));
    QCOMPARE(f.value(kDiameter), QString("750"));
    QCOMPARE(PanelFixture::text(f.project(), kTester, 1), QString("李四"));
    // The document learns of it only when saved.
    QCOMPARE(g_SonarDoc.m_PipelineParam.startWell.strListDefect, QStringList{"浮渣"});
}

void TestParamPanel::templateGoesToChosenFile()
{
    PanelFixture f;
    // The diameter shown before must differ from 900, or the last check could not tell whether the
    // template changed it.
    const int shownDiameter = g_SonarDoc.m_VideoParam.nPipeDiameter;
    QVERIFY(shownDiameter != 900);
    // The button is hidden, so its slot is called by name through the meta-object system.
    QVERIFY(!f.panel.findChild<QPushButton *>("SaveAsTemplateBtn")->isVisible());
    f.typeValue(kStartID, "TPL-1");
    f.typeValue(kDiameter, "900");

    QTemporaryDir folder;
    const QString path = folder.filePath("模板.xml");
    ModalAnswers answers;
    answers.onFileDialog = [&](QFileDialog *dialog) {
        dialog->selectFile(path);
        // accept is called as a slot by name.
        QMetaObject::invokeMethod(dialog, "accept");
    };
    QVERIFY(QMetaObject::invokeMethod(&f.panel, "on_SaveAsTemplateBtn_clicked"));
    QVERIFY(answers.messages.isEmpty());

    CSonarModelDoc back;
    // The template is read from the chosen file, not from the standard parameter file.
    QCOMPARE(back.OpenDectionParamINIFile(path), 1);
    QCOMPARE(back.m_PipelineParam.startWell.strID, QString("TPL-1"));
    QCOMPARE(back.m_PipelineParam.nPipeDiameter, 900);
    // Saving a template neither writes the standard parameter file nor changes the video diameter.
    QVERIFY(!QFile::exists(DectionParamPath()));
    QCOMPARE(g_SonarDoc.m_VideoParam.nPipeDiameter, shownDiameter);
}

// The dialog on its own: which segment it opens on, what it ticks and what
// OK or Cancel hands back. Names come back in the settings' order; only
// the segment shown when OK is pressed counts.
void TestParamPanel::wellDefectDialog_data()
{
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<int>("switchTo");  // -1: stay
    QTest::addColumn<bool>("pressOk");
    QTest::addColumn<int>("openSegment");
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<QStringList>("result");

    // An empty list opens on segment 1, the inlets, with nothing ticked.
    QTest::newRow("empty list") << QStringList() << -1 << true << 1 << QStringList() << QStringList();
    QTest::newRow("well names in group order")
        << QStringList{"井盖丢失", "浮渣"} << -1 << true << 0 << QStringList{"井盖丢失", "浮渣"}
        << QStringList{"井盖丢失", "浮渣"};
    // Names are ticked and returned in the groups' order, whatever order they were given in.
    QTest::newRow("given order does not count")
        << QStringList{"浮渣", "井盖丢失"} << -1 << true << 0 << QStringList{"井盖丢失", "浮渣"}
        << QStringList{"井盖丢失", "浮渣"};
    // An inlet name opens segment 1. After switching to segment 0 the tick stays, but OK returns
    // nothing, since only the shown segment counts.
    QTest::newRow("inlet name, switched to well") << QStringList{"孔眼堵塞"} << 0 << true << 1
                                                  << QStringList{"孔眼堵塞"} << QStringList();
    // A name with no box is dropped on OK.
    QTest::newRow("unknown name lost on OK") << QStringList{"不存在", "浮渣"} << -1 << true << 0
                                             << QStringList{"浮渣"} << QStringList{"浮渣"};
    // Cancel hands back the given list unchanged, unknown name included.
    QTest::newRow("unknown name kept on Cancel") << QStringList{"不存在", "浮渣"} << -1 << false << 0
                                                 << QStringList{"浮渣"} << QStringList{"不存在", "浮渣"};
    // A name present in two groups ticks two boxes but is returned once.
    QTest::newRow("shared name ticks both, returned once")
        << QStringList{"盖框间隙"} << -1 << true << 0 << QStringList{"盖框间隙", "盖框间隙"}
        << QStringList{"盖框间隙"};
}

void TestParamPanel::wellDefectDialog()
{
    QFETCH(QStringList, given);
    QFETCH(int, switchTo);
    QFETCH(bool, pressOk);
    QFETCH(int, openSegment);
    QFETCH(QStringList, ticked);
    QFETCH(QStringList, result);

    // Built with default settings, so the groups hold the default names.
    WellDefectOptionsDlg dialog(SonarSysConfigParam(), given);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *segment = dialog.findChild<QSegment *>("segWellType");
    QCOMPARE(segment->count(), 2);
    QCOMPARE(segment->currentIndex(), openSegment);
    QCOMPARE(TickedBoxes(dialog), ticked);

    // Segment 0 shows the two well widgets and hides the two inlet widgets; any other segment
    // shows the reverse.
    auto shows = [&](int seg) {
        const bool well = seg == 0;
        return dialog.findChild<QWidget *>("widget_OuterWell")->isVisible() == well
               && dialog.findChild<QWidget *>("widget_InnerWell")->isVisible() == well
               && dialog.findChild<QWidget *>("widget_OutterInlet")->isVisible() == !well
               && dialog.findChild<QWidget *>("widget_InnerInlet")->isVisible() == !well;
    };
    QVERIFY(shows(openSegment));
    if (switchTo >= 0) {
        QTest::mouseClick(segment, Qt::LeftButton, {}, segment->itemRect(switchTo).center());
        QCOMPARE(segment->currentIndex(), switchTo);
        QVERIFY(shows(switchTo));
        QCOMPARE(TickedBoxes(dialog), ticked);  // hidden ticks stay
    }

    QTest::mouseClick(dialog.findChild<QPushButton *>(pressOk ? "OKBtn" : "CANCELBtn"), Qt::LeftButton);
    // result() tells OK from Cancel; m_strListDefect holds what the dialog hands back.
    QCOMPARE(dialog.result(), pressOk ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(dialog.m_strListDefect, result);
}

// The panel as the main dialog's left column gives it room: every label
// and value readable, the mandatory cells coloured, nothing cut off.
// ARDVANE_SHOT_DIR keeps a picture for a person to look at.
void TestParamPanel::panelAtStationWidth()
{
    PanelFixture f;
    QCustomTableView *keys = f.keys();
    QCustomTableView *values = f.values();
    auto *area = f.panel.findChild<QScrollArea *>("scrollArea");
    // The inner widget fills the scroll area less 2 pixels.
    QCOMPARE(f.panel.findChild<QWidget *>("PipelineTV_Widget")->width(), area->width() - 2);
    // The content is 800 pixels tall, and the last key row, 23, must end within it, so no row is
    // cut off.
    QCOMPARE(area->widget()->height(), 800);
    QVERIFY(keys->rowViewportPosition(23) + keys->rowHeight(23) <= 800);

    // Text fits its cell with the item margins on both sides.
    const int margin = 2 * (keys->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    auto fits = [&](QCustomTableView *view, int row, int column) {
        const QString text = PanelFixture::text(view, row, column);
        const int needed = view->fontMetrics().horizontalAdvance(text) + margin;
        if (needed <= view->columnWidth(column))
            return true;
        qWarning() << text << "needs" << needed << "has" << view->columnWidth(column);
        return false;
    };
    // Rows 0 to 23 of both pipeline tables, then 5 rows of both project columns.
    for (int row = 0; row < 24; ++row) {
        QVERIFY(fits(keys, row, 0));
        QVERIFY(fits(values, row, 0));
    }
    for (int row = 0; row < 5; ++row) {
        QVERIFY(fits(f.project(), row, 0));
        QVERIFY(fits(f.project(), row, 1));
    }
    QPushButton *save = f.saveButton();
    QVERIFY(save->isVisible());
    QVERIFY(save->fontMetrics().horizontalAdvance(save->text()) < save->width());
    // The button's rectangle is moved into its parent's parent's coordinates and must lie inside
    // the panel.
    QVERIFY(f.panel.rect().contains(save->geometry().translated(save->parentWidget()->pos())));

    // The background colour of mandatory cells, sampled one pixel in from each cell's corner.
    const QColor mandatory(241, 231, 230);
    auto background = [](QCustomTableView *view, int row, int column) {
        const QRect cell = view->visualRect(view->model()->index(row, column));
        return view->viewport()->grab().toImage().pixelColor(cell.topLeft() + QPoint(1, 1));
    };
    // Mandatory: rows 0 and 8, the start and end well numbers, and project row 4, the project
    // name. Pipeline row 1 and project value row 3 are not coloured.
    QCOMPARE(background(keys, 0, 0), mandatory);
    QCOMPARE(background(keys, 8, 0), mandatory);
    QCOMPARE(background(values, 0, 0), mandatory);
    QCOMPARE(background(values, 8, 0), mandatory);
    QCOMPARE(background(f.project(), 4, 0), mandatory);
    QCOMPARE(background(f.project(), 4, 1), mandatory);
    QVERIFY(background(values, 1, 0) != mandatory);
    QVERIFY(background(f.project(), 3, 1) != mandatory);

    // Screenshots are saved only when this variable names a folder.
    const QString folder = qEnvironmentVariable("ARDVANE_SHOT_DIR");
    if (!folder.isEmpty()) {
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(f.panel.grab().save(folder + "/parampanel-384.png"));
        // Sets a start defect in the document, yet the dialog shows the list passed in, so the
        // picture shows two well names ticked.
        g_SonarDoc.m_PipelineParam.startWell.strListDefect = QStringList{"盖框间隙"};
        WellDefectOptionsDlg dialog(g_SonarDoc.m_SysConfigParam, {"井盖丢失", "浮渣"});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.grab().save(folder + "/welldefect.png"));
    }
}

int main(int argc, char **argv)
{
    // Sizes in points are checked against pixel widths.
    qputenv("QT_FONT_DPI", "96");
    // The DPI variable is set before QApplication is created.
    QApplication app(argc, argv);
    TestParamPanel test;
    // Runs every private slot as a test, with command-line options handed to QTest.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_parampanel.moc"
