// Shows the defect judgement dialog as the operator meets it and saves a
// picture of the screen for each view: defectdlg_demo <folder>
// Run under xvfb-run to look at what the operator sees.
#include "SonarDefectParam.h"
#include "SonarDefectsFoundDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QScreen>

namespace {

void Shoot(const QString &file)
{
    QApplication::processEvents();
    QApplication::primaryScreen()->grabWindow(0).save(file);
}

void Show(const QString &folder, const QString &name, int code, int grade, const QString &remark,
          bool openGrades)
{
    SonarDefectParam record;
    record.SetDefectName(code);
    record.DefectLevel = grade;
    record.nRingStart = 2;
    record.nRingEnd = 4;
    if (!remark.isEmpty())
        record.strRemark = remark;
    SonarDefectsFoundDlg dialog(1);
    dialog.SetDefectParam(record);
    dialog.move(40, 40);
    dialog.show();
    if (openGrades)
        dialog.findChild<QComboBox *>("DefectLevel")->showPopup();
    Shoot(folder + "/" + name + ".png");
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    Show(folder, "judgement-normal", -1, 0, QString(), false);
    Show(folder, "judgement-fracture", 0, 2, QStringLiteral("管顶 2 点至 4 点方向裂缝"), false);
    Show(folder, "judgement-fracture-grades", 0, 2, QString(), true);
    Show(folder, "judgement-unoffered-code", 9, 3, QString(), true);
    return 0;
}
