#ifndef SONARVIDEOPLAYERDLG_H
#define SONARVIDEOPLAYERDLG_H

#include "IWallContourPlayer.h"

#include <QString>
#include <QWidget>

#include <functional>

class QTimer;
class SonarVideoParam;

namespace Ui {
class SonarVideoPlayerDlg;
}

// The panel under the sonar image that drives live acquisition (preview,
// recording) and the playback of recordings. It keeps no state of its own
// beyond its widgets and timers: the play and sample states, the open
// recording, the current frame and the speed all live in the document's
// display state, and every button reads and moves them there.
//
// Play state 0 stopped, 1 playing, 2 paused, 3 sampling; sample state (in
// play state 3) 0 head idle, 1 preview, 2 recording.
class SonarVideoPlayerDlg : public QWidget, public IWallContourPlayer
{
    Q_OBJECT
public:
    // What the player asks of the main dialog when the operator starts a
    // recording: save the detection parameters the operator edited (false
    // when the check refused them or they could not be written: the
    // recording then does not start), and show the records the recording
    // was started with. Unset calls count as saved and shown.
    struct MainDlgCalls
    {
        std::function<bool()> SaveDetectionParamChanges;
        std::function<void()> UpdateDetectionParam;
    };

    explicit SonarVideoPlayerDlg(QWidget *parent = nullptr);
    ~SonarVideoPlayerDlg() override;

    // The main dialog: parent of the loading box, and the keeper of the
    // detection parameters.
    void InitSonarMainDlg(QWidget *mainDlg, MainDlgCalls calls = MainDlgCalls());

    bool StartSample(bool preview);
    bool ExitSample();
    bool OpenFile();
    // What the wall-contour panel drives.
    void PlayVideo() override;
    void PauseVideo() override;
    void UpdateSonarVideoParam(bool repaint) override;
    void UpdateSonarVideo(bool full) override;
    void UpdateDefectsMark() override;
    void SaveWallContourEdit() override;
    void SaveWallContourEditToAllFrame() override;
    void UpdateState();
    void UpdateVisible();
    void UpdateBtnStyle();
    bool StartRecord();
    bool StopRecord();

signals:
    void sOpenNewFile();
    void sCurFrameChanged();

public slots:
    void SonarConnectStateChanged();
    void SonarStateChanged();
    void WinchConnectStateChanged();
    void WinchStateChanged();
    void UpdateTime();
    void AlarmUpdateTime();
    void ColorMapChanged();

private slots:
    void on_OpenBtn_clicked();
    void on_PlayPauseBtn_clicked();
    void on_StopBtn_clicked();
    void on_PreFrameBtn_clicked();
    void on_NextFrameBtn_clicked();
    void on_SlowDownBtn_clicked();
    void on_FastForwardBtn_clicked();
    void on_bShowMeasureRing_clicked();
    void on_bShowGridScal_clicked();
    void on_bShowMeasureRuler_clicked();
    void on_CatchPicBtn_clicked();
    void on_PreviewBtn_clicked();
    void on_RecordBtn_clicked();
    void on_FrameIndexSlider_valueChanged(int value);

private:
    void SetConstructionGlyphs();
    void ShowLinkFlag(bool sonar);
    void UpdateSampleButtons();
    QString StateText() const;
    QString FrameText() const;
    bool LoadRecording(const QString &path);
    bool SaveDetectionParams();
    void TellFailedFrames();
    void TellFirstFailedFrame();
    int FailedFramesWhileRecording() const;
    void ChangeSpeed(bool faster);
    void ToggleSwitch(bool SonarVideoParam::*flag);

    Ui::SonarVideoPlayerDlg *ui;
    QWidget *m_pMainDlg;
    MainDlgCalls m_mainDlgCalls;
    SonarVideoParam *m_pVideoParam;
    int m_nIconSize;
    QTimer *m_pPlayTimer;
    QTimer *m_pAlarmTimer;
    QString m_strLinkedStyle;
    QString m_strUnlinkedStyle;
    // The recording's first frame the file refused has been told.
    bool m_bFailedFrameTold = false;
};

#endif
