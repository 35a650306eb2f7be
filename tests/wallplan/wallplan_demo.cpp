// Shows the wall plan panel as the main dialog's right-hand tab holds it,
// over a synthetic 80 m recording, and saves a picture of the screen and of
// SavePng's report picture: wallplan_demo <folder>
// Run under xvfb-run to look at what the operator sees.
#include "CSonarModelDoc.h"
#include "SyntheticRecording.h"
#include "WallPlanDlg.h"

#include <QApplication>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    // The probe upside down, rolling a little; the frame shown at 48 m.
    SyntheticRecording::Survey(180.0f);
    g_SonarDoc.m_VideoParam.nCurFrameIndex = 120;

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
