/*
 * Runs the sonar player panel. It plays back a loaded recording frame by frame on a timer, or runs
 * live acquisition with preview and recording, and keeps buttons, labels and the slider in step
 * with the display state it shares with the document. Each action changes that state through
 * g_SonarDoc. It then calls UpdateState and UpdateVisible to refresh the controls, and
 * UpdateSonarVideo to hand the current frame to the video view. The play timer steps frames only
 * while Playing, and the alarm timer blinks the view's angle alarms. Signals from the sonar and
 * winch links refresh the link flags, pick up the winch distance and report the first frame the
 * recording file refused.
 */
#include "SonarVideoPlayerDlg.h"
#include "ui_SonarVideoPlayerDlg.h"

#include "CDefectsMarkView.h"
#include "CSonarModelDoc.h"
#include "CSonarVideoView.h"
#include "IconHelper.h"
#include "LoadFileThread.h"
#include "WaitView.h"
#include "myHelper.h"

#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QPixmap>
#include <QTimer>

namespace {
// Pictograms of the icon font.
const QChar kOpenGlyph(0xE773);
const QChar kStopGlyph(0xE68B);
const QChar kPreFrameGlyph(0xEA78);
const QChar kNextFrameGlyph(0xEA7C);
const QChar kSlowDownGlyph(0xEA7A);
const QChar kFastForwardGlyph(0xEA7E);
const QChar kGridGlyph(0xE745);
const QChar kRingGlyph(0xE634);
const QChar kRulerGlyph(0xE666);
const QChar kCatchPicGlyph(0xE6CA);
const QChar kSonarLinkedGlyph(0xE693);
const QChar kSonarUnlinkedGlyph(0xE726);
const QChar kWinchLinkedGlyph(0xE63C);
const QChar kWinchUnlinkedGlyph(0xE7C6);
const QChar kPauseGlyph(0xEA81);
const QChar kPlayGlyph(0xEA82);
const QChar kStopScanGlyph(0xE714);
const QChar kStartScanGlyph(0xE649);
const QChar kStopRecordGlyph(0xE872);
const QChar kStartRecordGlyph(0xE7A6);

// Marks a switch, or the scan or record button, that is on.
const QString kRedStyle = QStringLiteral("color: rgb(255,0,0);");
// Red text would not stand out on the blue bar of the state line.
const QString kAlertStyle = QStringLiteral("color: rgb(255,255,255); background-color: rgb(225,0,0);");
// One blink step of the view's angle alarms, in milliseconds.
const int kAlarmBlinkMs = 200;
const long kTipMs = 800;
// Long enough to read the file's reason; the state line keeps saying it.
const long kFailedFrameTipMs = 2000;
// The longest ExitSample waits for each link thread to end.
const unsigned long kLinkEndWaitMs = 1000;

// Compared with nCurVideoState and nCurSampleState as plain ints, and passed to the document's
// state setters.
enum PlayState { Stopped = 0, Playing = 1, Paused = 2, Sampling = 3 };
enum SampleState { Idle = 0, Preview = 1, Recording = 2 };

// A nonzero answer from the question box counts as yes.
bool Confirmed(const QString &question)
{
    return myHelper::ShowMessageBoxQuesion(question) != 0;
}
} // namespace

