#include "VelmoraMainDlg.h"
#include "ui_VelmoraMainDlg.h"

#include "C3DModelDlg.h"
#include "CModelReport.h"
#include "CRecordingFiles.h"
#include "CSonarFrame.h"
#include "CSonarModelDoc.h"
#include "CSonarVideoView.h"
#include "ColorMapDlg.h"
#include "DetectionParamConfigDlg.h"
#include "GenerateVideoDlg.h"
#include "KeepAwake.h"
#include "MergeFileDlg.h"
#include "Pipe3DModelView.h"
#include "QDrawMudImages.h"
#include "SonarSysParamConfigDlg.h"
#include "SonarUploadDlg.h"
#include "SonarVideoPlayerDlg.h"
#include "WaitView.h"
#include "WallContourAnlyseDlg.h"
#include "WallPlanDlg.h"
#include "myHelper.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>

#include <new>

namespace {
enum PlayState { Stopped = 0, Playing = 1, Paused = 2, Sampling = 3 };
enum SampleState { Idle = 0, Preview = 1, Recording = 2 };

const long kTipMs = 800;
// A tested length at or below this is no length left over from a recording.
const float kNoLength = 1e-6f;
const int kScanRadiusLevels = 11;
const int kPulseWidthStepUs = 4;
const int kWallPlanPictureWidth = 600;
const int kWallPlanPictureHeight = 1600;
const int kPipe3DPictureWidth = 1024;
const int kPipe3DPictureHeight = 768;

SonarVideoParam &Display()
{
    return g_SonarDoc.m_VideoParam;
}

QString PlainTitle()
{
    return g_SonarDoc.AppTitle() + QLatin1Char('-') + g_SonarDoc.Version();
}

void ReleaseFrameList()
{
    auto lock = g_SonarDoc.LockSonarVideo();
    g_SonarDoc.m_SonarVideo.Release();
}
} // namespace

VelmoraMainDlg::VelmoraMainDlg(QWidget *parent)
    : QDialog(parent), ui(new Ui::VelmoraMainDlg), m_bReady(false), m_bChordSpent(false), m_bClosing(false),
      m_bCloseBtnRunning(false), m_pKeepAwake(new KeepAwake(this))
{
    ui->setupUi(this);
    SetFonts();
    NoDefaultButtons();
    setWindowFlags(Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);

    Init();
    UpdateControlInfo();

    connect(ui->ColorMapCtrl, &ColorMapDlg::ColorChanged, ui->SonarVideoWidget, &SonarVideoPlayerDlg::ColorMapChanged);
    ui->ColorMapCtrl->InitColorMapParam(&g_SonarDoc.m_ColorMapParam);

    // The link signals on its own thread: the slot runs queued here.
    connect(&g_SonarDoc.m_SonarCtrl, &CSonarCtrl::StateChanged, this, &VelmoraMainDlg::SonarStateChanged);

    ui->WallContourAnlyse->InitParam(&Display(), ui->SonarVideoWidget);

    SonarVideoPlayerDlg::MainDlgCalls calls;
    calls.SaveDetectionParamChanges = [this] { return SaveDetectionParamChanges(); };
    calls.UpdateDetectionParam = [this] { UpdateDetectionParam(); };
    ui->SonarVideoWidget->InitSonarMainDlg(this, calls);

    connect(ui->SonarVideoWidget, &SonarVideoPlayerDlg::sOpenNewFile, this, &VelmoraMainDlg::OpenNewFile);
    connect(ui->SonarVideoWidget, &SonarVideoPlayerDlg::sCurFrameChanged, this, &VelmoraMainDlg::CurFrameChanged);

    DetectionParamConfigDlg *panel = ui->DetectionParamConfig;
    panel->m_ProjectParam = g_SonarDoc.m_ProjectParam;
    panel->m_PipelineParam = g_SonarDoc.m_PipelineParam;
    panel->SetSysParam(g_SonarDoc.m_SysConfigParam);
    // Runs after the panel's own save.
    connect(panel->findChild<QPushButton *>(QStringLiteral("SaveChangesBtn")), &QPushButton::clicked, this,
            &VelmoraMainDlg::RemeasureShownFrame);

    ui->tabScanParamConfigWidget->setEnabled(false);
    ui->tabWidget->setCurrentIndex(1);
}

