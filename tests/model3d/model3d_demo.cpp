// Shows the 3D dialog over a synthetic 80 m recording and saves a picture of
// the screen in each camera preset and draw mode, the report's capture and
// the plainer pipe widget: model3d_demo <folder>. Run under xvfb-run to look at what the operator sees.
#include "C3DModelDlg.h"
#include "CSonarModelDoc.h"
#include "MyWidget.h"
#include "Pipe3DModelView.h"
#include "SyntheticRecording.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>


namespace {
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
    // The probe upright, rolling a little: the sediment on the floor.
    SyntheticRecording::Survey(0.0f);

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
    view.hide();

    MyWidget plain;
    plain.setGeometry(0, 0, 800, 600);
    plain.show();
    if (!QTest::qWaitForWindowExposed(&plain))
        return 1;
    plain.grabFrameBuffer().save(folder + "/mywidget.png");
    return 0;
}