// m_pVideoParam points at the document's own display state, so the panel and the document read and
// write one and the same state.
SonarVideoPlayerDlg::SonarVideoPlayerDlg(QWidget *parent)
    : QWidget(parent), ui(new Ui::SonarVideoPlayerDlg), m_pMainDlg(nullptr),
      m_pVideoParam(&g_SonarDoc.m_VideoParam), m_nIconSize(18),
      m_strUnlinkedStyle(QStringLiteral("color: rgb(225,0,0);"))
{
    ui->setupUi(this);

    m_pPlayTimer = new QTimer(this);
    m_pPlayTimer->setObjectName(QStringLiteral("PlayTimer"));
    // A coarse timer may fire 5 % late every time: playback would fall
    // behind the speed it shows.
    m_pPlayTimer->setTimerType(Qt::PreciseTimer);
    // UpdateTime ignores ticks unless the state is Playing.
    connect(m_pPlayTimer, &QTimer::timeout, this, &SonarVideoPlayerDlg::UpdateTime);
    m_pAlarmTimer = new QTimer(this);
    m_pAlarmTimer->setObjectName(QStringLiteral("AlarmTimer"));
    connect(m_pAlarmTimer, &QTimer::timeout, this, &SonarVideoPlayerDlg::AlarmUpdateTime);
    // Runs from construction on, whatever the state; each tick is one blink step of the view.
    m_pAlarmTimer->start(kAlarmBlinkMs);

    // The links signal on their own threads: these slots run queued here.
    CSonarCtrl *sonar = &g_SonarDoc.m_SonarCtrl;
    CSonarCtrl *winch = &g_SonarDoc.m_WinchCtrl;
    connect(sonar, &CSonarCtrl::ConnectStateChanged, this, &SonarVideoPlayerDlg::SonarConnectStateChanged);
    connect(sonar, &CSonarCtrl::StateChanged, this, &SonarVideoPlayerDlg::SonarStateChanged);
    connect(winch, &CSonarCtrl::ConnectStateChanged, this, &SonarVideoPlayerDlg::WinchConnectStateChanged);
    connect(winch, &CSonarCtrl::StateChanged, this, &SonarVideoPlayerDlg::WinchStateChanged);

    SetConstructionGlyphs();
    ui->FrameIndexSlider->setRange(0, m_pVideoParam->nFrameCount);
    ui->FrameIndexSlider->setPageStep(1);
    // The view keeps this pointer but does not own it; ColorMapChanged only repaints it.
    ui->SonarVideoView->InitColorMapParam(&g_SonarDoc.m_ColorMapParam);

    // The labels, the buttons shown and the button colours are set from the state as it stands
    // before any file is opened.
    UpdateState();
    UpdateVisible();
    // The file name label stays hidden; UpdateState still keeps its text current.
    ui->strVideoName->hide();
    UpdateBtnStyle();
}

SonarVideoPlayerDlg::~SonarVideoPlayerDlg()
{
    delete ui;
}

void SonarVideoPlayerDlg::SetConstructionGlyphs()
{
    IconHelper *icons = IconHelper::Instance();
    icons->SetIcon(ui->WinchConnectStateFlag, kWinchUnlinkedGlyph, m_nIconSize);
    icons->SetIcon(ui->SonarConnectStateFlag, kSonarUnlinkedGlyph, m_nIconSize);
    icons->SetIcon(ui->OpenBtn, kOpenGlyph, m_nIconSize);
    icons->SetIcon(ui->StopBtn, kStopGlyph, m_nIconSize);
    icons->SetIcon(ui->NextFrameBtn, kNextFrameGlyph, m_nIconSize);
    icons->SetIcon(ui->PreFrameBtn, kPreFrameGlyph, m_nIconSize);
    icons->SetIcon(ui->SlowDownBtn, kSlowDownGlyph, m_nIconSize);
    icons->SetIcon(ui->FastForwardBtn, kFastForwardGlyph, m_nIconSize);
    icons->SetIcon(ui->bShowGridScal, kGridGlyph, m_nIconSize);
    icons->SetIcon(ui->bShowMeasureRing, kRingGlyph, m_nIconSize);
    icons->SetIcon(ui->bShowMeasureRuler, kRulerGlyph, m_nIconSize);
    icons->SetIcon(ui->CatchPicBtn, kCatchPicGlyph, m_nIconSize);
}

void SonarVideoPlayerDlg::InitSonarMainDlg(QWidget *mainDlg, MainDlgCalls calls)
{
    m_pMainDlg = mainDlg;
    // The calls may be empty; each use checks both m_pMainDlg and the call itself.
    m_mainDlgCalls = std::move(calls);
}

// ---------------------------------------------------------------- state view

