#include "WallContourAnlyseDlg.h"

#include "CSonarModelDoc.h"
#include "IWallContourPlayer.h"
#include "IconHelper.h"
#include "SonarDefectsFoundDlg.h"
#include "myHelper.h"
#include "ui_WallContourAnlyseDlg.h"

namespace {
const QChar kLeftGlyph(0xE90E);
const QChar kRightGlyph(0xE90F);
const int kGlyphSize = 18;
const long kTipMs = 800;

// The blank radius never goes below 10 mm, nor beyond the edge of the
// scanned disc (half its diameter).
const int kLeastBlankRadius = 10;
const int kBlankRadiusPageStep = 20;

const QString kActiveStyle = QStringLiteral("color: rgb(255,0,0);");
const QString kDefectStyle = QStringLiteral("background-color:rgb(241,231,230);color: rgb(255,0,0);");

// Play states of the display state.
const int kPlaying = 1;
const int kPaused = 2;
const int kSampling = 3;
} // namespace

WallContourAnlyseDlg::WallContourAnlyseDlg(QWidget *parent)
    : QWidget(parent), m_pVideoParam(nullptr), m_pPlayer(nullptr), ui(new Ui_WallContourAnlyseDlg)
{
    ui->setupUi(this);
    SetInfo();
    UpdateDefectInfo();
    IconHelper::Instance()->SetIcon(ui->LeftRotateBtn, kLeftGlyph, kGlyphSize);
    IconHelper::Instance()->SetIcon(ui->RightRotateBtn, kRightGlyph, kGlyphSize);
}

WallContourAnlyseDlg::~WallContourAnlyseDlg()
{
    delete ui;
}

void WallContourAnlyseDlg::InitParam(SonarVideoParam *param, IWallContourPlayer *player)
{
    m_pVideoParam = param;
    m_pPlayer = player;
    SetInfo();
}

void WallContourAnlyseDlg::GetInfo()
{
}

void WallContourAnlyseDlg::SetInfo()
{
    if (!m_pVideoParam)
        return;
    // Editing needs the contour on screen, and turning by hand needs the
    // roll correction it adjusts. Settled first, so that the image, which
    // the blank-radius slider may refresh below, never edits unseen.
    SonarVideoParam &p = *m_pVideoParam;
    if (!p.bShowWallContour)
        p.bEditWallContourEnabled = false;
    if (!p.bCorrectImageFromCorner)
        p.bManualCorrectFromCorner = false;

    SetBlankRadiusControls();
    SetAngleStep();
    SetEnabledAndChecked();
    SetActiveLooks();
}

void WallContourAnlyseDlg::SetBlankRadiusControls()
{
    SonarVideoParam &p = *m_pVideoParam;
    QSlider *slider = ui->nClearWallContourD;
    // The bound follows the shown frame's range only here, so a new range
    // reaches the slider at the operator's next switch.
    slider->setRange(kLeastBlankRadius, p.nScanRadius / 2);
    slider->setPageStep(kBlankRadiusPageStep);
    slider->setValue(p.nClearWallContourD);
    // A slider already standing at the bound says nothing when it clamps a
    // radius the record holds beyond it; the record still takes the bound.
    if (slider->value() != p.nClearWallContourD)
        on_nClearWallContourD_valueChanged(slider->value());
    ui->nClearWallContourD_Label->setText(QString::number(p.nClearWallContourD));
}

void WallContourAnlyseDlg::SetAngleStep()
{
    // The box clamps and rounds a configured step; the record keeps what
    // the operator sees, whether or not the box's value moved.
    ui->fCorrectPerAngle->setValue(m_pVideoParam->fCorrectPerAngle);
    m_pVideoParam->fCorrectPerAngle = static_cast<float>(ui->fCorrectPerAngle->value());
}

