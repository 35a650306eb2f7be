#ifndef DETECTIONPARAMCONFIGDLG_H
#define DETECTIONPARAMCONFIGDLG_H

#include "SonarPipelineParam.h"
#include "SonarProjectParam.h"
#include "SonarSysConfigParam.h"

#include <QModelIndex>
#include <QString>
#include <QWidget>

class QStandardItemModel;

namespace Ui {
class DetectionParamConfigDlg;
}

// The main dialog's panel of the project and pipe-section records of the
// next or current recording. The operator edits copies in three tables;
// SaveChanges() is the one place where the edits reach the document and the
// detection-parameter file. The combo rows offer the option lists of the
// panel's own copy of the system settings.
class DetectionParamConfigDlg : public QWidget
{
    Q_OBJECT
public:
    explicit DetectionParamConfigDlg(QWidget *parent = nullptr);
    ~DetectionParamConfigDlg() override;

    // New option lists for the combo rows (after the settings dialog).
    void SetSysParam(const SonarSysConfigParam &param);
    // The tables from the two public copies.
    void UpdateParamTableView();
    // The tested length in m while recording; the document takes it with
    // the next save.
    void UpdateTestLen(float length);
    // After a merge: the tested length the document now gives the merged
    // recording, shown without touching the operator's unsaved edits.
    void TakeMergedTestLen(const SonarPipelineParam &pipeline);
    // Reads the tables, checks them and hands them to the document, which
    // writes the detection-parameter file. True only when the check passed
    // and the file was written; the operator is told what failed.
    bool SaveChanges();
    // 1 when the mandatory fields of the copies are filled, else 0 after a tip.
    int CheckParam();

    void InitProjectParamTableView();
    void InitPipelineParamKeyTableView();
    void InitPipelineParamTableView();
    void ResetPipelineParamTableView();
    void UpdateProjectParamTableView();
    void UpdatePipelineParamTableView();
    void GetProjectParamTableView();
    void GetPipelineParamTableView();

    SonarProjectParam m_ProjectParam;
    SonarPipelineParam m_PipelineParam;

public slots:
    void OnOptionBtnClicked();

private slots:
    void on_SaveChangesBtn_clicked();
    void on_SaveAsTemplateBtn_clicked();
    void on_PipelineParamTableView_Key_clicked(const QModelIndex &index);
    void on_PipelineParamTableView_clicked(const QModelIndex &index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    bool PickWellDefects(QStringList &defects);
    void EditClickedWellDefects();
    bool SaveRecordsToFile(const QString &path);
    bool ConfirmReplacingUnreadRow();

    Ui::DetectionParamConfigDlg *ui;
    SonarSysConfigParam m_SysParam;
    QStandardItemModel *m_ProjectModel = nullptr;
    QStandardItemModel *m_PipelineModel = nullptr;
    QStandardItemModel *m_PipelineKeyModel = nullptr;
    QString m_strPipelineKey;
    int m_nClickedDefectRow = -1;  // a defect row whose dialog is about to open
};

#endif
