// Shows the wall plan panel as the main dialog's right-hand tab holds it,
// over a synthetic 80 m recording, and saves a picture of the screen and of
// SavePng's report picture: wallplan_demo <folder>
// Run under xvfb-run to look at what the operator sees.
#include "CSonarModelDoc.h"
#include "SyntheticFrame.h"
#include "WallPlanDlg.h"

#include <QApplication>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {
// 200 frames 0.4 m apart. The wall echoes louder where the pipe is rough
// (every 20 m); sediment lies at 6 o'clock from 20 m to 36 m, deepest in
// the middle, and the probe rolls a little as it goes.
void Record()
{
    for (int i = 0; i < 200; ++i) {
        const float distance = 0.4f * i;
        SyntheticPipe pipe;
        pipe.beamCount = 360;
        pipe.sampleCount = 200;
        pipe.scanRadius = 800;
        pipe.centre = QPointF(0.0, 8.0);
        pipe.radius = 80.0;
        pipe.roll = 180.0f + 15.0f * std::sin(distance / 7.0f);
        pipe.echo = static_cast<short>(110 + 90 * std::pow(std::sin(distance * 3.14159 / 20.0), 8));
        pipe.sedimentEcho = 240;
        if (distance >= 20.0f && distance <= 36.0f)
            SyntheticFrame::SetSedimentDepth(pipe, 15.0 + 45.0 * std::sin((distance - 20.0) * 3.14159 / 16.0));
        CSonarFrame *frame = SyntheticFrame::Build(pipe);
        frame->fDistance = distance;
        frame->CalcWallContour();
        auto lock = g_SonarDoc.LockSonarVideo();
        g_SonarDoc.m_SonarVideo.InsertFrame(frame, false);
    }
    g_SonarDoc.m_VideoParam.nCurFrameIndex = 120;  // 48 m
}
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    Record();

    // The main dialog's left-hand frame at 1920 x 1080: a fifth of the width.
    QTabWidget tabs;
    tabs.addTab(new QWidget, "管壁轮廓");
    tabs.addTab(new QWidget, "图像设置");
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setSpacing(1);
    layout->setContentsMargins(1, 1, 1, 1);
    auto *plan = new WallPlanDlg(page);
    plan->setObjectName("WallPlanGraph");
    layout->addWidget(plan);
    tabs.addTab(page, "色谱图表");
    tabs.setCurrentIndex(2);
    tabs.setGeometry(0, 0, 376, 980);
    tabs.show();
    plan->UpdateGraph();

    QTimer::singleShot(500, [&] {
        QApplication::primaryScreen()->grabWindow(0, 0, 0, 376, 980).save(folder + "/wallplan-panel.png");
        plan->grab().save(folder + "/wallplan-panel-only.png");
        plan->SavePng(folder + "/WallPlanGraph.png", 600, 1600);
        app.quit();
    });
    return app.exec();
}