void WallContourAnlyseDlg::SetEnabledAndChecked()
{
    const SonarVideoParam &p = *m_pVideoParam;
    ui->bAutoSetCenter->setChecked(p.bAutoSetCenter);
    ui->bCorrectImageFromCorner->setChecked(p.bCorrectImageFromCorner);
    ui->bManualCorrectFromCorner->setChecked(p.bManualCorrectFromCorner);

    for (QWidget *w : {static_cast<QWidget *>(ui->bEditWallContourEnabled),
                       static_cast<QWidget *>(ui->bSaveWallContour),
                       static_cast<QWidget *>(ui->bApplyToAllSonarFrame),
                       static_cast<QWidget *>(ui->bAutoSetCenter)})
        w->setEnabled(p.bShowWallContour);
    ui->nClearWallContourD->setEnabled(p.bEditWallContourEnabled);
    ui->bManualCorrectFromCorner->setEnabled(p.bCorrectImageFromCorner);
    for (QWidget *w : {static_cast<QWidget *>(ui->fCorrectPerAngle),
                       static_cast<QWidget *>(ui->LeftRotateBtn),
                       static_cast<QWidget *>(ui->RightRotateBtn)})
        w->setEnabled(p.bManualCorrectFromCorner);
    for (QWidget *w : {static_cast<QWidget *>(ui->bShowWallContour),
                       static_cast<QWidget *>(ui->bCapWallContour),
                       static_cast<QWidget *>(ui->bCorrectImageFromCorner),
                       static_cast<QWidget *>(ui->PipelineDefectBtn)})
        w->setEnabled(true);
}

void WallContourAnlyseDlg::SetActiveLooks()
{
    const SonarVideoParam &p = *m_pVideoParam;
    ui->bShowWallContour->setStyleSheet(p.bShowWallContour ? kActiveStyle : QString());
    ui->bEditWallContourEnabled->setStyleSheet(p.bEditWallContourEnabled ? kActiveStyle : QString());
    ui->bShowWallContour->setText(p.bShowWallContour ? tr("隐藏管壁轮廓") : tr("显示管壁轮廓"));
    ui->bEditWallContourEnabled->setText(p.bEditWallContourEnabled ? tr("禁用管壁编辑")
                                                                   : tr("启用管壁编辑"));
}

void WallContourAnlyseDlg::UpdateDefectInfo()
{
    const SonarVideoParam &display = m_pVideoParam ? *m_pVideoParam : g_SonarDoc.m_VideoParam;
    QString text = tr("正常");
    bool normal = true;
    {
        // While acquiring the link thread may be appending to the list.
        const auto lock = g_SonarDoc.LockSonarVideo();
        if (const CSonarFrame *frame = g_SonarDoc.m_SonarVideo.SonarFrame(display.nCurFrameIndex)) {
            text = SonarDefectParam::Shown(frame->m_defectParam.strDefectName());
            normal = frame->m_defectParam.bNormal();
        }
    }
    ui->PipelineDefectBtn->setText(text);
    ui->PipelineDefectBtn->setStyleSheet(normal ? QString() : kDefectStyle);
}

void WallContourAnlyseDlg::ToggleSwitch(bool SonarVideoParam::*flag)
{
    m_pVideoParam->*flag = !(m_pVideoParam->*flag);
    SetInfo();
}

void WallContourAnlyseDlg::on_bShowWallContour_clicked()
{
    ToggleSwitch(&SonarVideoParam::bShowWallContour);
    m_pPlayer->UpdateSonarVideoParam(true);
}

void WallContourAnlyseDlg::on_bCapWallContour_clicked()
{
    SetInfo();
    // The shown frame is the GUI's own copy while acquiring, never the turn
    // the link thread is filling.
    CSonarFrame *frame = g_SonarDoc.GetCurShowFrame();
    if (!frame)
        return;
    // Every beam's wall comes from its own echo again, and the image takes
    // the whole frame anew: edits not saved are dropped.
    frame->CalcWallContour();
    m_pPlayer->UpdateSonarVideo(true);
}

void WallContourAnlyseDlg::on_bEditWallContourEnabled_clicked()
{
    ToggleSwitch(&SonarVideoParam::bEditWallContourEnabled);
    m_pPlayer->UpdateSonarVideoParam(true);
}

void WallContourAnlyseDlg::on_bSaveWallContour_clicked()
{
    if (!MayWriteBack())
        return;
    m_pPlayer->SaveWallContourEdit();
    if (g_SonarDoc.UpdateCurFrameToSNRFile())
        myHelper::ShowTipView(tr("已成功保存管壁轮廓编辑"), kTipMs);
    else
        TellWriteFailed(tr("管壁轮廓未能保存到记录文件：\n%1"));
}

void WallContourAnlyseDlg::on_bApplyToAllSonarFrame_clicked()
{
    if (!MayWriteBack())
        return;
    m_pPlayer->SaveWallContourEditToAllFrame();
}

