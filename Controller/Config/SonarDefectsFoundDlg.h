#ifndef SONARDEFECTSFOUNDDLG_H
#define SONARDEFECTSFOUNDDLG_H

#include "SonarDefectParam.h"

#include <QDialog>
#include <QString>

namespace Ui {
class SonarDefectsFoundDlg;
}

// The operator's judgement of one frame: defect kind, grade, the clock
// positions where it starts and ends around the wall, and a remark. It edits
// its own copy of the frame's record; the caller takes m_DefectParam over
// only when exec() returned 1, so a cancelled judgement changes nothing.
class SonarDefectsFoundDlg : public QDialog
{
    Q_OBJECT
public:
    // mode is kept for callers that pass it; nothing depends on it.
    explicit SonarDefectsFoundDlg(int mode, QWidget *parent = nullptr);
    ~SonarDefectsFoundDlg() override;

    void InitDefectsInfo();
    void SetDefectParam(SonarDefectParam &param);
    void SetInfo();
    void GetInfo();
    // Breaks text into lines of width characters, in place; also returns it.
    static QString LineWrap(QString &text, int width);

    // Follows both combo boxes as they change; ring positions and remark
    // join it when the operator confirms.
    SonarDefectParam m_DefectParam;

private slots:
    void on_DefectName_currentIndexChanged(int i);
    void on_DefectLevel_currentIndexChanged(int i);
    void on_OKBTN_clicked();
    void on_CANCELBTN_clicked();

private:
    void FillDefectLevel();
    void ShowRemark();
    int DefectNameIndex(int code);

    Ui::SonarDefectsFoundDlg *m_pForm;
    int m_nMode;
};

#endif