QString SonarVideoPlayerDlg::StateText() const
{
    QString text = tr("状态:") + m_pVideoParam->GetStrCurVideoState();
    const int state = m_pVideoParam->nCurVideoState;
    if (state == Playing || state == Paused) {
        // Shown so that a smaller factor (shorter interval) reads as faster.
        const double speed = 2.0 - m_pVideoParam->fSpeedFactor;
        text += tr("  播放速度:%1倍").arg(speed, 0, 'f', 1);
    }
    // The frame counter goes on counting frames the file has not got.
    if (const int failed = FailedFramesWhileRecording())
        text += tr("  %1帧未能写入记录文件").arg(failed);
    return text;
}

// Frame rows the recording file refused since the recording started; 0
// when no recording runs.
int SonarVideoPlayerDlg::FailedFramesWhileRecording() const
{
    // Counts only while a recording runs in acquisition; otherwise the count left from an ended
    // recording is not shown.
    if (m_pVideoParam->nCurVideoState != Sampling || m_pVideoParam->nCurSampleState != Recording)
        return 0;
    return g_SonarDoc.m_FileSNR.GetFailedFrameCount();
}

QString SonarVideoPlayerDlg::FrameText() const
{
    // While recording, the label shows the tested length and the total frame count instead of a
    // frame position.
    if (m_pVideoParam->nCurVideoState == Sampling && m_pVideoParam->nCurSampleState == Recording) {
        float tested = 0.0f;
        {
            // The link thread appends to the list while recording.
            auto lock = g_SonarDoc.LockSonarVideo();
            // The lock is held only for the read, inside this block.
            tested = g_SonarDoc.m_SonarVideo.GetTestDistance();
        }
        return tr("已检测长度:%1m 录制总帧数:%2")
            .arg(static_cast<double>(tested), 0, 'f', 2)
            .arg(g_SonarDoc.SonarFrameCount());
    }
    // The index is shown from 1: index 0 of 120 frames reads "1/120".
    return QStringLiteral("%1/%2").arg(m_pVideoParam->nCurFrameIndex + 1).arg(m_pVideoParam->nFrameCount)
           + tr("帧");
}

void SonarVideoPlayerDlg::UpdateState()
{
    ui->strVideoName->setText(tr("当前影像:") + m_pVideoParam->strSNRFileName);
    ui->strCurVideoState->setText(StateText());
    // The alert colours stay on for as long as any frame of the running recording has been
    // refused.
    ui->strCurVideoState->setStyleSheet(FailedFramesWhileRecording() ? kAlertStyle : QString());
    ui->nFrame->setText(FrameText());

    const bool playing = m_pVideoParam->nCurVideoState == Playing;
    ui->PlayPauseBtn->setToolTip(playing ? tr("暂停") : tr("播放"));
    IconHelper::Instance()->SetIcon(ui->PlayPauseBtn, playing ? kPauseGlyph : kPlayGlyph, m_nIconSize);

    // Moving the slider runs its handler at once, as a move by the operator.
    ui->FrameIndexSlider->setValue(m_pVideoParam->nCurFrameIndex);
    UpdateSampleButtons();
}

void SonarVideoPlayerDlg::UpdateSampleButtons()
{
    const int sample = m_pVideoParam->nCurSampleState;
    // Recording counts as scanning too, so both buttons read as stop while recording.
    const bool scanning = sample == Preview || sample == Recording;
    const bool recording = sample == Recording;
    IconHelper *icons = IconHelper::Instance();

    ui->PreviewBtn->setToolTip(scanning ? tr("停止扫描") : tr("开始扫描"));
    icons->SetIcon(ui->PreviewBtn, scanning ? kStopScanGlyph : kStartScanGlyph, m_nIconSize);
    ui->PreviewBtn->setStyleSheet(scanning ? kRedStyle : QString());

    ui->RecordBtn->setToolTip(recording ? tr("停止录制") : tr("开始录制"));
    icons->SetIcon(ui->RecordBtn, recording ? kStopRecordGlyph : kStartRecordGlyph, m_nIconSize);
    ui->RecordBtn->setStyleSheet(recording ? kRedStyle : QString());
}

