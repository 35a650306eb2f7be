// Pictures of the system settings dialog (both pages) and of the distance
// calibration dialog it opens: settingsdlg_shots <folder>
// Run under xvfb-run to look at what the operator sees.
#include "SonarDistanceCorrectionConfig.h"
#include "SonarSysParamConfigDlg.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

namespace {
// Pending events are processed first, so a window just shown, or a tab or row just changed, is
// laid out and painted before grab() copies it. The picture is written as <folder>/<name>.png.
void Save(QWidget *w, const QString &folder, const char *name)
{
    QApplication::processEvents();
    w->grab().save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Without an argument, the pictures go to the current directory.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");

    SonarSysConfigParam settings;
    settings.strVideoPath = QStringLiteral("/home/operator/声纳数据");
    settings.strCatchPicPath = QStringLiteral("/home/operator/截图");
    settings.nStepDistanceToRecord = 50;
    settings.nAlarmAngle = 15;
    settings.fDistanceCorrectionFactor = 0.95f;

    // The dialog opens on its advanced page, so this first picture is taken before any tab is
    // changed.
    SonarSysParamConfigDlg dlg(settings, true);
    dlg.show();
    Save(&dlg, folder, "settings-advanced");

    // Index 0 is the option-list page. Row 4 of the key list brings up the fifth list, and row 3
    // selects that list's fourth entry.
    dlg.findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentIndex(0);
    dlg.findChild<QListWidget *>(QStringLiteral("listWidget_key"))->setCurrentRow(4);
    dlg.findChild<QListWidget *>(QStringLiteral("listWidget_value"))->setCurrentRow(3);
    Save(&dlg, folder, "settings-options");

    // The calibration dialog is parented to the settings dialog and given the record's factor. Its
    // real-length field is filled so the picture shows the field with text in it.
    SonarDistanceCorrectionConfig calibration(settings.fDistanceCorrectionFactor, &dlg);
    calibration.show();
    calibration.findChild<QLineEdit *>(QStringLiteral("fRealWinchDistance"))->setText(QStringLiteral("9.5"));
    Save(&calibration, folder, "calibration");
    // There is no app.exec(): every picture is taken through Save's processEvents call.
    return 0;
}
