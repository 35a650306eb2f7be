#ifndef VELMORAMAINDLG_H
#define VELMORAMAINDLG_H

#include <QDialog>
#include <QString>

class KeepAwake;

namespace Ui {
class VelmoraMainDlg;
}

// The station's one main window. Left, the detection parameters and the
// scan controls; in the middle, the player with the sonar image; right,
// the wall contour, the colour map and the unrolled wall plan; below, the
// command buttons. It holds almost no data of its own: it reads and writes
// the document's records, wires the panels together, starts and stops
// acquisition and opens the report, video, 3D, settings, upload and merge
// dialogs.
//
// Play state 0 stopped, 1 playing, 2 paused, 3 acquiring; sample state (in
// play state 3) 0 head idle, 1 preview, 2 recording.
class VelmoraMainDlg : public QDialog
{
    Q_OBJECT
public:
    explicit VelmoraMainDlg(QWidget *parent = nullptr);
    ~VelmoraMainDlg() override;

    // The player's record button: the operator's edits of the detection
    // parameters into the document and their file. False when the check
    // refused them or the file could not be written (the operator was told
    // which); no recording is started then.
    bool SaveDetectionParamChanges();
    // The player, when a recording starts: the parameter tables show the
    // records the recording is made with.
    void UpdateDetectionParam();

public slots:
    // Escape goes the way of the close button, through its checks.
    void reject() override;

    void SonarStateChanged();
    void WinchStateChanged();
    void OpenNewFile();
    void CurFrameChanged();

private slots:
    void on_ScanRadiusSlider_valueChanged(int value);
    void on_PulseWidthSlider_valueChanged(int value);
    void on_SignalGainSlider_valueChanged(int value);
    void on_nSonicVelocity_valueChanged(int value);
    void on_SampleDataBtn_clicked();
    void on_OpenFileBtn_clicked();
    void on_GenerateReportBtn_clicked();
    void on_GenerateVideoBtn_clicked();
    void on_Show3DBtn_clicked();
    void on_ImageConfigBtn_clicked();
    void on_SysParamConfigBtn_clicked();
    void on_HelpBtn_clicked();
    void on_AboutBtn_clicked();
    void on_CloseBtn_clicked();
    void on_bShowProbeStateInfo_clicked();
    void on_SetStartDistanceBtn_clicked();
    void on_ClearStartDistanceBtn_clicked();

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Init();
    void UpdateControlInfo();
    void UpdateBtnEnable();
    void SetFonts();
    void NoDefaultButtons();
    void StartAcquisition();
    void StopAcquisition();
    void ClearStaleTestRecords(bool recordingWasOpen);
    void ShowRecordsInPanel();
    bool IsAcquiring() const;
    bool IsRecording() const;
    void RemeasureShownFrame();
    bool IsRecordingOpen() const;
    bool KeyChord(QEvent *e);
    void OpenMergeDialog();
    void OpenUploadDialog();
    void RefreshAfterMerge();
    // Leaving the window: the settings saved, then refused while acquiring.
    bool MayClose(bool tellSaveFailure);
    bool SaveSettings();
    QString ReportPicturePath(const QString &name) const;
    void SaveReportPictures(const QString &wallPlanPath, const QString &pipe3DPath);
    void WriteReport(const QString &reportPath, const QString &wallPlanPath, const QString &pipe3DPath);
    static void ShowTip(const QString &text);

    Ui::VelmoraMainDlg *ui;
    bool m_bReady;
    // A chord fired since Ctrl was last pressed here.
    bool m_bChordSpent;
    bool m_bClosing;
    bool m_bCloseBtnRunning;
    KeepAwake *m_pKeepAwake;
};

#endif