void SonarVideoPlayerDlg::UpdateVisible()
{
    const int state = m_pVideoParam->nCurVideoState;
    // A loaded recording is open in either Playing or Paused.
    const bool recordingOpen = state == Playing || state == Paused;
    const bool sampling = state == Sampling;

    const QWidgetList playbackControls{ui->PlayPauseBtn, ui->StopBtn, ui->PreFrameBtn,
                                       ui->NextFrameBtn, ui->SlowDownBtn, ui->FastForwardBtn};
    const QWidgetList samplingControls{ui->SonarConnectStateFlag, ui->WinchConnectStateFlag, ui->RecordBtn,
                                       ui->PreviewBtn};
    ui->OpenBtn->setVisible(!sampling);
    for (QWidget *w : playbackControls)
        w->setVisible(recordingOpen);
    // The frame label is shown during playback, and in acquisition only while recording, when it
    // carries the length and the frame count.
    ui->nFrame->setVisible(recordingOpen || (sampling && m_pVideoParam->nCurSampleState == Recording));
    for (QWidget *w : samplingControls)
        w->setVisible(sampling);
}

void SonarVideoPlayerDlg::UpdateBtnStyle()
{
    ui->bShowGridScal->setStyleSheet(m_pVideoParam->bShowGridScal ? kRedStyle : QString());
    ui->bShowMeasureRing->setStyleSheet(m_pVideoParam->bShowMeasureRing ? kRedStyle : QString());
    ui->bShowMeasureRuler->setStyleSheet(m_pVideoParam->bShowMeasureRuler ? kRedStyle : QString());
}

// ---------------------------------------------------------------- acquisition

bool SonarVideoPlayerDlg::StartSample(bool preview)
{
    // Already in acquisition: nothing is restarted, and the call reports success.
    if (m_pVideoParam->nCurVideoState == Sampling)
        return true;
    g_SonarDoc.SetVideoState(Sampling);
    // Both link threads start, sonar and winch.
    g_SonarDoc.m_SonarCtrl.TStart();
    g_SonarDoc.m_WinchCtrl.TStart();
    // Stops playback stepping so that the timer does not move through a frame list the links now
    // fill.
    m_pPlayTimer->stop();
    UpdateState();
    UpdateVisible();
    // Clears the defect marks, since the state is no longer Playing or Paused.
    UpdateDefectsMark();
    // Toggles the sample state: from Idle it enters Preview.
    if (preview)
        on_PreviewBtn_clicked();
    UpdateSonarVideo(true);
    return true;
}

bool SonarVideoPlayerDlg::ExitSample()
{
    if (m_pVideoParam->nCurVideoState != Sampling)
        return true;
    // Leaving acquisition must not leave a recording file open behind it.
    if (m_pVideoParam->nCurSampleState == Recording)
        StopRecord();
    // The state becomes Stopped before the links are told to finish.
    g_SonarDoc.SetVideoState(Stopped);
    g_SonarDoc.m_SonarCtrl.TFinish();
    g_SonarDoc.m_WinchCtrl.TFinish();
    m_pPlayTimer->stop();
    UpdateState();
    UpdateVisible();
    // Each wait is bounded, so leaving acquisition holds up the window for at most about two
    // seconds.
    g_SonarDoc.m_SonarCtrl.wait(kLinkEndWaitMs);
    g_SonarDoc.m_WinchCtrl.wait(kLinkEndWaitMs);
    return true;
}

void SonarVideoPlayerDlg::ShowLinkFlag(bool sonar)
{
    QPushButton *flag = sonar ? ui->SonarConnectStateFlag : ui->WinchConnectStateFlag;
    const bool up = sonar ? g_SonarDoc.m_SonarCtrl.IsLinked() : g_SonarDoc.m_WinchCtrl.IsLinked();
    const QChar glyph = sonar ? (up ? kSonarLinkedGlyph : kSonarUnlinkedGlyph)
                              : (up ? kWinchLinkedGlyph : kWinchUnlinkedGlyph);
    IconHelper::Instance()->SetIcon(flag, glyph, m_nIconSize);
    // m_strUnlinkedStyle is red; the linked style is whatever m_strLinkedStyle holds.
    flag->setStyleSheet(up ? m_strLinkedStyle : m_strUnlinkedStyle);
}

