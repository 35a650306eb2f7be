/*
 * Drives the merge dialog as an operator would and checks the recording it merges into, both in
 * its rows and in the global document's memory. Each test writes recordings with RecordingFixture
 * into a fresh temporary folder, loads one into g_SonarDoc as the player does, then clicks the
 * dialog's buttons. Meanwhile an Operator polls for modal windows, answers them and notes their
 * texts. Checks compare those texts, sqlite dumps and queries of the files, and the frames the
 * document holds under its video lock. DamagedRecording spoils rows or columns so that frames left
 * out, or merged as stored, can be tested. init and cleanup bracket every data row, since the
 * document is shared by all of them.
 */
#include "CFileSNR.h"
#include "CSonarFrame.h"
#include "CSonarModelDoc.h"
#include "DamagedRecording.h"
#include "FrameDamageRows.h"
#include "MergeFileDlg.h"
#include "RecordingFixture.h"
#include "SonarDefectParam.h"
#include "TipView.h"
#include "frmMessageBox.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>

namespace {

// Messages as Operator records them: its prefix for the kind of window, then the tip's title or
// the box's text.
const QString kDone = QStringLiteral("tip: 合并完成");
const QString kChooseFirst = QStringLiteral("tip: 请先选择一个要合并的文件");
const QString kChooseNonEmpty = QStringLiteral("tip: 请先选择一个不为空的文件来合并");
const QString kRefusedAcquiring = QStringLiteral("info: 正在采集，不能合并文件，请先停止采集");
const QString kRefusedNothingOpen = QStringLiteral("info: 请先打开要合并到的数据文件");

using Distances = QVector<float>;

// Evenly spaced distances; a negative step counts down, e.g. Spaced(5, 40, -1) gives 40, 39, 38,
// 37, 36.
Distances Spaced(int count, float first, float step)
{
    Distances distances;
    for (int i = 0; i < count; ++i)
        distances << first + step * i;
    return distances;
}

// Answers every modal window as the operator would and notes what each
// said: file dialogs with the next chosen file (or cancel), tips and
// message boxes with OK.
class Operator : public QObject
{
public:
    // Polling starts at construction, every 10 ms, and also runs inside the nested loops of modal
    // windows, so it can answer windows opened while a click or a load is still running.
    Operator()
    {
        connect(&m_timer, &QTimer::timeout, this, &Operator::Look);
        m_timer.start(10);
    }

    // Sets the answer for the next file dialog only; an empty path makes that dialog cancel, and
    // vanishes deletes the file right after it is chosen.
    void ChooseNext(const QString &path, bool vanishes = false)
    {
        m_path = path;
        m_vanishes = vanishes;
    }

    // The text of every modal window, in the order seen, prefixed tip:, question: or info:.
    QStringList seen;
    // Folder and filters of the last file dialog shown, checked against the document's video path.
    QString dialogFolder;
    QStringList dialogFilters;

private:
    // Handles at most one modal window per tick, the active one; any others are handled on later
    // ticks.
    void Look()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *tip = qobject_cast<TipView *>(modal)) {
            seen << "tip: " + tip->title();
            tip->accept();
        } else if (auto *box = qobject_cast<frmMessageBox *>(modal)) {
            // A box counts as a question only when its title label holds that one word; every
            // other box is recorded as info.
            const QString kind = box->findChild<QLabel *>("lab_Title")->text() == QStringLiteral("询问")
                ? QStringLiteral("question: ")
                : QStringLiteral("info: ");
            seen << kind + box->findChild<QLabel *>("labInfo")->text();
            box->findChild<QPushButton *>("btnOk")->click();
        } else if (auto *files = qobject_cast<QFileDialog *>(modal)) {
            dialogFolder = files->directory().absolutePath();
            dialogFilters = files->nameFilters();
            // An empty answer cancels, which the dialog under test treats as nothing chosen.
            if (m_path.isEmpty()) {
                files->reject();
                return;
            }
            // The operator types the whole path into the name field.
            files->findChild<QLineEdit *>("fileNameEdit")->setText(m_path);
            static_cast<QDialog *>(files)->accept();  // as the Open button does
            // Gone between choosing and reading, as a pulled USB stick.
            if (m_vanishes)
                QFile::remove(m_path);
            // Cleared so that a later file dialog without a fresh ChooseNext is cancelled rather
            // than given the same file again.
            m_path.clear();
        }
    }

    QTimer m_timer;
    QString m_path;
    bool m_vanishes = false;
};

// Notes what `look` says of the window each time a widget paints.
class PaintWatch : public QObject
{
public:
    // look is called at paint time, so it reports the widget's state at each repaint.
    PaintWatch(QWidget *widget, std::function<QString()> look) : m_look(std::move(look))
    {
        widget->installEventFilter(this);
    }
    QStringList seen;

protected:
    // Returns false so the paint still goes through; the watch only observes.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            seen << m_look();
        return false;
    }

private:
    std::function<QString()> m_look;
};

// Looks a child up by object name; a wrong name gives null, which the tests dereference directly.
template <typename T>
T *Child(QWidget *dialog, const char *name)
{
    return dialog->findChild<T *>(QString::fromLatin1(name));
}

QStringList Listed(MergeFileDlg &dialog)
{
    QStringList rows;
    auto *list = Child<QListWidget>(&dialog, "listWidget");
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    return rows;
}

// The answer is set before the click because the click opens the file dialog modally, and Operator
// answers it while the click is still running.
void Choose(MergeFileDlg &dialog, Operator &op, const QString &path, bool vanishes = false)
{
    op.ChooseNext(path, vanishes);
    QTest::mouseClick(Child<QPushButton>(&dialog, "SelMergeFilePathNameBtn"), Qt::LeftButton);
}

void PressMerge(MergeFileDlg &dialog)
{
    QTest::mouseClick(Child<QPushButton>(&dialog, "OKBtn"), Qt::LeftButton);
}

