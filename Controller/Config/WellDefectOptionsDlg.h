#ifndef WELLDEFECTOPTIONSDLG_H
#define WELLDEFECTOPTIONSDLG_H

#include "SonarSysConfigParam.h"

#include <QDialog>
#include <QStringList>
#include <QVector>

class QCheckBox;

namespace Ui {
class WellDefectOptionsDlg;
}

// The defects found at one well, ticked from the four defect lists of the
// settings: outside and inside checks of an inspection well (segment 0) or
// of a rain inlet (segment 1). Only the segment shown when OK is pressed
// counts; the caller reads m_strListDefect after exec() returned 1.
class WellDefectOptionsDlg : public QDialog
{
    Q_OBJECT
public:
    WellDefectOptionsDlg(SonarSysConfigParam sysParam, QStringList defects, QWidget *parent = nullptr);
    ~WellDefectOptionsDlg() override;

    SonarSysConfigParam m_SysParam;
    QStringList m_strListDefect;

private slots:
    void OnSegmentChanged(int index);
    void on_OKBtn_clicked();
    void on_CANCELBtn_clicked();

private:
    void Init();
    void InitCheckBoxs(const QStringList &texts, QVector<QCheckBox *> &boxes, QWidget *container);
    void SetInfo();
    void GetInfo();
    void UpdateCheckBox();

    Ui::WellDefectOptionsDlg *ui;
    QVector<QCheckBox *> m_vecOuterWell;
    QVector<QCheckBox *> m_vecInnerWell;
    QVector<QCheckBox *> m_vecOuterInlet;
    QVector<QCheckBox *> m_vecInnerInlet;
    int m_nSegIndex = 0;  // 0 inspection well, 1 rain inlet
};

#endif