void SonarVideoPlayerDlg::SonarConnectStateChanged()
{
    ShowLinkFlag(true);
}

void SonarVideoPlayerDlg::WinchConnectStateChanged()
{
    ShowLinkFlag(false);
}

void SonarVideoPlayerDlg::SonarStateChanged()
{
    // The main dialog refreshes the image on the same signal. The turn
    // arrives after its frame went to the file: a refusal is told at the
    // very turn that met it, not minutes later at the stop.
    TellFirstFailedFrame();
}

void SonarVideoPlayerDlg::WinchStateChanged()
{
    // The parameters are refreshed and the image repainted only when the document reports that the
    // winch state changed.
    if (g_SonarDoc.WinchStateChanged()) {
        UpdateSonarVideoParam(true);
        qDebug() << "update distance:" << m_pVideoParam->fDistance;
    }
}

void SonarVideoPlayerDlg::on_PreviewBtn_clicked()
{
    // Three cases. Stopping a scan while recording first asks, then ends the recording through
    // StopRecord. Preview goes back to Idle, and Idle starts Preview.
    switch (m_pVideoParam->nCurSampleState) {
    case Recording:
        if (!Confirmed(tr("正处于【扫描录制】状态，停止扫描将同时终止录制？")))
            return;
        StopRecord();
        break;
    case Preview:
        g_SonarDoc.SetSampleState(Idle);
        break;
    default:
        g_SonarDoc.SetSampleState(Preview);
        break;
    }
    UpdateVisible();
    UpdateState();
    // Tells the document that the switches the links act on have changed.
    g_SonarDoc.SonarIOCtrlChanged();
}

// ---------------------------------------------------------------- recording

bool SonarVideoPlayerDlg::SaveDetectionParams()
{
    // Without a main dialog or a save call there is nothing to save, and the recording may go
    // ahead.
    if (!m_pMainDlg || !m_mainDlgCalls.SaveDetectionParamChanges)
        return true;
    return m_mainDlgCalls.SaveDetectionParamChanges();
}

void SonarVideoPlayerDlg::on_RecordBtn_clicked()
{
    if (m_pVideoParam->nCurSampleState != Recording) {
        if (!Confirmed(tr("确定要应用当前检测信息来进行数据录制吗？")))
            return;
        // A recording is named after, and stores, the parameters: a refused
        // or unsaved set must not start one under the previous site and well.
        // The operator has been told why.
        if (!SaveDetectionParams())
            return;
        if (!StartRecord())
            return;
    } else {
        if (!Confirmed(tr("设备当前正处于【扫描录制】状态，确认要停止录制吗？")))
            return;
        StopRecord();
    }
    UpdateState();
    UpdateVisible();
    g_SonarDoc.SonarIOCtrlChanged();
}

bool SonarVideoPlayerDlg::StartRecord()
{
    const QString name = g_SonarDoc.SetVideoPathName();
    qDebug() << "strPath:" << name;
    if (m_pMainDlg && m_mainDlgCalls.UpdateDetectionParam)
        m_mainDlgCalls.UpdateDetectionParam();
    // Checked before any file is created; a missing folder leaves the state unchanged.
    if (!QDir(g_SonarDoc.WorkSpacePath()).exists()) {
        myHelper::ShowTipView(tr("当前文件保存路径不存在,请重设"), kTipMs);
        return false;
    }
    if (!g_SonarDoc.CreateSNRFile()) {
        myHelper::ShowTipView(tr("创建SNR文件失败"), kTipMs);
        qDebug() << "CreateFile() failed.";
        return false;
    }
    // Both counters start from zero for the new recording.
    m_pVideoParam->nCurFrameIndex = 0;
    m_pVideoParam->nFrameCount = 0;
    // Lets TellFirstFailedFrame give its tip again for this recording.
    m_bFailedFrameTold = false;
    g_SonarDoc.BeginRecording();
    UpdateState();
    UpdateVisible();
    g_SonarDoc.SonarIOCtrlChanged();
    return true;
}