// The frame columns as stored, without the frame number, rows from `after`.
QString FrameRows(const QString &path, qint64 after, bool withContour = true)
{
    return RecordingFixture::Sqlite(
        path, QStringLiteral("select strFrameParam, bNormal, strDefectInfo, hex(FrameData)%1 from "
                             "SonarVideo where nFrameIndex > %2 order by nFrameIndex")
                  .arg(withContour ? QStringLiteral(", strWallContour") : QString())
                  .arg(after));
}

// Every stored frame number in ascending order, comma-joined, e.g. 1,2,4,5,6,7 after a gap.
QString FrameNumbers(const QString &path)
{
    return RecordingFixture::Sqlite(path, "select group_concat(nFrameIndex) from "
                                          "(select nFrameIndex from SonarVideo order by nFrameIndex)");
}

QList<qint64> DocumentFrameNumbers()
{
    QList<qint64> numbers;
    // The document's video lock is held for the whole loop, so the count and the frames read stay
    // consistent.
    auto lock = g_SonarDoc.LockSonarVideo();
    for (int i = 0; i < g_SonarDoc.m_SonarVideo.SonarFrameCount(); ++i)
        numbers << g_SonarDoc.m_SonarVideo.SonarFrame(i)->nFrameIndex;
    return numbers;
}

Distances DocumentDistances()
{
    Distances distances;
    auto lock = g_SonarDoc.LockSonarVideo();
    for (int i = 0; i < g_SonarDoc.m_SonarVideo.SonarFrameCount(); ++i)
        distances << g_SonarDoc.m_SonarVideo.SonarFrame(i)->fDistance;
    return distances;
}

// Reads the file through a CFileSNR of its own rather than the document's, so it shows what a
// fresh opening of the file would show.
Distances FileDistances(const QString &path)
{
    CFileSNR file;
    CSonarVideo frames;
    file.OpenFile(path);
    file.LoadSonarVideoData(&frames);
    file.CloseFile();
    Distances distances;
    for (int i = 0; i < frames.SonarFrameCount(); ++i)
        distances << frames.SonarFrame(i)->fDistance;
    return distances;
}

} // namespace

class TestMerge : public QObject
{
    Q_OBJECT
private slots:
    // Run around each test function and each data row; the document is one global, so cleanup must
    // empty it or frames would carry over into the next test.
    void init();
    void cleanup();

    void formAsLaidOut();
    void framesAppendedNumberedOn_data();
    void framesAppendedNumberedOn();
    void mergedDistancesTakenOver_data();
    void mergedDistancesTakenOver();
    void refusedUnlessPlayingOrPaused_data();
    void refusedUnlessPlayingOrPaused();
    void failureLeavesRecordingUnchanged_data();
    void failureLeavesRecordingUnchanged();
    void numberedPastRowsLeftOut_data();
    void numberedPastRowsLeftOut();
    void numberedPastLargeFrameNumbers_data();
    void numberedPastLargeFrameNumbers();
    void framesLeftOutOfTheMergedFileAreNamed();
    void unreadPartsMergedAsStored();
    void frameDamageMergedAsStored_data();
    void frameDamageMergedAsStored();
    void tipsBeforeMerging();
    void oneMergePerDialog();
    void windowPaintsWhileWorking();

private:
    // The recording open for playback, as the player leaves it after
    // loading: loaded by the document, state playing.
    void OpenForPlayback(const Distances &distances, bool oldFormat = false);
    void WriteSecond(const Distances &distances);

    // Recreated in init; the reset removes the previous row's folder and its files.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_open;    // the open recording's file
    QString m_second;  // the file to merge
};

void TestMerge::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_open = m_dir->filePath("open.snr");
    m_second = m_dir->filePath("second.snr");
}

void TestMerge::cleanup()
{
    // The file is closed first, then the frames are released under the video lock, then the state
    // goes back to its defaults, so the next LoadSNRFile starts from an empty document.
    g_SonarDoc.m_FileSNR.CloseFile();
    {
        auto lock = g_SonarDoc.LockSonarVideo();
        g_SonarDoc.m_SonarVideo.Release();
    }
    g_SonarDoc.m_VideoParam.SetDefault();
}

void TestMerge::OpenForPlayback(const Distances &distances, bool oldFormat)
{
    QVERIFY(RecordingFixture::Write(m_open, distances));
    if (oldFormat)
        QVERIFY(RecordingFixture::MakeOldFormat(m_open));
    QVERIFY(g_SonarDoc.LoadSNRFile(m_open));
    // State 1 is playing; the refusal rows below use 2 for paused, 3 for acquiring and 0 for
    // nothing open.
    g_SonarDoc.m_VideoParam.nCurVideoState = 1;
}

void TestMerge::WriteSecond(const Distances &distances)
{
    QVERIFY(RecordingFixture::Write(m_second, distances));
}

void TestMerge::formAsLaidOut()
{
    MergeFileDlg dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("合并文件"));
    QCOMPARE(dialog.size(), QSize(862, 520));
    // No close or maximise button: leaving is by the dialog's own button.
    QVERIFY(dialog.windowFlags().testFlag(Qt::CustomizeWindowHint));
    QVERIFY(dialog.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!dialog.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(Child<QPushButton>(&dialog, "OKBtn")->text(), QStringLiteral("合并文件"));
    QCOMPARE(Child<QPushButton>(&dialog, "CANCELBtn")->text(), QStringLiteral("退出"));
    QCOMPARE(Child<QProgressBar>(&dialog, "progressBar")->value(), 0);
    QVERIFY(Child<QLineEdit>(&dialog, "strMergeFilePathName")->isReadOnly());
    QVERIFY(Child<QLabel>(&dialog, "MergeInfo")->text().isEmpty());
}

