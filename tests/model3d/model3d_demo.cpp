// Shows the 3D dialog over a synthetic 80 m recording and saves a picture of
// the screen in each camera preset and draw mode, and the report's capture:
// model3d_demo <folder>. Run under xvfb-run to look at what the operator sees.
#include "C3DModelDlg.h"
#include "CSonarModelDoc.h"
#include "Pipe3DModelView.h"
#include "SyntheticFrame.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <cmath>

namespace {
// 200 frames 0.4 m apart: the wall echoes louder every 20 m, sediment lies
// at the bottom from 20 m to 36 m, and the probe rolls a little as it goes.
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
        pipe.roll = 15.0f * std::sin(distance / 7.0f);
        pipe.echo = static_cast<short>(110 + 90 * std::pow(std::sin(distance * 3.14159 / 20.0), 8));
        pipe.sedimentEcho = 240;
        if (distance >= 20.0f && distance <= 36.0f)
            SyntheticFrame::SetSedimentDepth(pipe, 15.0 + 45.0 * std::sin((distance - 20.0) * 3.14159 / 16.0));
        CSonarFrame *frame = SyntheticFrame::Build(pipe);
        frame->fDistance = distance;
        frame->CalcWallContour();
        frame->CalcWallMud(true, true);
        auto lock = g_SonarDoc.LockSonarVideo();
        g_SonarDoc.m_SonarVideo.InsertFrame(frame, false);
    }
}

void Shoot(C3DModelDlg &dlg, const QString &path)
{
    QTest::qWait(300);
    const QRect frame = dlg.frameGeometry();
    QApplication::primaryScreen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).save(path);
}
}

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    Record();

    C3DModelDlg dlg;
    dlg.move(0, 0);
    dlg.show();
    if (!QTest::qWaitForWindowExposed(&dlg))
        return 1;
    const struct
    {
        const char *view;
        const char *name;
    } views[] = {{"Pipe3DShowAny", "free"}, {"Pipe3DShowInSide", "inside"}, {"Pipe3DShowOutSide", "outside"}};
    for (const char *mode : {"DrawModeLine", "DrawModeFill"}) {
        QTest::mouseClick(dlg.findChild<QPushButton *>(mode), Qt::LeftButton);
        for (const auto &v : views) {
            QTest::mouseClick(dlg.findChild<QPushButton *>(v.view), Qt::LeftButton);
            Shoot(dlg, QString("%1/model3d-%2-%3.png").arg(folder, v.name, mode == QString("DrawModeLine") ? "line" : "fill"));
        }
    }
    QTest::mouseClick(dlg.findChild<QPushButton *>("bAnimatedRotate_Left"), Qt::LeftButton);
    QTest::qWait(1000);
    Shoot(dlg, folder + "/model3d-rotating.png");
    dlg.close();

    // The report's picture: a parentless view captured right after show().
    Pipe3DModelView view;
    view.setGeometry(0, 0, 1024, 768);
    view.show();
    view.CatchPic().save(folder + "/Pipe3DPic.png");
    return 0;
}