bool SonarVideoPlayerDlg::StopRecord()
{
    g_SonarDoc.EndRecording();
    // Runs after EndRecording, so it reports the counts of the recording just ended.
    TellFailedFrames();
    UpdateState();
    UpdateVisible();
    g_SonarDoc.SonarIOCtrlChanged();
    return true;
}

// Once per recording, at the first frame the file refused (a full disk,
// a file grown past what the system allows). The recording goes on trying
// every frame; the state line counts the frames not written.
void SonarVideoPlayerDlg::TellFirstFailedFrame()
{
    if (m_bFailedFrameTold || FailedFramesWhileRecording() == 0)
        return;
    // Set first: more turns arrive while the tip is up.
    m_bFailedFrameTold = true;
    // The state line is refreshed first, so it shows the alert colours while the tip is up.
    UpdateState();
    myHelper::ShowTipView(
        tr("记录文件写入失败，帧未被保存:\n%1").arg(g_SonarDoc.m_FileSNR.GetFailedFrameError()), kFailedFrameTipMs);
}

void SonarVideoPlayerDlg::TellFailedFrames()
{
    // The frame counter showed these frames as recorded; the file has not
    // got them.
    const int failed = g_SonarDoc.m_FileSNR.GetFailedFrameCount();
    // A recording with no refused frame ends without any message.
    if (failed == 0)
        return;
    myHelper::ShowMessageBoxInfo(tr("录制中有%1帧未能写入记录文件:\n%2")
                                     .arg(failed)
                                     .arg(g_SonarDoc.m_FileSNR.GetFailedFrameError()));
}

// ---------------------------------------------------------------- opening

void SonarVideoPlayerDlg::on_OpenBtn_clicked()
{
    // The loader replaces the frame list that a running recording fills.
    if (m_pVideoParam->nCurVideoState == Sampling)
        return;
    const QString path = QFileDialog::getOpenFileName(this, tr("打开文件"), m_pVideoParam->strVideoPath,
                                                      tr("ZEK Velmar(*.snr *.SNR)"));
    if (path.isEmpty())
        return;

    // The play timer would step through the frame list while the loader
    // replaces it; a failed load resumes it as it was.
    const bool wasPlaying = m_pPlayTimer->isActive();
    m_pPlayTimer->stop();
    if (!LoadRecording(path)) {
        if (wasPlaying)
            m_pPlayTimer->start();
        return;
    }
    // The slider's range runs from the first to the last frame index of the loaded file.
    ui->FrameIndexSlider->setRange(0, m_pVideoParam->nFrameCount - 1);
    m_pVideoParam->nCurFrameIndex = 0;
    // Emitted before the state becomes Playing.
    emit sOpenNewFile();
    g_SonarDoc.SetVideoState(Playing);
    UpdateState();
    UpdateVisible();
    UpdateDefectsMark();
    // The first frame shows at once, not the picture from before the load.
    UpdateSonarVideo(true);
    // The interval comes from the current speed factor.
    m_pPlayTimer->start(m_pVideoParam->GetTimePerFrame());
}

bool SonarVideoPlayerDlg::LoadRecording(const QString &path)
{
    // The box covers the main dialog; the panel's own window stands in for
    // it until the main dialog is known.
    WaitView wait(m_pMainDlg ? m_pMainDlg : window());
    wait.setTitle(tr("加载文件..."));
    LoadFileThread loader(path, nullptr);
    // Queued because the loader signals from its own thread; closing the box ends exec below.
    connect(&loader, &LoadFileThread::closeScrolDlg, &wait, &QWidget::close, Qt::QueuedConnection);
    loader.start();
    // Blocks here in the box's own event loop until the loader signals.
    wait.exec();
    // The thread must finish before bResult is read and before the loader goes out of scope.
    loader.wait();
    return loader.bResult;
}

bool SonarVideoPlayerDlg::OpenFile()
{
    // Always returns true; a cancelled or failed load is not reported to the caller.
    on_OpenBtn_clicked();
    return true;
}

// ---------------------------------------------------------------- image