void TestMerge::framesAppendedNumberedOn_data()
{
    QTest::addColumn<Distances>("open");
    QTest::addColumn<Distances>("merged");
    QTest::addColumn<int>("videoState");
    QTest::addColumn<bool>("openOldFormat");
    QTest::addColumn<bool>("mergedOldFormat");
    QTest::addColumn<QList<int>>("progress");

    // progress lists every value the bar shows: with 5 merged frames it steps by 20 per frame.
    QTest::newRow("3 + 5 while playing") << Spaced(3, 1.0f, 0.5f) << Spaced(5, 10.0f, 0.5f) << 1 << false
                                         << false << QList<int>{20, 40, 60, 80, 100};
    // Descending distances from 40 in a paused player; the merged rows become frames 13 to 17.
    QTest::newRow("12 + 5: rows 13 to 17, while paused") << Spaced(12, 0.5f, 0.25f) << Spaced(5, 40.0f, -1.0f)
                                                         << 2 << false << false
                                                         << QList<int>{20, 40, 60, 80, 100};
    // Three frames show 33 and 66 before the final 100.
    QTest::newRow("3 + 3: 33, 66, 100") << Spaced(3, 1.0f, 0.5f) << Spaced(3, 20.0f, 0.1f) << 1 << false
                                        << false << QList<int>{33, 66, 100};
    QTest::newRow("into a recording of the old format") << Spaced(3, 1.0f, 0.5f) << Spaced(5, 10.0f, 0.5f)
                                                        << 1 << true << false
                                                        << QList<int>{20, 40, 60, 80, 100};
    QTest::newRow("a recording of the old format merged") << Spaced(3, 1.0f, 0.5f) << Spaced(5, 10.0f, 0.5f)
                                                          << 1 << false << true
                                                          << QList<int>{20, 40, 60, 80, 100};
}

void TestMerge::framesAppendedNumberedOn()
{
    QFETCH(Distances, open);
    QFETCH(Distances, merged);
    QFETCH(int, videoState);
    QFETCH(bool, openOldFormat);
    QFETCH(bool, mergedOldFormat);
    QFETCH(QList<int>, progress);

    OpenForPlayback(open, openOldFormat);
    // Set after loading, so that the paused row really merges in state 2.
    g_SonarDoc.m_VideoParam.nCurVideoState = videoState;
    WriteSecond(merged);
    if (mergedOldFormat)
        QVERIFY(RecordingFixture::MakeOldFormat(m_second));
    // Taken before merging; afterwards the file's output must begin with exactly these rows.
    const QString openRowsBefore = FrameRows(m_open, 0, !openOldFormat);

    Operator op;
    MergeFileDlg dialog;
    dialog.show();
    Choose(dialog, op, m_second);
    // The file dialog opens in the document's video folder; absolutePath has no trailing slash, so
    // one is added.
    QCOMPARE(op.dialogFolder + "/", g_SonarDoc.m_VideoParam.strVideoPath);
    QCOMPARE(op.dialogFilters, QStringList{QStringLiteral("ZEK Velmar(*.snr *.SNR)")});
    QCOMPARE(Child<QLineEdit>(&dialog, "strMergeFilePathName")->text(), m_second);
    QCOMPARE(Child<QLabel>(&dialog, "MergeInfo")->text(), QStringLiteral("待合并文件总帧数%1").arg(merged.size()));
    // Distances print with up to six significant digits, so 10.0 shows as 10.
    QCOMPARE(Listed(dialog).first(), QStringLiteral("Frame:1 距离:%1").arg(double(merged[0]), 0, 'g', 6));
    QCOMPARE(Listed(dialog).size(), merged.size());

    auto *bar = Child<QProgressBar>(&dialog, "progressBar");
    auto *okButton = Child<QPushButton>(&dialog, "OKBtn");
    QList<int> shown;
    bool buttonsHeldWhileMerging = true;
    // valueChanged fires only on a change, so shown holds each value once; any update with either
    // button enabled turns the flag false for good.
    connect(bar, &QProgressBar::valueChanged, [&](int value) {
        shown << value;
        buttonsHeldWhileMerging = buttonsHeldWhileMerging && !okButton->isEnabled()
            && !Child<QPushButton>(&dialog, "CANCELBtn")->isEnabled();
    });
    PressMerge(dialog);

    // Exactly one window appeared: the completion tip.
    QCOMPARE(op.seen, (QStringList{"tip: 合并完成"}));
    QCOMPARE(shown, progress);
    QVERIFY(buttonsHeldWhileMerging);
    QCOMPARE(bar->value(), 100);

    // In the file: numbered on, the open rows untouched, the merged rows as
    // they were stored in the second file.
    const int total = open.size() + merged.size();
    QStringList numbers;
    // The expected numbering runs from 1 to total with no gap, e.g. 1 to 8 for 3 + 5.
    for (int n = 1; n <= total; ++n)
        numbers << QString::number(n);
    QCOMPARE(FrameNumbers(m_open), numbers.join(','));
    QCOMPARE(FrameRows(m_open, 0, !openOldFormat).left(openRowsBefore.size()), openRowsBefore);
    // The merged rows, numbered above the open ones, hold what the second file stored, contour
    // aside.
    QCOMPARE(FrameRows(m_open, open.size(), false), FrameRows(m_second, 0, false));
    // The contour column is present after merging, even when the open file was of the old format.
    QVERIFY(RecordingFixture::Sqlite(m_open, ".schema SonarVideo").contains("strWallContour"));

    // In memory: the same frames, numbered on, distances as stored.
    QCOMPARE(g_SonarDoc.m_VideoParam.nFrameCount, total);
    // In memory the distances are the two lists joined, unchanged.
    QCOMPARE(DocumentDistances(), open + merged);
    // A fresh reading of the file agrees with memory.
    QCOMPARE(FileDistances(m_open), DocumentDistances());
    auto lock = g_SonarDoc.LockSonarVideo();
    for (int i = 0; i < total; ++i)
        QCOMPARE(g_SonarDoc.m_SonarVideo.SonarFrame(i)->nFrameIndex, i < open.size() ? i + 1 : i + 1);
}

