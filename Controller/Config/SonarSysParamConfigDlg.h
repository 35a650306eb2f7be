#ifndef SONARSYSPARAMCONFIGDLG_H
#define SONARSYSPARAMCONFIGDLG_H

#include "SonarSysConfigParam.h"

#include <QDialog>
#include <QModelIndex>

class QLineEdit;

namespace Ui {
class SonarSysParamConfigDlg;
}

// The system settings: the five option lists that feed the detection-
// parameter panel's combo rows, the folders of recordings and snapshots,
// the record step, the alarm angle and the cable calibration factor. Every
// edit lands in m_SysConfigParam, a copy; the caller takes it back only
// when exec() returned Accepted, so Cancel discards list edits too.
class SonarSysParamConfigDlg : public QDialog
{
    Q_OBJECT
public:
    // flag: kept for the callers that pass it; it changes nothing.
    SonarSysParamConfigDlg(SonarSysConfigParam settings, bool flag, QWidget *parent = nullptr);
    ~SonarSysParamConfigDlg() override;

    void Init();
    void SetInfo();
    void GetInfo();
    void UpdateListView();

    SonarSysConfigParam m_SysConfigParam;

    static constexpr int kOptionListCount = 5;
    static constexpr int kMaxStepDistanceToRecord = 5000;  // mm

public slots:
    void OnSegmentChanged(int index);

private slots:
    void on_OKBtn_clicked();
    void on_CANCELBtn_clicked();
    void on_listWidget_key_clicked(const QModelIndex &index);
    void on_listWidget_value_clicked(const QModelIndex &index);
    void on_EditValueOkBtn_clicked();
    void on_MoveUpBtn_clicked();
    void on_MoveDownBtn_clicked();
    void on_AddBtn_clicked();
    void on_DelBtn_clicked();
    void on_VideoPathChangeBtn_clicked();
    void on_CatchPicPathChangeBtn_clicked();
    void on_DistanceCorrectionConfig_clicked();

private:
    void SelectList(int row);
    void SelectEntry(int row);
    // Text for a new or edited entry; empty when it cannot be one, since
    // the record stores each list joined with ",".
    QString EntryText() const;
    // Lets the operator pick `folder` anew, starting from where it is.
    void ChangeFolder(const QString &title, QString &folder, QLineEdit *shown);
    QStringList &CurrentList();

    Ui::SonarSysParamConfigDlg *ui;
    int m_nCurList = 0;
    int m_nCurItem = 0;
    // Set while the list views are refilled: the row changes that causes
    // are not the operator's.
    bool m_bFillingLists = false;
};

#endif
