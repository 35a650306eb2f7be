// Shows the image widget at 1024 x 768 with a 400-beam pipe holding
// sediment and saves what the screen shows: every layer switched on with
// the dip alarm lit, the echoes alone, and a contour being redrawn by
// mouse: videoview_demo <folder>
// Run under xvfb-run to look at what the operator sees.
#include "CSonarFrame.h"
#include "CSonarVideoView.h"
#include "ColorMapParam.h"
#include "MouseDrive.h"
#include "SonarVideoParam.h"
#include "SyntheticFrame.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

#include <memory>

using namespace MouseDrive;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");

    SyntheticPipe pipe;
    pipe.beamCount = 400;
    pipe.sampleCount = 500;
    pipe.radius = 180.0;
    pipe.roll = 10.0f;
    pipe.background = 60;
    pipe.echo = 240;
    SyntheticFrame::SetSedimentDepth(pipe, 150.0);
    std::unique_ptr<CSonarFrame> frame(SyntheticFrame::Build(pipe));
    frame->CalcWallContour();
    frame->fProbeDip = 40.0f;  // beyond the alarm angle
    frame->fDistance = 12.34f;

    ColorMapParam colours;
    SonarVideoParam state;
    state.nScanRadius = pipe.scanRadius;
    state.nPipeDiameter = frame->nPipeDiameter;
    state.fDistance = frame->fDistance;
    state.nAlarmAngle = 30;
    state.bShowGridScal = true;
    state.bShowWallContour = true;

    QWidget window;
    window.setWindowTitle(QStringLiteral("CSonarVideoView"));
    window.resize(1024, 768);
    auto *view = new CSonarVideoView(&window);
    view->InitColorMapParam(&colours);
    view->resize(1024, 768);
    view->UpdateSonarVideoParam(state, false);
    view->UpdateSonarVideoFrame(frame.get(), true);
    window.show();

    QTimer::singleShot(300, [&]() {
        // The ring measures the pipe, the ruler the sediment surface.
        const double k = view->ImageRadius() / pipe.sampleCount;
        const QPointF middle = view->rect().center();
        state.bShowMeasureRing = true;
        view->UpdateSonarVideoParam(state, true);
        QApplication::processEvents();
        Drag(view, Qt::RightButton, {middle, middle + QPointF(pipe.radius * k, 0)});
        Drag(view, Qt::LeftButton, {view->RingCenter(), middle + pipe.centre * k});
        state.bShowMeasureRuler = true;
        view->UpdateSonarVideoParam(state, true);
        const double surface = pipe.sedimentY * k;
        Drag(view, Qt::RightButton, {middle + QPointF(-150, surface)});
        Drag(view, Qt::LeftButton, {middle + QPointF(90, surface)});
        view->UpdateProbeStateInfo();
    });
    auto shoot = [&](const QString &name) {
        window.screen()->grabWindow(window.winId()).save(folder + "/" + name + ".png");
    };
    QTimer::singleShot(900, [&]() {
        view->CatchPic().save(folder + "/videoview-catchpic.png");
        shoot("videoview-1024x768");
        state = SonarVideoParam();
        state.nScanRadius = pipe.scanRadius;
        state.nPipeDiameter = frame->nPipeDiameter;
        state.fDistance = frame->fDistance;
        view->UpdateSonarVideoParam(state, true);
    });
    QTimer::singleShot(1200, [&]() {
        shoot("videoview-echoes");
        // The operator pulls the contour in across the lower left wall.
        state.bShowWallContour = true;
        state.bEditWallContourEnabled = true;
        view->UpdateSonarVideoParam(state, true);
        const QPointF middle = view->rect().center();
        Drag(view, Qt::LeftButton,
             {middle + QPointF(-60, 60), middle + QPointF(-90, 20), middle + QPointF(-100, -20)});
    });
    QTimer::singleShot(1500, [&]() {
        shoot("videoview-editing");
        app.quit();
    });
    return app.exec();
}