void TestMerge::mergedDistancesTakenOver_data()
{
    QTest::addColumn<Distances>("open");
    QTest::addColumn<Distances>("merged");
    QTest::addColumn<Distances>("shown");  // the merged recording, in the player and once opened again

    // Recorded distances start from zero each time: two recordings nearly
    // always share their first.
    QTest::newRow("second starts where the first did")
        << Distances{0.1f, 0.22f, 0.34f, 0.46f} << Distances{0.1f, 0.2f, 0.3f}
        << Distances{0.1f, 0.22f, 0.34f, 0.46f, 0.1f, 0.2f, 0.3f};
    QTest::newRow("second without cable counting") << Distances{0.1f, 0.22f, 0.34f} << Distances{7.0f, 7.0f, 7.0f}
                                                   << Distances{0.1f, 0.22f, 0.34f, 7.0f, 7.0f, 7.0f};
    QTest::newRow("first without cable counting") << Distances{5.0f, 5.0f, 5.0f} << Distances{0.1f, 0.2f}
                                                  << Distances{5.0f, 5.0f, 5.0f, 0.1f, 0.2f};
    // Both recordings at one fixed distance: the player shows other distances than the ones
    // stored, while the file keeps open + merged, as StoredDistances checks below.
    QTest::newRow("both at one distance") << Distances{5.0f, 5.0f, 5.0f} << Distances{5.0f, 5.0f}
                                          << Distances{5.0f, 0.6f, 1.2f, 1.8f, 2.4f};
}

// The merged rows hold the distances the second file holds, whatever the
// player shows; the player shows the recording as it opens again.
void TestMerge::mergedDistancesTakenOver()
{
    QFETCH(Distances, open);
    QFETCH(Distances, merged);
    QFETCH(Distances, shown);
    OpenForPlayback(open);
    WriteSecond(merged);

    Operator op;
    MergeFileDlg dialog;
    dialog.show();
    Choose(dialog, op, m_second);
    QStringList listed;
    for (int i = 0; i < merged.size(); ++i)
        listed << QStringLiteral("Frame:%1 距离:%2").arg(i + 1).arg(double(merged[i]), 0, 'g', 6);
    QCOMPARE(Listed(dialog), listed);
    PressMerge(dialog);
    QCOMPARE(op.seen, (QStringList{kDone}));

    // The distance column holds both lists as recorded; only what the player shows may differ.
    QCOMPARE(RecordingFixture::StoredDistances(m_open), open + merged);
    QCOMPARE(DocumentDistances(), shown);
    {
        // The wall plan's reach, from 0.
        const auto [least, most] = std::minmax_element(shown.begin(), shown.end());
        auto lock = g_SonarDoc.LockSonarVideo();
        // The range always takes in 0: for shown 5, 5, 5, 0.1, 0.2 it runs from 0 to 5.
        QCOMPARE(g_SonarDoc.m_SonarVideo.GetMinDistance(), std::min(0.0f, *least));
        QCOMPARE(g_SonarDoc.m_SonarVideo.GetMaxDistance(), std::max(0.0f, *most));
    }
    // Reopening the file shows what the player shows.
    QCOMPARE(FileDistances(m_open), shown);
}

void TestMerge::refusedUnlessPlayingOrPaused_data()
{
    QTest::addColumn<int>("videoState");
    QTest::addColumn<int>("sampleState");
    QTest::addColumn<bool>("recordingOpen");
    QTest::addColumn<bool>("pathKnown");
    QTest::addColumn<QString>("message");

    // recordingOpen has the document's own file handle open on the recording, as during
    // acquisition; pathKnown sets the path of the file last opened.
    QTest::newRow("acquiring, recording") << 3 << 2 << true << true << kRefusedAcquiring;
    QTest::newRow("acquiring, preview") << 3 << 1 << false << true << kRefusedAcquiring;
    QTest::newRow("acquiring, scan stopped") << 3 << 0 << false << true << kRefusedAcquiring;
    QTest::newRow("nothing open") << 0 << 0 << false << false << kRefusedNothingOpen;
    // Playing with no file path set is refused as if nothing were open.
    QTest::newRow("playing, no file named") << 1 << 0 << false << false << kRefusedNothingOpen;
}

void TestMerge::refusedUnlessPlayingOrPaused()
{
    QFETCH(int, videoState);
    QFETCH(int, sampleState);
    QFETCH(bool, recordingOpen);
    QFETCH(bool, pathKnown);
    QFETCH(QString, message);

    // A recording the link thread is writing, or the file that was last open.
    QVERIFY(RecordingFixture::Write(m_open, Spaced(3, 1.0f, 0.5f)));
    CFileSNR &file = g_SonarDoc.m_FileSNR;
    if (recordingOpen)
        QVERIFY(file.OpenFile(m_open));
    SonarVideoParam &state = g_SonarDoc.m_VideoParam;
    state.nCurVideoState = videoState;
    state.nCurSampleState = sampleState;
    state.strSNRFilePath = pathKnown ? m_open : QString();
    WriteSecond(Spaced(5, 10.0f, 0.5f));
    // A full dump, compared after the refusal to show the file untouched.
    const QString before = RecordingFixture::Dump(m_open);

    Operator op;
    MergeFileDlg dialog;
    dialog.show();
    Choose(dialog, op, m_second);
    PressMerge(dialog);

    QCOMPARE(op.seen, QStringList{message});
    QCOMPARE(RecordingFixture::Dump(m_open), before);
    // Nothing was loaded into the document here, and the refusal adds nothing to it.
    QCOMPARE(g_SonarDoc.SonarFrameCount(), 0);
    // A refusal leaves the merge button enabled, so the operator may try again.
    QVERIFY(Child<QPushButton>(&dialog, "OKBtn")->isEnabled());
    if (recordingOpen) {
        // The recording goes on as if nothing had been asked.
        std::unique_ptr<CSonarFrame> next(SyntheticFrame::Build(RecordingFixture::SmallPipe()));
        // Frame 4 is accepted after the refusal, so the refused merge left the file handle usable.
        QVERIFY(file.InsertSonarFrame(4, next.get()));
        QCOMPARE(FrameNumbers(m_open), QStringLiteral("1,2,3,4"));
    }
}

