/*
 * Checks the chosen video path, then exports every frame of the document's frame list through a
 * CVideoExporter on the GUI thread and reports how it ended. The path starts as
 * ProposedVideoPath's suggestion. Empty paths, the open recording's own file and declined
 * overwrites are refused, as is a list with no frames. During the export, ShowProgress pumps the
 * event loop, so m_bBusy keeps reject() and a second OK click from acting until Export returns.
 * Afterwards a failure message names the failed step, or the operator is offered to play the
 * video.
 */
#include "GenerateVideoDlg.h"
#include "ui_GenerateVideoDlg.h"

#include "CRecordingFiles.h"
#include "CSonarModelDoc.h"
#include "CVideoExporter.h"
#include "MediaPlayer.h"
#include "myHelper.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {
const long kTipMs = 800;
const QString kRecordingSuffix = QStringLiteral(".snr");
const QString kVideoSuffix = QStringLiteral(".mp4");

// Empty never matches, so with no recording open any path passes. When both files exist, canonical
// paths are compared so symlinks resolve. Otherwise the cleaned absolute paths are compared.
bool SameFile(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo first(a);
    const QFileInfo second(b);
    if (first.exists() && second.exists())
        return first.canonicalFilePath() == second.canonicalFilePath();
    return QDir::cleanPath(first.absoluteFilePath()) == QDir::cleanPath(second.absoluteFilePath());
}
} // namespace

GenerateVideoDlg::GenerateVideoDlg(QWidget *parent)
    : QDialog(parent), ui(new Ui::GenerateVideoDlg), m_bBusy(false)
{
    ui->setupUi(this);
    // No close button in the title bar. Qt::Window keeps it a window of its
    // own even when a parent is given.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowMinimizeButtonHint);
    ui->progressBar->setValue(0);
    ui->strVideoPathName->setText(ProposedVideoPath(g_SonarDoc.m_VideoParam.strSNRFilePath,
                                                    g_SonarDoc.m_SysConfigParam.strVideoPath,
                                                    g_SonarDoc.m_PipelineParam.GetStrWellID()));
}

GenerateVideoDlg::~GenerateVideoDlg()
{
    delete ui;
}

QString GenerateVideoDlg::ProposedVideoPath(const QString &recordingPath,
                                            const QString &videoFolder, const QString &wellId)
{
    // Worked out on a copy: the document keeps the recording's own path,
    // under which it is reopened for write-backs and merging.
    if (!recordingPath.isEmpty()) {
        // For example, "/data/A.SNR" becomes "/data/A.mp4", while "/data/A.dat" becomes
        // "/data/A.dat.mp4".
        if (recordingPath.endsWith(kRecordingSuffix, Qt::CaseInsensitive))
            return recordingPath.left(recordingPath.size() - kRecordingSuffix.size()) + kVideoSuffix;
        // Never the recording itself.
        return recordingPath + kVideoSuffix;
    }
    // With no folder set, the result is a bare relative name such as "W12.mp4".
    const QString name = CRecordingFiles::CleanNamePart(wellId) + kVideoSuffix;
    return videoFolder.isEmpty() ? name : QDir(videoFolder).filePath(name);
}

void GenerateVideoDlg::UpdateBtnEnabled(bool enabled)
{
    ui->OKBtn->setEnabled(enabled);
    ui->CANCELBtn->setEnabled(enabled);
    ui->VideoPathNameBtn->setEnabled(enabled);
}

void GenerateVideoDlg::reject()
{
    if (m_bBusy)
        return;
    QDialog::reject();
}

int GenerateVideoDlg::ExportFrameCount() const
{
    return g_SonarDoc.SonarFrameCount();
}

CSonarFrame *GenerateVideoDlg::ExportFrame(int i) const
{
    // The lock covers only the lookup of position i in the shared list.
    auto lock = g_SonarDoc.LockSonarVideo();
    return g_SonarDoc.m_SonarVideo.SonarFrame(i);
}