void SonarVideoPlayerDlg::UpdateSonarVideoParam(bool repaint)
{
    // In playback the scan radius and distance follow the frame shown; in acquisition they are
    // left as the document has set them.
    if (m_pVideoParam->nCurVideoState != Sampling) {
        if (CSonarFrame *frame = g_SonarDoc.GetCurShowFrame()) {
            m_pVideoParam->nScanRadius = frame->nScanRadius;
            m_pVideoParam->fDistance = frame->fDistance;
        }
    }
    // The view takes a copy, so later changes reach it only through another call.
    ui->SonarVideoView->UpdateSonarVideoParam(*m_pVideoParam, repaint);
}

void SonarVideoPlayerDlg::UpdateSonarVideo(bool full)
{
    // No repaint here: UpdateSonarVideoFrame repaints in both of its cases.
    UpdateSonarVideoParam(false);
    ui->SonarVideoView->UpdateSonarVideoFrame(g_SonarDoc.GetCurShowFrame(), full);
    UpdateState();
}

void SonarVideoPlayerDlg::ColorMapChanged()
{
    // The view holds the same colour map, so a repaint is enough to show the change.
    ui->SonarVideoView->update();
}

void SonarVideoPlayerDlg::AlarmUpdateTime()
{
    ui->SonarVideoView->UpdateProbeStateInfo();
}

void SonarVideoPlayerDlg::UpdateDefectsMark()
{
    const int state = m_pVideoParam->nCurVideoState;
    // Defect marks belong to a loaded recording; in any other state they are cleared.
    if (state != Playing && state != Paused) {
        ui->DefectsMarkView->UpdateView(QVector<int>());
        return;
    }
    QVector<int> defects;
    {
        auto lock = g_SonarDoc.LockSonarVideo();
        defects = g_SonarDoc.m_SonarVideo.GetDefectsList();
    }
    ui->DefectsMarkView->UpdateView(defects);
}

// ---------------------------------------------------------------- playback

void SonarVideoPlayerDlg::PlayVideo()
{
    // PlayVideo and PauseVideo act only from the opposite state, so in any other state they do
    // nothing.
    if (m_pVideoParam->nCurVideoState == Paused)
        on_PlayPauseBtn_clicked();
}

void SonarVideoPlayerDlg::PauseVideo()
{
    if (m_pVideoParam->nCurVideoState == Playing)
        on_PlayPauseBtn_clicked();
}

void SonarVideoPlayerDlg::on_PlayPauseBtn_clicked()
{
    const bool wasPlaying = m_pVideoParam->nCurVideoState == Playing;
    // Pausing leaves the timer running: its ticks do nothing while paused.
    if (!wasPlaying)
        m_pPlayTimer->start(m_pVideoParam->GetTimePerFrame());
    g_SonarDoc.SetVideoState(wasPlaying ? Paused : Playing);
    UpdateState();
}

void SonarVideoPlayerDlg::UpdateTime()
{
    if (m_pVideoParam->nCurVideoState != Playing)
        return;
    // At the last index, for example index 99 of 100 frames, playback goes back to index 0 and
    // pauses instead of stepping on.
    if (m_pVideoParam->nCurFrameIndex >= m_pVideoParam->nFrameCount - 1) {
        // The end of the recording: back to its first frame, paused.
        m_pVideoParam->nCurFrameIndex = 0;
        PauseVideo();
        return;
    }
    // Each tick steps one frame the same way the next-frame button does.
    on_NextFrameBtn_clicked();
}

void SonarVideoPlayerDlg::on_StopBtn_clicked()
{
    // Stop is a pause at the first frame; the timer keeps running and its ticks are ignored.
    g_SonarDoc.SetVideoState(Paused);
    m_pVideoParam->nCurFrameIndex = 0;
    UpdateState();
    UpdateSonarVideo(true);
}

void SonarVideoPlayerDlg::on_PreFrameBtn_clicked()
{
    // The bounds of the step are kept by SonarVideoParam.
    m_pVideoParam->PreFrame();
    UpdateState();
    UpdateSonarVideo(true);
    emit sCurFrameChanged();
}