void TestMerge::failureLeavesRecordingUnchanged_data()
{
    QTest::addColumn<QString>("second");  // "not a recording", "vanishes", "no project row", "recording"
    QTest::addColumn<bool>("goodFileFirst");
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<bool>("openOldFormat");
    QTest::addColumn<QStringList>("seen");
    QTest::addColumn<int>("listed");

    // Refuses inserts once the table holds 6 rows: the 3 open rows plus merged frames 4 to 6 are
    // in, so frame 7, the fourth merged, is refused, as the expected message says. ABORT, ROLLBACK
    // and FAIL differ in what SQLite keeps of earlier changes; each must still leave the file as
    // it was.
    const QString refuse = QStringLiteral(
        "CREATE TRIGGER refuse_fourth BEFORE INSERT ON SonarVideo "
        "WHEN (SELECT count(*) FROM SonarVideo) = 6 BEGIN SELECT RAISE(%1, 'disk refused the row'); END;");
    const QString refused = QStringLiteral(
        "question: 合并失败，数据文件没有改变：\nInsertSonarFrame failed! : Frame 7: disk refused the row");

    QTest::newRow("second file is not a recording")
        << "not a recording" << false << QString() << false
        << QStringList{"question: Load SonarVideo failed!", kChooseFirst} << 0;
    // A failed load after a good choice drops the good one, so merging then asks for a file to be
    // chosen.
    QTest::newRow("not a recording, chosen after a good one: the good one is not merged")
        << "not a recording" << true << QString() << false
        << QStringList{"question: Load SonarVideo failed!", kChooseFirst} << 0;
    QTest::newRow("second file vanishes once chosen") << "vanishes" << false << QString() << false
                                                      << QStringList{"question: Recording not found: %1",
                                                                     kChooseFirst}
                                                      << 0;
    // The frames load and are listed, but without the project row the file is not merged.
    QTest::newRow("second file without its project row: frames shown, not merged")
        << "no project row" << false << QString() << false
        << QStringList{"question: LoadProjectParam failed!", kChooseFirst} << 5;
    QTest::newRow("fourth row refused: ABORT") << "recording" << false << refuse.arg("ABORT") << false
                                               << QStringList{refused} << 5;
    QTest::newRow("fourth row refused: ROLLBACK") << "recording" << false << refuse.arg("ROLLBACK") << false
                                                  << QStringList{refused} << 5;
    QTest::newRow("fourth row refused: FAIL") << "recording" << false << refuse.arg("FAIL") << false
                                              << QStringList{refused} << 5;
    QTest::newRow("fourth row refused in an old-format recording: no contour column either")
        << "recording" << false << refuse.arg("ABORT") << true << QStringList{refused} << 5;
}

void TestMerge::failureLeavesRecordingUnchanged()
{
    QFETCH(QString, second);
    QFETCH(bool, goodFileFirst);
    QFETCH(QString, trigger);
    QFETCH(bool, openOldFormat);
    QFETCH(QStringList, seen);
    QFETCH(int, listed);

    // The trigger goes in after loading, so the document holds its 3 frames and only the merge's
    // inserts meet the trigger.
    OpenForPlayback(Spaced(3, 1.0f, 0.5f), openOldFormat);
    if (!trigger.isEmpty())
        RecordingFixture::Sqlite(m_open, trigger);
    // Chosen first in one row only, to show that a later failed choice replaces it.
    const QString good = m_dir->filePath("good.snr");
    QVERIFY(RecordingFixture::Write(good, Spaced(4, 30.0f, 1.0f)));
    const QString &path = m_second;
    if (second == "not a recording") {
        QFile text(path);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("Inspection notes, not a recording.\n");
    } else {
        QVERIFY(RecordingFixture::Write(path, Spaced(5, 10.0f, 0.5f)));
        if (second == "no project row")
            RecordingFixture::Sqlite(path, "DELETE FROM ProjectParam");
    }
    const QString before = RecordingFixture::Dump(m_open);

    Operator op;
    MergeFileDlg dialog;
    dialog.show();
    if (goodFileFirst)
        Choose(dialog, op, good);
    // Operator deletes the file right after the dialog accepts it, before the dialog reads it.
    Choose(dialog, op, path, second == "vanishes");
    QCOMPARE(Listed(dialog).size(), listed);
    PressMerge(dialog);

    if (second == "vanishes")
        seen[0] = seen[0].arg(path);
    // Message boxes may add the driver's words after the file's own text.
    QCOMPARE(op.seen.size(), seen.size());
    for (int i = 0; i < seen.size(); ++i)
        QVERIFY2(op.seen[i].startsWith(seen[i]), qPrintable(op.seen[i]));
    QCOMPARE(RecordingFixture::Dump(m_open), before);
    // The document keeps its 3 frames and its frame count, and the bar stays at 0.
    QCOMPARE(g_SonarDoc.SonarFrameCount(), 3);
    QCOMPARE(g_SonarDoc.m_VideoParam.nFrameCount, 3);
    QCOMPARE(Child<QProgressBar>(&dialog, "progressBar")->value(), 0);
    // Nothing was merged: the operator may try again.
    QVERIFY(Child<QPushButton>(&dialog, "OKBtn")->isEnabled());
}