void GenerateVideoDlg::on_VideoPathNameBtn_clicked()
{
    const QString path = QFileDialog::getSaveFileName(this, tr("视频文件"),
                                                      g_SonarDoc.m_SysConfigParam.strVideoPath,
                                                      tr("Video Files (*.mp4 *.MP4)"));
    if (!path.isEmpty())
        ui->strVideoPathName->setText(path);
}

void GenerateVideoDlg::on_CANCELBtn_clicked()
{
    reject();
}

bool GenerateVideoDlg::IsRecordingPath(const QString &path) const
{
    return SameFile(path, g_SonarDoc.m_VideoParam.strSNRFilePath);
}

void GenerateVideoDlg::ShowProgress(int percent)
{
    ui->progressBar->setValue(percent);
    // The export runs inside this handler: the window paints, and the
    // operator's input reaches it, only here.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

QString GenerateVideoDlg::FailureText(const CVideoExporter &exporter, const QString &path)
{
    switch (exporter.FailedStep()) {
    case CVideoExporter::Step::Header:
        return tr("生成视频失败：无法创建视频文件\n%1").arg(path);
    case CVideoExporter::Step::Frame:
        // FailedFrame is a zero-based list position, so position 4 is shown to the operator as
        // frame 5.
        return tr("生成视频失败：第%1帧无法写入视频文件\n%2")
            .arg(exporter.FailedFrame() + 1)
            .arg(path);
    case CVideoExporter::Step::Trailer:
        return tr("生成视频失败：无法写完视频文件\n%1").arg(path);
    case CVideoExporter::Step::None:
        break;
    }
    // Step::None, or any value the switch does not name, gets the plain message.
    return tr("生成视频失败\n%1").arg(path);
}

void GenerateVideoDlg::on_OKBtn_clicked()
{
    // This can happen because ShowProgress processes input during Export, so a second click runs
    // this handler while the first is still inside it.
    if (m_bBusy) {
        myHelper::ShowTipView(tr("正在生成视频中..."), kTipMs);
        return;
    }
    const QString path = ui->strVideoPathName->text();
    if (path.isEmpty()) {
        myHelper::ShowTipView(tr("请选择有效的视频文件"), kTipMs);
        return;
    }
    if (IsRecordingPath(path)) {
        myHelper::ShowTipView(tr("视频文件不能覆盖声纳数据文件"), kTipMs);
        return;
    }
    // Any answer other than 1 keeps the existing file untouched.
    if (QFileInfo::exists(path) && myHelper::ShowMessageBoxQuesion(tr("视频文件已存在是否覆盖?")) != 1)
        return;
    const int nFrames = ExportFrameCount();
    if (nFrames <= 0) {
        myHelper::ShowTipView(tr("当前文件没有视频帧数据"), kTipMs);
        return;
    }

    UpdateBtnEnabled(false);
    // m_bBusy must be set before Export, because the processEvents calls inside it can deliver
    // Escape or a close.
    m_bBusy = true;
    CVideoExporter exporter([this](int i) { return ExportFrame(i); }, nFrames);
    const bool exported = exporter.Export(path, g_SonarDoc.m_VideoParam,
                                          [this](int percent) { ShowProgress(percent); });
    // The flag is cleared and the buttons are restored whether or not the export succeeded.
    UpdateBtnEnabled(true);
    m_bBusy = false;

    if (!exported) {
        myHelper::ShowMessageBoxInfo(FailureText(exporter, path));
        return;
    }
    if (myHelper::ShowMessageBoxQuesion(tr("视频生成完成是否打开?")) != 1)
        return;
    // Without a player the operator is told where the video is, to open it
    // by hand.
    if (!MediaPlayer::Play(path))
        myHelper::ShowMessageBoxInfo(tr("未找到视频播放程序，请手动打开：\n%1").arg(QDir::toNativeSeparators(path)));
}
