// Runs the player panel as the operator sees it and saves what the screen
// shows. Not a test: run it under xvfb-run, in a network namespace, to look
// at the panel.
//   player_demo live <folder>   against ardvane-fake-devices on the
//                               addresses of ARDVANE_SONAR_ADDR and
//                               ARDVANE_WINCH_ADDR: preview, then recording
//   player_demo play <folder>   opens the newest recording in <folder>/Demo
//                               (the loading box shows only while a long
//                               recording loads), then plays it with judged
//                               frames
#include "CDefectsMarkView.h"
#include "CSonarModelDoc.h"
#include "SonarVideoPlayerDlg.h"
#include "WaitView.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
void Shoot(const QString &path)
{
    QApplication::primaryScreen()->grabWindow(0, 0, 0, 1100, 760).save(path);
}

void After(int ms, const std::function<void()> &step)
{
    QTimer::singleShot(ms, qApp, step);
}

// Picks the file in the next file dialog, as the operator would.
void ChooseFile(const QString &path)
{
    auto *poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [poll, path] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            dialog->selectFile(path);
            static_cast<QDialog *>(dialog)->accept();
            if (!dialog->isVisible())
                poll->deleteLater();
        }
    });
    poll->start(20);
}
} // namespace

int main(int argc, char **argv)
{
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    const bool live = argc > 1 && QString::fromLatin1(argv[1]) == QLatin1String("live");
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(".");

    g_SonarDoc.m_SysConfigParam.strVideoPath = folder;
    g_SonarDoc.m_SysConfigParam.nStepDistanceToRecord = 0;  // every turn
    g_SonarDoc.m_SysConfigParam.fDistanceCorrectionFactor = 1.0f;
    g_SonarDoc.m_ProjectParam.strProjectName = QStringLiteral("Demo");
    g_SonarDoc.m_ProjectParam.strTestSite = QStringLiteral("Harbour Road");
    g_SonarDoc.m_PipelineParam.startWell.strID = QStringLiteral("Y12");
    g_SonarDoc.m_PipelineParam.endWell.strID = QStringLiteral("Y13");
    g_SonarDoc.m_ControlParam.SetScanRadiusLevel(7);
    g_SonarDoc.m_VideoParam.nPipeDiameter = 1200;
    g_SonarDoc.SonarIOCtrlChanged();

    QWidget main;
    main.setWindowFlags(Qt::FramelessWindowHint);
    main.setGeometry(0, 0, 1100, 760);
    auto *layout = new QVBoxLayout(&main);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *player = new SonarVideoPlayerDlg(&main);
    layout->addWidget(player);
    player->InitSonarMainDlg(&main);
    QObject::connect(&g_SonarDoc.m_SonarCtrl, &CSonarCtrl::StateChanged, player,
                     [player] { player->UpdateSonarVideo(true); });
    main.show();

    if (live) {
        player->StartSample(true);
        // The links report their state at the first heartbeat, after 5 s.
        After(6500, [&] { Shoot(folder + "/player-live-preview.png"); });
        After(7000, [&] { player->StartRecord(); });
        After(17000, [&] {
            Shoot(folder + "/player-live-recording.png");
            player->StopRecord();
            player->ExitSample();
            app.quit();
        });
    } else {
        QDir work(folder + "/Demo");
        const QStringList recordings = work.entryList({"*.snr"}, QDir::Files, QDir::Time);
        if (recordings.isEmpty())
            return 1;
        ChooseFile(work.filePath(recordings.first()));
        After(100, [player] { player->OpenFile(); });
        auto *loading = new QTimer(qApp);
        QObject::connect(loading, &QTimer::timeout, [&, loading] {
            // The loading box lies over the main dialog while the file loads.
            auto *box = main.findChild<WaitView *>();
            if (box && box->isVisible() && box->phase() >= 400) {
                Shoot(folder + "/player-loading.png");
                loading->stop();
            }
        });
        loading->start(10);
        After(2500, [&] {
            // The judgements the wall-contour panel would have made.
            {
                auto lock = g_SonarDoc.LockSonarVideo();
                const int count = g_SonarDoc.m_SonarVideo.SonarFrameCount();
                for (int i : {count / 10, count / 3, count / 3 + 1, count - 1}) {
                    if (CSonarFrame *frame = g_SonarDoc.m_SonarVideo.SonarFrame(i))
                        frame->m_defectParam.SetDefectName(10);
                }
            }
            player->UpdateDefectsMark();
            player->findChild<QToolButton *>("bShowGridScal")->click();
        });
        After(5000, [&] {
            Shoot(folder + "/player-playback.png");
            app.quit();
        });
    }
    return app.exec();
}