void TestMerge::numberedPastRowsLeftOut_data()
{
    QTest::addColumn<int>("loss");
    QTest::addColumn<int>("frameNo");
    QTest::addColumn<QString>("numbers");
    // Removed deletes row 3, while Spoiled keeps it but it cannot load; either way 4 frames load.
    // With row 5 spoiled, the last loaded frame is 4, yet the merged frames still take 6 and 7,
    // not 5.
    QTest::newRow("a gap in the rows") << int(DamagedRecording::Removed) << 3 << "1,2,4,5,6,7";
    QTest::newRow("a damaged row") << int(DamagedRecording::Spoiled) << 3 << "1,2,3,4,5,6,7";
    QTest::newRow("a damaged last row") << int(DamagedRecording::Spoiled) << 5 << "1,2,3,4,5,6,7";
}

// The open recording holds fewer frames than its highest frame number: the
// merged frames follow its last row instead of taking a number in use.
void TestMerge::numberedPastRowsLeftOut()
{
    QFETCH(int, loss);
    QFETCH(int, frameNo);
    QFETCH(QString, numbers);
    QVERIFY(RecordingFixture::Write(m_open, Spaced(5, 1.0f, 0.5f)));
    QVERIFY(DamagedRecording::LoseRow(m_open, frameNo, DamagedRecording::RowLoss(loss)));
    WriteSecond(Spaced(2, 10.0f, 0.5f));
    // Created before loading so that any notice about the damaged row is answered; its notes are
    // cleared before merging.
    Operator op;
    QVERIFY(g_SonarDoc.LoadSNRFile(m_open));
    g_SonarDoc.m_VideoParam.nCurVideoState = 1;
    QCOMPARE(g_SonarDoc.SonarFrameCount(), 4);
    const QString openRowsBefore = FrameRows(m_open, 0);

    MergeFileDlg dialog;
    dialog.show();
    Choose(dialog, op, m_second);
    op.seen.clear();
    PressMerge(dialog);

    QCOMPARE(op.seen, QStringList{kDone});
    QCOMPARE(FrameNumbers(m_open), numbers);
    QCOMPARE(FrameRows(m_open, 0).left(openRowsBefore.size()), openRowsBefore);
    // The merged rows sit above number 5, the file's highest, whatever was loaded.
    QCOMPARE(FrameRows(m_open, 5, false), FrameRows(m_second, 0, false));
    // The document's frames after the first four are the merged ones, numbered 6 and 7.
    QCOMPARE(DocumentFrameNumbers().mid(4), (QList<qint64>{6, 7}));
}

void TestMerge::numberedPastLargeFrameNumbers_data()
{
    QTest::addColumn<qint64>("last");  // frame 4's number once renumbered
    // last replaces frame 4's number; the values cross the 32-bit limits.
    QTest::newRow("2^31") << (qint64(1) << 31);
    QTest::newRow("2^62") << (qint64(1) << 62);
    QTest::newRow("2^32 + 2") << (qint64(1) << 32) + 2;
    // The largest key leaves no number for the merged frames, so the merge must fail.
    QTest::newRow("the largest row key: no number left") << std::numeric_limits<qint64>::max();
}

// Frame numbers are 64-bit row keys. Frames 1, 3, 5 and `last` load (frame
// 2 is damaged): the merged frames follow `last`, never taking row 5, and
// their edits go to their own rows.
void TestMerge::numberedPastLargeFrameNumbers()
{
    QFETCH(qint64, last);
    QVERIFY(RecordingFixture::Write(m_open, Spaced(5, 1.0f, 0.5f)));
    QVERIFY(DamagedRecording::LoseRow(m_open, 2, DamagedRecording::Spoiled));
    // Frame 4 is renumbered to last, so the loaded frames are 1, 3, 5 and last.
    QVERIFY(DamagedRecording::Execute(
        m_open, {QStringLiteral("update SonarVideo set nFrameIndex = %1 where nFrameIndex = 4").arg(last)}));
    WriteSecond(Spaced(2, 10.0f, 0.5f));
    Operator op;
    QVERIFY(g_SonarDoc.LoadSNRFile(m_open));
    g_SonarDoc.m_VideoParam.nCurVideoState = 1;
    QCOMPARE(g_SonarDoc.SonarFrameCount(), 4);
    const QString before = RecordingFixture::Dump(m_open);

    MergeFileDlg dialog;
    dialog.show();
    Choose(dialog, op, m_second);
    op.seen.clear();
    PressMerge(dialog);

    // No number is left past last: the merge fails with the exhausted-numbers message and changes
    // neither the file nor the document.
    if (last == std::numeric_limits<qint64>::max()) {
        QCOMPARE(op.seen, QStringList{QStringLiteral("question: 合并失败，数据文件没有改变：\n记录文件的帧号已用尽: %1")
                                          .arg(last)});
        QCOMPARE(RecordingFixture::Dump(m_open), before);
        QCOMPARE(g_SonarDoc.SonarFrameCount(), 4);
        return;
    }
    QCOMPARE(op.seen, QStringList{kDone});
    // Frame 2's row stays in the file although it was not loaded; the merged frames take last + 1
    // and last + 2, e.g. 2147483649 and 2147483650 for 2^31.
    QCOMPARE(FrameNumbers(m_open), QStringLiteral("1,2,3,5,%1,%2,%3").arg(last).arg(last + 1).arg(last + 2));
    QCOMPARE(DocumentFrameNumbers(), (QList<qint64>{1, 3, 5, last, last + 1, last + 2}));
    QCOMPARE(FrameRows(m_open, last, false), FrameRows(m_second, 0, false));

    // Index 5 in the document is its sixth frame (1, 3, 5, last, last + 1, last + 2 in order), so
    // the edit belongs to row last + 2, the only row then marked not normal.
    g_SonarDoc.m_VideoParam.nCurFrameIndex = 5;
    g_SonarDoc.m_SonarVideo.SonarFrame(5)->m_defectParam.SetDefectName(3);
    QVERIFY(g_SonarDoc.UpdateCurFrameToSNRFile());
    QCOMPARE(RecordingFixture::Sqlite(m_open, "select nFrameIndex from SonarVideo where bNormal = 'false'"),
             QString::number(last + 2));
}