void SonarVideoPlayerDlg::on_NextFrameBtn_clicked()
{
    m_pVideoParam->NextFrame();
    UpdateState();
    UpdateSonarVideo(true);
    emit sCurFrameChanged();
}

void SonarVideoPlayerDlg::on_FrameIndexSlider_valueChanged(int value)
{
    // Also reached from UpdateState's setValue whenever the index changes there.
    m_pVideoParam->nCurFrameIndex = value;
    UpdateState();
    UpdateSonarVideo(true);
    emit sCurFrameChanged();
}

void SonarVideoPlayerDlg::ChangeSpeed(bool faster)
{
    if (faster)
        m_pVideoParam->FastForward();
    else
        m_pVideoParam->SlowDown();
    UpdateState();
    // The new interval applies to the running timer, so the new speed takes effect at once.
    const int interval = m_pVideoParam->GetTimePerFrame();
    m_pPlayTimer->setInterval(interval);
    qDebug() << "intervale：" << interval;
}

void SonarVideoPlayerDlg::on_SlowDownBtn_clicked()
{
    ChangeSpeed(false);
}

void SonarVideoPlayerDlg::on_FastForwardBtn_clicked()
{
    ChangeSpeed(true);
}

// ---------------------------------------------------------------- contour, snapshot, switches

void SonarVideoPlayerDlg::SaveWallContourEdit()
{
    // The edited contour goes into the document's current frame only; nothing is written to the
    // file here.
    if (CSonarFrame *frame = g_SonarDoc.GetCurShowFrame())
        frame->SetWallContourParam(ui->SonarVideoView->GetSonarFrame());
}

void SonarVideoPlayerDlg::SaveWallContourEditToAllFrame()
{
    bool taken = false;
    {
        auto lock = g_SonarDoc.LockSonarVideo();
        // Locked because the frame list is shared with the link thread.
        taken = g_SonarDoc.m_SonarVideo.SaveWallContourToAllFrame(ui->SonarVideoView->GetSonarFrame());
    }
    // Nothing was taken, so nothing is written to the file.
    if (!taken)
        return;
    // Every frame is written back to the recording file so that the new contour is kept.
    if (g_SonarDoc.UpdateAllFrameToSNRFile()) {
        myHelper::ShowTipView(tr("已成功应用当前管壁轮廓到所有帧"), kTipMs);
        return;
    }
    myHelper::ShowMessageBoxInfo(tr("管壁轮廓未能写入记录文件:\n%1").arg(g_SonarDoc.m_FileSNR.GetLastErrorInfo()));
}

void SonarVideoPlayerDlg::on_CatchPicBtn_clicked()
{
    const QString proposed = g_SonarDoc.GetCatchPicPathName();
    const QString path = QFileDialog::getSaveFileName(this, tr("保存截图文件"), proposed, tr("Images (*.png)"));
    if (path.isEmpty())
        return;
    // The picture is the view as shown, tools and boxes included.
    if (!ui->SonarVideoView->CatchPic().save(path))
        myHelper::ShowMessageBoxInfo(tr("截图未能保存:\n%1").arg(QDir::toNativeSeparators(path)));
}

// A pointer to member lets one method flip any of the three display switches.
void SonarVideoPlayerDlg::ToggleSwitch(bool SonarVideoParam::*flag)
{
    m_pVideoParam->*flag = !(m_pVideoParam->*flag);
    // The view gets the new switch and repaints, and the button colours follow.
    UpdateSonarVideoParam(true);
    UpdateBtnStyle();
}

void SonarVideoPlayerDlg::on_bShowMeasureRing_clicked()
{
    ToggleSwitch(&SonarVideoParam::bShowMeasureRing);
}

void SonarVideoPlayerDlg::on_bShowGridScal_clicked()
{
    ToggleSwitch(&SonarVideoParam::bShowGridScal);
}

void SonarVideoPlayerDlg::on_bShowMeasureRuler_clicked()
{
    ToggleSwitch(&SonarVideoParam::bShowMeasureRuler);
}