VelmoraMainDlg::~VelmoraMainDlg()
{
    delete ui;
}

void VelmoraMainDlg::SetFonts()
{
    const QFont tabs(QStringLiteral("微软雅黑"), 12);
    ui->tabWidget->tabBar()->setFont(tabs);
    ui->tabWidget_2->tabBar()->setFont(tabs);
}

// A dialog clicks its default button on Return, and makes every push button
// of its panels a candidate: Return typed into a spin box or a table cell,
// or pressed after a click on a slider or a check box, would save the
// detection parameters (and rewrite an open recording's parameter rows).
// Return clicks nothing here; Space still presses a focused button.
void VelmoraMainDlg::NoDefaultButtons()
{
    for (QPushButton *button : findChildren<QPushButton *>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

void VelmoraMainDlg::Init()
{
    m_bReady = false;
    // New ranges can move a slider; the ready flag keeps that from the
    // document.
    ui->ScanRadiusSlider->setRange(0, kScanRadiusLevels);
    ui->PulseWidthSlider->setRange(1, 5);
    ui->SignalGainSlider->setRange(140, 255);
    ui->ScanRadiusSlider->setPageStep(1);
    ui->PulseWidthSlider->setPageStep(1);
    ui->SignalGainSlider->setPageStep(5);
    ui->bShowProbeStateInfo->setChecked(Display().bShowProbeStateInfo);
    m_bReady = true;
}

// Each control whose value changes runs its handler once with the stored
// value, which leaves the settings as they are and sends them to the head.
void VelmoraMainDlg::UpdateControlInfo()
{
    const int state = Display().nCurVideoState;
    if (state == Stopped || state == Sampling)
        setWindowTitle(PlainTitle());

    const SonarControlParam &control = g_SonarDoc.m_ControlParam;
    ui->ScanRadiusSlider->setValue(control.nScanRadiusIndex);
    ui->PulseWidthSlider->setValue(control.nPulseWidth / kPulseWidthStepUs);
    ui->SignalGainSlider->setValue(control.nSignalGain);
    // A value from the settings file that no slider position stands for
    // (a pulse width of -5 us, a gain of 100) would reach the head as it
    // is when the slider happens to sit where the value is clamped to: it
    // becomes the slider's, as if the operator had moved it there.
    if (control.nPulseWidth != kPulseWidthStepUs * ui->PulseWidthSlider->value())
        on_PulseWidthSlider_valueChanged(ui->PulseWidthSlider->value());
    if (control.nSignalGain != ui->SignalGainSlider->value())
        on_SignalGainSlider_valueChanged(ui->SignalGainSlider->value());

    // The range table holds diameters; the operator reads the radius.
    ui->ScanRadiusLabel->setText(tr("%1mm").arg(control.nScanRadius / 2));
    ui->PulseWidthLabel->setText(tr("%1us").arg(control.nPulseWidth));
    ui->SignalGainLabel->setText(QString::number(control.nSignalGain));

    ui->fStartDistance->setValue(g_SonarDoc.m_SysConfigParam.fSetStartDistance);
    ui->nSonicVelocity->setValue(control.nSonicVelocity);
}

void VelmoraMainDlg::UpdateBtnEnable()
{
    const bool idle = !IsAcquiring();
    ui->OpenFileBtn->setEnabled(idle);
    ui->GenerateReportBtn->setEnabled(idle);
    ui->GenerateVideoBtn->setEnabled(idle);
    ui->Show3DBtn->setEnabled(idle);
}

bool VelmoraMainDlg::IsAcquiring() const
{
    return Display().nCurVideoState == Sampling;
}

bool VelmoraMainDlg::IsRecording() const
{
    return IsAcquiring() && Display().nCurSampleState == Recording;
}

bool VelmoraMainDlg::IsRecordingOpen() const
{
    const int state = Display().nCurVideoState;
    return state == Playing || state == Paused;
}

void VelmoraMainDlg::ShowTip(const QString &text)
{
    myHelper::ShowTipView(text, kTipMs);
}

// ---------------------------------------------------------------- detection parameters

bool VelmoraMainDlg::SaveDetectionParamChanges()
{
    return ui->DetectionParamConfig->SaveChanges();
}

void VelmoraMainDlg::UpdateDetectionParam()
{
    ShowRecordsInPanel();
}

void VelmoraMainDlg::ShowRecordsInPanel()
{
    DetectionParamConfigDlg *panel = ui->DetectionParamConfig;
    panel->m_ProjectParam = g_SonarDoc.m_ProjectParam;
    panel->m_PipelineParam = g_SonarDoc.m_PipelineParam;
    panel->UpdateParamTableView();
}

// A new survey starts without the tested length and the well defects of
// the recording that was open; whatever else the operator typed into the
// tables and has not saved yet stays.
void VelmoraMainDlg::ClearStaleTestRecords(bool recordingWasOpen)
{
    DetectionParamConfigDlg *panel = ui->DetectionParamConfig;
    panel->GetPipelineParamTableView();
    SonarPipelineParam &shown = panel->m_PipelineParam;
    if (shown.fTestLen <= kNoLength && !recordingWasOpen)
        return;
    shown.fTestLen = 0.0f;
    if (recordingWasOpen)
        shown.ClearWellDefect();
    panel->UpdatePipelineParamTableView();
}

// ---------------------------------------------------------------- scan controls

void VelmoraMainDlg::on_ScanRadiusSlider_valueChanged(int value)
{
    if (!m_bReady)
        return;
    g_SonarDoc.m_ControlParam.SetScanRadiusLevel(value);
    g_SonarDoc.SonarIOCtrlChanged();
    UpdateControlInfo();
    ui->SonarVideoWidget->UpdateSonarVideo(true);
}

void VelmoraMainDlg::on_PulseWidthSlider_valueChanged(int value)
{
    if (!m_bReady)
        return;
    g_SonarDoc.m_ControlParam.nPulseWidth = kPulseWidthStepUs * value;
    g_SonarDoc.SonarIOCtrlChanged();
    UpdateControlInfo();
}

void VelmoraMainDlg::on_SignalGainSlider_valueChanged(int value)
{
    if (!m_bReady)
        return;
    g_SonarDoc.m_ControlParam.nSignalGain = value;
    g_SonarDoc.SonarIOCtrlChanged();
    UpdateControlInfo();
}

void VelmoraMainDlg::on_bShowProbeStateInfo_clicked()
{
    if (!m_bReady)
        return;
    Display().bShowProbeStateInfo = ui->bShowProbeStateInfo->checkState() != Qt::Unchecked;
    ui->SonarVideoWidget->UpdateSonarVideo(true);
}

void VelmoraMainDlg::on_nSonicVelocity_valueChanged(int value)
{
    g_SonarDoc.m_ControlParam.nSonicVelocity = value;
    g_SonarDoc.SonarIOCtrlChanged();
}

// The recording's distances count from the start distance it began with.
void VelmoraMainDlg::on_SetStartDistanceBtn_clicked()
{
    if (IsRecording()) {
        ShowTip(tr("正在录像,不能修改"));
        UpdateControlInfo();
        return;
    }
    g_SonarDoc.m_SysConfigParam.fSetStartDistance = static_cast<float>(ui->fStartDistance->value());
}

void VelmoraMainDlg::on_ClearStartDistanceBtn_clicked()
{
    if (IsRecording()) {
        ShowTip(tr("正在录像,不能修改"));
        return;
    }
    g_SonarDoc.m_SysConfigParam.fSetStartDistance = 0.0f;
    UpdateControlInfo();
}

// ---------------------------------------------------------------- acquisition

void VelmoraMainDlg::on_SampleDataBtn_clicked()
{
    if (IsAcquiring()) {
        if (Display().nCurSampleState != Idle) {
            ShowTip(tr("请先停止扫描或录制,再停止采集"));
            return;
        }
        StopAcquisition();
    } else {
        StartAcquisition();
    }
    UpdateBtnEnable();
}

void VelmoraMainDlg::StartAcquisition()
{
    const bool recordingWasOpen = IsRecordingOpen();
    SonarPipelineParam &pipeline = g_SonarDoc.m_PipelineParam;
    if (recordingWasOpen)
        pipeline.ClearWellDefect();
    if (pipeline.fTestLen > kNoLength)
        pipeline.fTestLen = 0.0f;
    ClearStaleTestRecords(recordingWasOpen);

    setWindowTitle(PlainTitle());
    ReleaseFrameList();
    g_SonarDoc.SonarIOCtrlChanged();
    ui->SonarVideoWidget->StartSample(false);
    m_pKeepAwake->Hold();
    g_SonarDoc.SetVideoState(Sampling);

    ui->SampleDataBtn->setText(tr("停止采集"));
    ui->tabScanParamConfigWidget->setEnabled(true);
}

void VelmoraMainDlg::StopAcquisition()
{
    ui->SonarVideoWidget->ExitSample();
    ui->SampleDataBtn->setText(tr("开始采集"));
    g_SonarDoc.m_ControlParam.fZeroDistance = 0.0f;
    m_pKeepAwake->Release();
    ui->tabScanParamConfigWidget->setEnabled(false);
}

// ---------------------------------------------------------------- signals of the link and the player

void VelmoraMainDlg::SonarStateChanged()
{
    ui->SonarVideoWidget->UpdateSonarVideo(true);
    ui->WallPlanGraph->UpdateGraph();
    if (!IsRecording())
        return;
    float tested = 0.0f;
    {
        // The link thread appends to the list while recording.
        auto lock = g_SonarDoc.LockSonarVideo();
        tested = g_SonarDoc.m_SonarVideo.GetTestDistance();
    }
    g_SonarDoc.m_PipelineParam.fTestLen = tested;
    ui->DetectionParamConfig->UpdateTestLen(tested);
}

void VelmoraMainDlg::WinchStateChanged()
{
    // The player follows the winch.
}

void VelmoraMainDlg::OpenNewFile()
{
    setWindowTitle(PlainTitle() + QLatin1Char(' ') + tr("文件名:") + Display().strSNRFileName);
    ui->tabWidget->setCurrentIndex(0);
    ShowRecordsInPanel();
    ui->WallPlanGraph->UpdateGraph();
}

void VelmoraMainDlg::CurFrameChanged()
{
    ui->WallContourAnlyse->UpdateDefectInfo();
    ui->WallPlanGraph->UpdateGraph();
}

// ---------------------------------------------------------------- command buttons

void VelmoraMainDlg::on_OpenFileBtn_clicked()
{
    ui->SonarVideoWidget->OpenFile();
}

void VelmoraMainDlg::on_GenerateReportBtn_clicked()
{
    if (Display().nCurVideoState == Stopped) {
        ShowTip(tr("请先打开声纳文件"));
        return;
    }
    // Named as the report's own title, in its language whatever the
    // station's.
    const QString name = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss-"))
                         + CRecordingFiles::CleanNamePart(g_SonarDoc.m_PipelineParam.GetStrWellID())
                         + QLatin1Char('-') + QStringLiteral("声纳检测报告") + QStringLiteral(".doc");
    const QString folder = Display().strVideoPath;
    const QString proposed = folder.isEmpty() ? name : QDir(folder).filePath(name);
    // Used as typed: a name without ".doc" stays without.
    const QString path = QFileDialog::getSaveFileName(this, tr("导出报告"), proposed, tr("Word(*.doc)"));
    if (path.isEmpty())
        return;

    const QString wallPlanPath = ReportPicturePath(QStringLiteral("WallPlanGraph.png"));
    const QString pipe3DPath = ReportPicturePath(QStringLiteral("Pipe3DPic.png"));
    // The report answers running out of memory while it is written; before
    // (its pictures, the report object itself) the command fails as the
    // report would.
    try {
        SaveReportPictures(wallPlanPath, pipe3DPath);
        WriteReport(path, wallPlanPath, pipe3DPath);
    } catch (const std::bad_alloc &) {
        CModelReport::TellOutOfMemory(path);
    }
}

// The program's folder may be read-only: the overview pictures go to the
// folder of the station's own that holds the report's other pictures.
QString VelmoraMainDlg::ReportPicturePath(const QString &name) const
{
    const QString pictures = QDrawMudImages::TempDirectory();
    if (pictures.isEmpty())
        return QString();
    return QFileInfo(pictures).dir().filePath(name);
}

void VelmoraMainDlg::SaveReportPictures(const QString &wallPlanPath, const QString &pipe3DPath)
{
    if (!wallPlanPath.isEmpty())
        ui->WallPlanGraph->SavePng(wallPlanPath, kWallPlanPictureWidth, kWallPlanPictureHeight);
    if (pipe3DPath.isEmpty())
        return;
    // Without OpenGL there is no picture: the report goes without one, and
    // none from an earlier report may stand in for it.
    QFile::remove(pipe3DPath);
    Pipe3DModelView view;
    view.setGeometry(0, 0, kPipe3DPictureWidth, kPipe3DPictureHeight);
    view.show();
    const QImage picture = view.CatchPic();
    if (!picture.isNull())
        picture.save(pipe3DPath);
    view.hide();
}

void VelmoraMainDlg::WriteReport(const QString &reportPath, const QString &wallPlanPath, const QString &pipe3DPath)
{
    bool written = false;
    {
        // The report is written on this thread: the box over the window is
        // painted first, and turns while the office lays the report out,
        // which is most of the seconds it takes.
        WaitView wait(this);
        wait.setTitle(tr("正在生成报告..."));
        wait.repaint();

        CModelReport report;
        written = report.GenerateReport(reportPath, wallPlanPath, pipe3DPath);
        wait.Close();
    }
    if (written)
        CModelReport::OpenWord(reportPath);
}

void VelmoraMainDlg::on_GenerateVideoBtn_clicked()
{
    if (!IsRecordingOpen()) {
        ShowTip(tr("请先打开声纳数据,再生成视频!"));
        return;
    }
    GenerateVideoDlg dlg;
    dlg.exec();
}

void VelmoraMainDlg::on_Show3DBtn_clicked()
{
    C3DModelDlg dlg;
    dlg.exec();
}

void VelmoraMainDlg::on_ImageConfigBtn_clicked()
{
    ui->tabWidget->setCurrentIndex(1);
}

void VelmoraMainDlg::on_SysParamConfigBtn_clicked()
{
    SonarSysParamConfigDlg dlg(g_SonarDoc.m_SysConfigParam, true);
    if (dlg.exec() != QDialog::Accepted)
        return;
    g_SonarDoc.m_SysConfigParam = dlg.m_SysConfigParam;
    // New option lists redraw the parameter tables from the panel's copies:
    // what the operator typed and has not saved goes into them first.
    DetectionParamConfigDlg *panel = ui->DetectionParamConfig;
    panel->GetProjectParamTableView();
    panel->GetPipelineParamTableView();
    panel->SetSysParam(g_SonarDoc.m_SysConfigParam);
    Display().nAlarmAngle = g_SonarDoc.m_SysConfigParam.nAlarmAngle;
    SaveSettings();
}

void VelmoraMainDlg::on_HelpBtn_clicked()
{
    ShowTip(tr("help!"));
}

void VelmoraMainDlg::on_AboutBtn_clicked()
{
    const QString system = tr("管道声纳检测系统");
    const QString text = QStringLiteral("Kestrova") + QLatin1Char('-') + system + QStringLiteral("\r\n")
                         + tr("软件版本号") + QLatin1Char(':') + g_SonarDoc.Version() + QStringLiteral("\r\n")
                         + tr("固件版本号") + QLatin1Char(':') + g_SonarDoc.HardVersion();
    QMessageBox::about(this, system, text);
}

// ---------------------------------------------------------------- settings and closing

bool VelmoraMainDlg::SaveSettings()
{
    QString error;
    if (g_SonarDoc.SaveINIFile(&error) > 0)
        return true;
    qWarning().noquote() << "settings not saved:" << error;
    myHelper::ShowMessageBoxInfo(tr("配置文件保存失败:\n%1").arg(error));
    return false;
}

bool VelmoraMainDlg::MayClose(bool tellSaveFailure)
{
    if (tellSaveFailure)
        SaveSettings();
    else
        g_SonarDoc.SaveINIFile();
    if (IsAcquiring()) {
        ShowTip(tr("请先停止采集,再退出!"));
        return false;
    }
    return true;
}

void VelmoraMainDlg::on_CloseBtn_clicked()
{
    if (!MayClose(true))
        return;
    ReleaseFrameList();
    // The close event saves again; a failure has been told once already.
    m_bCloseBtnRunning = true;
    close();
    m_bCloseBtnRunning = false;
}

void VelmoraMainDlg::closeEvent(QCloseEvent *event)
{
    // A tip or message box of a close in progress runs its own event loop,
    // where a second close request may arrive.
    if (m_bClosing) {
        event->ignore();
        return;
    }
    m_bClosing = true;
    const bool may = MayClose(!m_bCloseBtnRunning);
    m_bClosing = false;
    if (!may) {
        event->ignore();
        return;
    }
    ReleaseFrameList();
    event->accept();
}

void VelmoraMainDlg::reject()
{
    close();
}

// ---------------------------------------------------------------- key chords

bool VelmoraMainDlg::event(QEvent *e)
{
    KeyChord(e);
    return QDialog::event(e);
}

// A chord is U, or M when the state allows it, pressed with Ctrl held. The
// key event itself says whether Ctrl is down: the release of a Ctrl pressed
// here may go to another window (a dialog opened meanwhile), so a flag kept
// from the press would take a later plain M or U for a chord. One chord per
// press of Ctrl: a fired chord is spent until Ctrl is pressed again.
bool VelmoraMainDlg::KeyChord(QEvent *e)
{
    if (e->type() != QEvent::KeyPress)
        return false;
    const auto *keyEvent = static_cast<QKeyEvent *>(e);
    const int key = keyEvent->key();
    if (key == Qt::Key_Control) {
        if (!keyEvent->isAutoRepeat())
            m_bChordSpent = false;
        return false;
    }
    if (m_bChordSpent || !keyEvent->modifiers().testFlag(Qt::ControlModifier))
        return false;
    if (key == Qt::Key_U) {
        m_bChordSpent = true;
        OpenUploadDialog();
        return true;
    }
    if (key == Qt::Key_M && (Display().nCurVideoState == Playing || Display().nCurSampleState == Recording)) {
        m_bChordSpent = true;
        OpenMergeDialog();
        return true;
    }
    return false;
}

void VelmoraMainDlg::OpenUploadDialog()
{
    SonarUploadDlg dlg;
    dlg.exec();
}

void VelmoraMainDlg::OpenMergeDialog()
{
    {
        MergeFileDlg dlg;
        dlg.exec();
    }
    RefreshAfterMerge();
}

// A diameter entered on the 检测信息 tab measures the loaded frames anew
// (a diameter that could not be read gave them no sediment figure); the
// frame shown is taken anew when it was measured with another.
void VelmoraMainDlg::RemeasureShownFrame()
{
    if (!IsRecordingOpen())
        return;
    auto *view = ui->SonarVideoWidget->findChild<CSonarVideoView *>();
    const CSonarFrame *current = g_SonarDoc.GetCurShowFrame();
    if (view && current && view->GetSonarFrame()->nPipeDiameter != current->nPipeDiameter)
        ui->SonarVideoWidget->UpdateSonarVideo(true);
}

// The merge dialog leaves the views of the frame list to its caller.
void VelmoraMainDlg::RefreshAfterMerge()
{
    if (!IsRecordingOpen())
        return;
    SonarVideoPlayerDlg *player = ui->SonarVideoWidget;
    if (auto *slider = player->findChild<QSlider *>(QStringLiteral("FrameIndexSlider")))
        slider->setRange(0, Display().nFrameCount - 1);
    player->UpdateState();
    player->UpdateDefectsMark();
    ui->WallPlanGraph->UpdateGraph();
    ui->DetectionParamConfig->TakeMergedTestLen(g_SonarDoc.m_PipelineParam);
}