// Frames left out are named as not loaded; a frame whose beams cannot be
// read is named on a line of its own and merged as its row held it: its
// beam bytes and its judgement.
void TestMerge::framesLeftOutOfTheMergedFileAreNamed()
{
    OpenForPlayback(Spaced(3, 1.0f, 0.5f));
    WriteSecond(Spaced(4, 10.0f, 0.5f));
    QVERIFY(DamagedRecording::LoseRow(m_second, 2, DamagedRecording::Spoiled));
    SonarDefectParam judgement;
    judgement.SetDefectName(3);
    // Frame 2 cannot load; frame 3 gets beam bytes that cannot be read and a judgement marking it
    // not normal.
    QVERIFY(DamagedRecording::Execute(
        m_second, {"update SonarVideo set FrameData = ?, bNormal = 'false', strDefectInfo = ? where nFrameIndex = 3"},
        {QByteArray("[{"), judgement.toXMLString()}));
    const QString second = RecordingFixture::Dump(m_second);

    Operator op;
    MergeFileDlg dialog;
    dialog.show();
    Choose(dialog, op, m_second);
    // The notice shown on choosing names frame 2 as not loaded and frame 3 as loaded without
    // beams.
    QCOMPARE(op.seen, QStringList{QStringLiteral("info: 以下帧已损坏，未载入:\n帧2: 有波束的采样多于2014个"
                                                 "\n帧3已载入，但其波束数据无法读取，不含波束: "
                                                 "波束数据已损坏或不完整")});
    // Three of the four frames are to be merged.
    QCOMPARE(Child<QLabel>(&dialog, "MergeInfo")->text(), QStringLiteral("待合并文件总帧数3"));
    PressMerge(dialog);
    QCOMPARE(op.seen.last(), kDone);
    QCOMPARE(FrameNumbers(m_open), QStringLiteral("1,2,3,4,5,6"));
    // Source frame 3 became row 5, the second of the merged frames 4 to 6, with its two unreadable
    // bytes and its judgement kept.
    QCOMPARE(RecordingFixture::Sqlite(m_open, "select quote(FrameData), bNormal from SonarVideo where nFrameIndex = 5"),
             QStringLiteral("X'5B7B'|false"));
    // Merging leaves the file it reads unchanged.
    QCOMPARE(RecordingFixture::Dump(m_second), second);
}

// A recording whose frames 2 to 8 each hold a part the station cannot
// read is named when chosen and merged as stored: each merged row holds
// byte for byte what its source row held ("FALSE" aside, written
// "false"), no beams or contour the source did not hold. The merged
// frames keep it when written back again.
void TestMerge::unreadPartsMergedAsStored()
{
    OpenForPlayback(Spaced(3, 1.0f, 0.5f));
    QVERIFY(DamagedRecording::WriteUnreadableParts(m_second));
    const QStringList source = RecordingFixture::StoredRows(m_second);
    // Nine source rows, merged as frames 4 to 12.
    QCOMPARE(source.size(), 9);

    Operator op;
    MergeFileDlg dialog;
    dialog.show();
    Choose(dialog, op, m_second);
    QCOMPARE(op.seen, QStringList{"info: " + DamagedRecording::UnreadablePartsNotice()});
    PressMerge(dialog);
    QCOMPARE(op.seen.last(), kDone);

    // A frame read whole has its sediment measured again at loading, with
    // the pipe of the recording it came from, as every merged frame: its
    // contour is left out of the comparison.
    const auto withoutMeasuredContour = [](const QString &row, int i) {
        QStringList columns = row.split('|');
        if (i == 0 || i == 4 || i >= 6)
            columns[5].clear();
        return columns.join('|');
    };
    QStringList expected;
    for (int i = 0; i < source.size(); ++i) {
        QStringList columns = source[i].split('|');
        // The expected row is the source row renumbered: source row i becomes frame 4 + i.
        columns[0] = QString::number(4 + i);
        // Row 4's column 2 is expected as the upper-case hex of false, the spelling the merge
        // writes.
        if (i == 4)
            columns[2] = QStringLiteral("text:") + QString::fromLatin1(QByteArray("false").toHex().toUpper());
        expected << withoutMeasuredContour(columns.join('|'), i);
    }
    const auto compareMerged = [&](const QStringList &rows) {
        // 12 rows: 3 open plus 9 merged, so merged row i is stored row 3 + i.
        if (rows.size() != 12)
            return QStringLiteral("%1 rows").arg(rows.size());
        for (int i = 0; i < expected.size(); ++i) {
            const QString difference
                = RecordingFixture::StoredRowDifference(withoutMeasuredContour(rows[3 + i], i), expected[i]);
            if (!difference.isEmpty())
                return difference;
        }
        return QString();
    };
    QString difference = compareMerged(RecordingFixture::StoredRows(m_open));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));

    // Writing every frame back must keep the merged rows as stored.
    QVERIFY(g_SonarDoc.UpdateAllFrameToSNRFile());
    difference = compareMerged(RecordingFixture::StoredRows(m_open));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// Each damage a field file meets in a frame's row, in frame 2 of the file
// merged: named when the file is chosen, and its unread column merged
// byte for byte, also once every merged frame is written back.
void TestMerge::frameDamageMergedAsStored_data()
{
    // Adds one data row per known frame damage, fetched as its index, damage.
    AddFrameDamageRows();
}