// Edits go back only into a recording that is open for playing. While
// acquiring, the document's file belongs to the recording being made (or
// to none), and the frame list may still hold an earlier recording's
// frames: a write-back would land in the wrong file or rows.
bool WallContourAnlyseDlg::MayWriteBack()
{
    const int state = m_pVideoParam->nCurVideoState;
    if (state == kPlaying || state == kPaused)
        return true;
    if (state == kSampling)
        myHelper::ShowTipView(tr("正在采集，记录文件忙，编辑未保存"), kTipMs);
    else
        myHelper::ShowTipView(tr("请先打开声纳文件"), kTipMs);
    return false;
}

void WallContourAnlyseDlg::TellWriteFailed(const QString &what)
{
    myHelper::ShowMessageBoxInfo(what.arg(g_SonarDoc.m_FileSNR.GetLastErrorInfo()));
}

void WallContourAnlyseDlg::on_bAutoSetCenter_clicked()
{
    ToggleSwitch(&SonarVideoParam::bAutoSetCenter);
    m_pPlayer->UpdateSonarVideoParam(true);
}

void WallContourAnlyseDlg::on_bCorrectImageFromCorner_clicked()
{
    ToggleSwitch(&SonarVideoParam::bCorrectImageFromCorner);
    // The image keeps its contour copy and takes only the frame's angles.
    m_pPlayer->UpdateSonarVideo(false);
}

void WallContourAnlyseDlg::on_bManualCorrectFromCorner_clicked()
{
    ToggleSwitch(&SonarVideoParam::bManualCorrectFromCorner);
    m_pPlayer->UpdateSonarVideoParam(true);
}

void WallContourAnlyseDlg::on_nClearWallContourD_valueChanged(int value)
{
    if (!m_pVideoParam)
        return;
    m_pVideoParam->nClearWallContourD = value;
    ui->nClearWallContourD_Label->setText(QString::number(value));
    if (m_pPlayer)
        m_pPlayer->UpdateSonarVideoParam(true);
}

void WallContourAnlyseDlg::on_fCorrectPerAngle_valueChanged(double value)
{
    if (m_pVideoParam)
        m_pVideoParam->fCorrectPerAngle = static_cast<float>(value);
}

void WallContourAnlyseDlg::on_LeftRotateBtn_clicked()
{
    RotateShownFrame(m_pVideoParam->fCorrectPerAngle);
}

void WallContourAnlyseDlg::on_RightRotateBtn_clicked()
{
    RotateShownFrame(-m_pVideoParam->fCorrectPerAngle);
}

// The turn lives in the frame in memory; a recording's frame carries it
// into its row the next time that row is written back.
void WallContourAnlyseDlg::RotateShownFrame(float degrees)
{
    CSonarFrame *frame = g_SonarDoc.GetCurShowFrame();
    if (!frame)
        return;
    frame->fProbeCorner += degrees;
    // The image takes the new angle and keeps its contour copy, edits and all.
    m_pPlayer->UpdateSonarVideo(false);
}

void WallContourAnlyseDlg::on_PipelineDefectBtn_clicked()
{
    const int state = m_pVideoParam->nCurVideoState;
    if (state != kPlaying && state != kPaused)
        return;
    m_pPlayer->PauseVideo();
    // Without a frame to judge, playback stays paused where it stopped.
    if (!JudgeCurrentFrame())
        return;
    if (state == kPlaying)
        m_pPlayer->PlayVideo();
}

bool WallContourAnlyseDlg::JudgeCurrentFrame()
{
    // No link runs while a recording plays, so the list holds still.
    CSonarFrame *frame = g_SonarDoc.m_SonarVideo.SonarFrame(m_pVideoParam->nCurFrameIndex);
    if (!frame) {
        myHelper::ShowTipView(tr("当前帧没有数据"), kTipMs);
        return false;
    }
    SonarDefectsFoundDlg dialog(1, nullptr);
    dialog.SetDefectParam(frame->m_defectParam);
    if (dialog.exec() != 1)
        return true;
    frame->TakeJudgement(dialog.m_DefectParam);
    UpdateDefectInfo();
    m_pPlayer->UpdateDefectsMark();
    if (!g_SonarDoc.UpdateCurFrameToSNRFile())
        TellWriteFailed(tr("缺陷判读未能保存到记录文件：\n%1"));
    return true;
}
