// Shows the wall-contour panel and the colour-map panel as the main
// dialog's right-hand tabs hold them (a fifth of a 1920 px screen), beside
// the player with a synthetic recording, and saves pictures of the screen:
// contourpanel_demo <folder>
// Run under xvfb-run to look at what the operator sees.
#include "CSonarModelDoc.h"
#include "ColorMapDlg.h"
#include "SonarVideoPlayerDlg.h"
#include "SyntheticFrame.h"
#include "WallContourAnlyseDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Three frames of a pipe with sediment; the middle one judged as sediment.
void Record()
{
    // Each frame gets 60 mm of sediment echoing louder than the wall, and its contour but no
    // sediment measurement; only the middle one gets a defect name.
    for (int i = 0; i < 3; ++i) {
        SyntheticPipe pipe;
        pipe.beamCount = 360;
        pipe.sampleCount = 250;
        pipe.scanRadius = 1000;
        pipe.centre = QPointF(-6.0, 10.0);
        pipe.radius = 90.0;
        pipe.roll = 12.0f;
        pipe.sedimentEcho = 240;
        SyntheticFrame::SetSedimentDepth(pipe, 60.0);
        CSonarFrame *frame = SyntheticFrame::Build(pipe);
        frame->fDistance = 0.5f * i;
        frame->CalcWallContour();
        if (i == 1)
            frame->m_defectParam.SetDefectName(10);
        auto lock = g_SonarDoc.LockSonarVideo();
        g_SonarDoc.m_SonarVideo.InsertFrame(frame, false);
    }
    // The display state points the panels at frame 1 of the three, with a 400 mm diameter.
    SonarVideoParam &display = g_SonarDoc.m_VideoParam;
    display.nFrameCount = 3;
    display.nCurFrameIndex = 1;
    display.nCurVideoState = 2;
    display.nPipeDiameter = 400;
}

void Shoot(QWidget &window, const QString &path)
{
    // Pending events run first so the grab shows the current state; grabWindow(0) with the frame's
    // rectangle copies that part of the screen.
    QApplication::processEvents();
    const QRect r = window.frameGeometry();
    QApplication::primaryScreen()->grabWindow(0, r.x(), r.y(), r.width(), r.height()).save(path);
}
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");

    QWidget window;
    window.setWindowFlags(Qt::FramelessWindowHint);
    auto *row = new QHBoxLayout(&window);
    row->setContentsMargins(0, 0, 0, 0);
    auto *player = new SonarVideoPlayerDlg(&window);
    // The player takes the width the tab widget leaves, the tabs being fixed at 376 px.
    row->addWidget(player, 3);

    QTabWidget *tabs = new QTabWidget(&window);
    auto *contourPage = new QWidget;
    auto *contourLayout = new QVBoxLayout(contourPage);
    contourLayout->setSpacing(1);
    contourLayout->setContentsMargins(1, 1, 1, 1);
    auto *contour = new WallContourAnlyseDlg(contourPage);
    contour->setObjectName("WallContourAnlyse");
    contourLayout->addWidget(contour);
    tabs->addTab(contourPage, "管壁轮廓");

    auto *imagePage = new QWidget;
    auto *imageLayout = new QVBoxLayout(imagePage);
    auto *colours = new ColorMapDlg(imagePage);
    colours->setObjectName("ColorMapCtrl");
    imageLayout->addWidget(colours);
    imageLayout->addWidget(new QCheckBox("在图像中显示探头状态信息"));
    imageLayout->addSpacing(20);
    tabs->addTab(imagePage, "图像设置");
    tabs->addTab(new QWidget, "色谱图表");
    tabs->setFixedWidth(376);
    row->addWidget(tabs, 0);

    // Connected before InitColorMapParam, so any ColorChanged that call emits reaches the player.
    QObject::connect(colours, &ColorMapDlg::ColorChanged, player, &SonarVideoPlayerDlg::ColorMapChanged);
    colours->InitColorMapParam(&g_SonarDoc.m_ColorMapParam);
    contour->InitParam(&g_SonarDoc.m_VideoParam, player);
    window.setGeometry(0, 0, 1536, 980);
    window.show();

    // Half a second after showing, so the window is laid out first; the first shot shows the panel
    // before any recording exists.
    QTimer::singleShot(500, [&] {
        Shoot(*tabs, folder + "/contour-panel-start.png");

        // The recording is made only now, after the empty panel has been shot, and the player and
        // panel are refreshed from it.
        Record();
        player->UpdateSonarVideo(true);
        contour->UpdateDefectInfo();
        // Each name is clicked as a push button when one exists, otherwise as a check box, which
        // must then exist.
        for (const char *name : {"bShowWallContour", "bEditWallContourEnabled", "bManualCorrectFromCorner"})
            contour->findChild<QPushButton *>(name) ? contour->findChild<QPushButton *>(name)->click()
                                                    : contour->findChild<QCheckBox *>(name)->click();
        Shoot(*tabs, folder + "/contour-panel-editing.png");
        Shoot(window, folder + "/contour-panel-with-player.png");

        tabs->setCurrentIndex(1);
        Shoot(*tabs, folder + "/colour-map-default.png");
        // The values change in the document only; re-initialising the panel from it shows them.
        g_SonarDoc.m_ColorMapParam.nImageNoiseReduction = 50;
        g_SonarDoc.m_ColorMapParam.nImageGain = 150;
        g_SonarDoc.m_ColorMapParam.nImageColorScale = 10;
        g_SonarDoc.m_ColorMapParam.nImagePalette = 1;
        colours->InitColorMapParam(&g_SonarDoc.m_ColorMapParam);
        Shoot(*tabs, folder + "/colour-map-grey.png");
        Shoot(window, folder + "/colour-map-with-player.png");
        // Quitting after the last shot ends exec and the program.
        app.quit();
    });
    return app.exec();
}