void TestMerge::frameDamageMergedAsStored()
{
    QFETCH(int, damage);
    const DamagedRecording::FrameDamage &d = DamagedRecording::FrameDamages()[damage];
    OpenForPlayback(Spaced(3, 1.0f, 0.5f));
    WriteSecond(Spaced(3, 10.0f, 0.5f));
    QVERIFY(DamagedRecording::DamageFrame(m_second, 2, d));
    // The second stored row is frame 2, the damaged one.
    const QString stored = RecordingFixture::StoredRows(m_second)[1];

    Operator op;
    MergeFileDlg dialog;
    dialog.show();
    Choose(dialog, op, m_second);
    QCOMPARE(op.seen, QStringList{"info: " + d.notice.arg(2)});
    PressMerge(dialog);
    QCOMPARE(op.seen.last(), kDone);

    // Merged as frame 5; beams read without their range are kept too.
    QList<int> kept{d.column};
    // Damage to the frame parameters also keeps the beam column as stored.
    if (d.column == DamagedRecording::FrameParamColumn)
        kept << DamagedRecording::FrameDataColumn;
    const auto keptAsStored = [&]() {
        // Fifth stored row: the 3 open frames plus merged frame 2; value gives an empty row if it
        // is absent, so a short file compares as empty instead of crashing.
        const QString merged = RecordingFixture::StoredRows(m_open).value(4);
        for (int c : kept) {
            if (merged.section('|', c, c) != stored.section('|', c, c))
                return QStringLiteral("%1 not merged as stored").arg(DamagedRecording::ColumnName(c));
        }
        return QString();
    };
    QString difference = keptAsStored();
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QVERIFY(g_SonarDoc.UpdateAllFrameToSNRFile());
    difference = keptAsStored();
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestMerge::tipsBeforeMerging()
{
    OpenForPlayback(Spaced(3, 1.0f, 0.5f));
    const QString empty = m_dir->filePath("empty.snr");
    QVERIFY(RecordingFixture::Write(empty, {}));
    const QString before = RecordingFixture::Dump(m_open);

    Operator op;
    MergeFileDlg dialog;
    dialog.show();
    // Pressed with nothing chosen.
    PressMerge(dialog);
    Choose(dialog, op, QString());  // the file dialog cancelled
    PressMerge(dialog);
    // A recording with no frames loads and lists nothing.
    Choose(dialog, op, empty);
    QCOMPARE(Child<QLabel>(&dialog, "MergeInfo")->text(), QStringLiteral("待合并文件总帧数0"));
    QCOMPARE(Listed(dialog), QStringList());
    PressMerge(dialog);

    // Two requests to choose first, then one for a non-empty file; nothing is merged.
    QCOMPARE(op.seen, (QStringList{kChooseFirst, kChooseFirst, kChooseNonEmpty}));
    QCOMPARE(RecordingFixture::Dump(m_open), before);
    QCOMPARE(g_SonarDoc.SonarFrameCount(), 3);
}

void TestMerge::oneMergePerDialog()
{
    OpenForPlayback(Spaced(3, 1.0f, 0.5f));
    WriteSecond(Spaced(2, 10.0f, 0.5f));

    Operator op;
    MergeFileDlg dialog;
    dialog.show();
    Choose(dialog, op, m_second);
    PressMerge(dialog);
    auto *okButton = Child<QPushButton>(&dialog, "OKBtn");
    // After one merge the button stays disabled, even when a file is chosen again, so the second
    // press adds nothing.
    QVERIFY(!okButton->isEnabled());
    Choose(dialog, op, m_second);
    QVERIFY(!okButton->isEnabled());
    PressMerge(dialog);

    QCOMPARE(op.seen, QStringList{kDone});
    QCOMPARE(FrameNumbers(m_open), QStringLiteral("1,2,3,4,5"));
    QCOMPARE(g_SonarDoc.SonarFrameCount(), 5);
    // The exit button closes the dialog as rejected.
    QTest::mouseClick(Child<QPushButton>(&dialog, "CANCELBtn"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
}

// Reading and writing run on a worker thread; the window keeps painting
// meanwhile, and the result comes back to the GUI thread only when the
// worker is done.
void TestMerge::windowPaintsWhileWorking()
{
    OpenForPlayback(Spaced(3, 1.0f, 0.5f));
    WriteSecond(Spaced(40, 10.0f, 0.1f));

    Operator op;
    MergeFileDlg dialog;
    dialog.show();
    // Paints happen only once the window is on screen, so the test waits for that.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *info = Child<QLabel>(&dialog, "MergeInfo");
    PaintWatch loading(info, [info] { return info->text(); });
    // Returns once loading ends; the watch shows the label was painted with the loading text
    // meanwhile.
    dialog.ChooseMergeFile(m_second);
    QVERIFY2(loading.seen.contains(QStringLiteral("正在加载待合并的文件，请稍等...")),
             qPrintable(loading.seen.join('|')));
    QCOMPARE(info->text(), QStringLiteral("待合并文件总帧数40"));

    auto *bar = Child<QProgressBar>(&dialog, "progressBar");
    auto *leave = Child<QPushButton>(&dialog, "CANCELBtn");
    // Each paint of the bar notes its value and whether the exit button is disabled, busy meaning
    // the merge still holds the buttons.
    PaintWatch merging(bar, [bar, leave] {
        return QStringLiteral("%1 %2").arg(bar->value()).arg(leave->isEnabled() ? "idle" : "busy");
    });
    PressMerge(dialog);
    // At least one paint happened while the merge held the buttons.
    QVERIFY2(std::any_of(merging.seen.begin(), merging.seen.end(),
                         [](const QString &paint) { return paint.endsWith("busy"); }),
             qPrintable(merging.seen.join('|')));
    QCOMPARE(op.seen, QStringList{kDone});
    // 3 open plus 40 merged frames, both in memory and in the file.
    QCOMPARE(g_SonarDoc.SonarFrameCount(), 43);
    QCOMPARE(FrameNumbers(m_open).split(',').size(), 43);
}

// Builds a QApplication, since the dialogs under test are widgets, and runs every test slot.
QTEST_MAIN(TestMerge)
#include "tst_merge.moc"
