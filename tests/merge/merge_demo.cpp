// Merges one recording into another through the merge dialog, as the
// operator does, saving a picture of the screen at each step and printing
// how long reading and writing took: merge_demo <folder> [frames]
// Frames are full size (400 beams of 500 samples). Run under xvfb-run.
#include "CSonarModelDoc.h"
#include "MergeFileDlg.h"
#include "RecordingFixture.h"
#include "TipView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

// Set by main from the first argument, or else the current folder, before any picture is taken.
QString g_folder;

void Shoot(const QString &name)
{
    // Grabs the whole screen, not one window, so boxes shown above the dialog are pictured too;
    // the .png suffix picks the format.
    QApplication::primaryScreen()->grabWindow(0).save(g_folder + "/" + name + ".png");
}

// Distances 0.05 apart: with 500 frames the first recording runs from 0 to 24.95 and the second,
// starting at 25, from 25 to 49.95, so the two never overlap.
QVector<float> Distances(int count, float first)
{
    QVector<float> distances;
    for (int i = 0; i < count; ++i)
        distances << first + 0.05f * i;
    return distances;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const int frames = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 500;

    QTemporaryDir dir;
    const QString open = dir.filePath("20240611-093000-人民路-Y01-Y02.snr");
    const QString second = dir.filePath("20240611-101500-人民路-Y02-Y03.snr");
    QElapsedTimer timer;
    timer.start();
    if (!RecordingFixture::Write(open, Distances(frames, 0.0f), RecordingFixture::FullSizePipe())
        || !RecordingFixture::Write(second, Distances(frames, 25.0f), RecordingFixture::FullSizePipe()))
        return 1;
    std::printf("recorded 2 x %d frames: %.2f s\n", frames, timer.nsecsElapsed() / 1e9);

    if (!g_SonarDoc.LoadSNRFile(open))
        return 2;
    // State 1 is playing, a state in which merging is allowed.
    g_SonarDoc.m_VideoParam.nCurVideoState = 1;

    MergeFileDlg dialog;
    dialog.move(40, 40);
    dialog.show();
    QApplication::processEvents();
    Shoot("merge-start");

    // While the file is read, and while the rows are written.
    QTimer::singleShot(150, [] { Shoot("merge-loading"); });
    timer.restart();
    // The window keeps handling events while the file is read, so the 150 ms shot above fires
    // inside this call.
    dialog.ChooseMergeFile(second);
    const double load = timer.nsecsElapsed() / 1e9;
    QApplication::processEvents();
    Shoot("merge-loaded");

    double write = 0;
    QTimer::singleShot(1000, [] { Shoot("merge-writing"); });
    // Polls every millisecond for the completion tip; the first time it is seen ends the write
    // time, and the zero check makes sure its picture and answer are scheduled only once.
    QTimer tipWatch;
    QObject::connect(&tipWatch, &QTimer::timeout, [&] {
        if (auto *tip = qobject_cast<TipView *>(QApplication::activeModalWidget())) {
            if (write == 0) {
                write = timer.nsecsElapsed() / 1e9;
                QTimer::singleShot(100, [tip] {
                    Shoot("merge-done-tip");
                    tip->accept();
                });
            }
        }
    });
    tipWatch.start(1);
    timer.restart();
    dialog.findChild<QPushButton *>("OKBtn")->click();
    tipWatch.stop();
    QApplication::processEvents();
    Shoot("merge-done");

    // Taken before the refused and failed attempts, so the exit code can check that they left it
    // alone.
    const int merged = g_SonarDoc.SonarFrameCount();

    // What the operator is told when merging is refused or fails: the box
    // is pictured, then answered.
    const auto answerBox = [](const QString &name) {
        // Must be armed before the click that opens the box, since that click waits until the box
        // is answered.
        QTimer::singleShot(300, [name] {
            Shoot(name);
            if (QWidget *box = QApplication::activeModalWidget())
                if (auto *ok = box->findChild<QPushButton *>("btnOk"))
                    ok->click();
        });
    };
    MergeFileDlg again;
    again.move(40, 40);
    again.show();
    again.ChooseMergeFile(second);
    // State 3, acquiring, gets the merge refused.
    g_SonarDoc.m_VideoParam.nCurVideoState = 3;
    answerBox("merge-refused-acquiring");
    again.findChild<QPushButton *>("OKBtn")->click();
    g_SonarDoc.m_VideoParam.nCurVideoState = 1;
    // Refuses an insert once the file holds merged + 3 rows: with 500 frames, rows 1001 to 1003 go
    // in and the fourth merged row fails.
    RecordingFixture::Sqlite(open, QStringLiteral("CREATE TRIGGER refuse_fourth BEFORE INSERT ON SonarVideo "
                                                  "WHEN (SELECT count(*) FROM SonarVideo) = %1 BEGIN "
                                                  "SELECT RAISE(ABORT, 'disk refused the row'); END;")
                                       .arg(merged + 3));
    answerBox("merge-failed");
    again.findChild<QPushButton *>("OKBtn")->click();
    QApplication::processEvents();
    Shoot("merge-failed-after");

    std::printf("read the second recording: %.2f s\nwrite its rows and add its frames: %.2f s\n"
                "merge total: %.2f s; frames in the document: %d\n",
                load, write, load + write, merged);
    // 0 only when the merge doubled the frames and the later attempts left the count as it was.
    return merged == 2 * frames && g_SonarDoc.SonarFrameCount() == merged ? 0 : 3;
}
