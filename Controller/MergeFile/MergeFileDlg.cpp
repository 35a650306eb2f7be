#include "MergeFileDlg.h"

#include "ui_MergeFileDlg.h"

#include "CSonarFrame.h"
#include "CSonarModelDoc.h"
#include "SonarVideoLoader.h"
#include "myHelper.h"

#include <QDebug>
#include <QEventLoop>
#include <QFileDialog>
#include <QThread>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

const long kTipMs = 800;

enum VideoState { kPlaying = 1, kPaused = 2, kSampling = 3 };

} // namespace

MergeFileDlg::MergeFileDlg(QWidget *parent)
    : QDialog(parent)
    , m_pForm(new Ui::MergeFileDlg)
    , m_bMerged(false)
    , m_bBusy(false)
{
    m_pForm->setupUi(this);
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowMinimizeButtonHint);
    m_pForm->progressBar->setValue(0);
}

MergeFileDlg::~MergeFileDlg()
{
    m_MergeVideo.Release();
    delete m_pForm;
}

void MergeFileDlg::on_SelMergeFilePathNameBtn_clicked()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("打开要合并的文件"),
                                                      g_SonarDoc.m_VideoParam.strVideoPath,
                                                      tr("ZEK Velmar(*.snr *.SNR)"));
    if (!path.isEmpty())
        ChooseMergeFile(path);
}

void MergeFileDlg::ChooseMergeFile(QString path)
{
    m_pForm->MergeInfo->setText(tr("正在加载待合并的文件，请稍等..."));
    if (LoadSNRFile(path)) {
        m_strMergeFilePath = path;
        m_pForm->strMergeFilePathName->setText(path);
    } else {
        // An earlier file's name must not stay beside frames read from
        // this one: merging would then take frames the operator did not
        // choose.
        m_strMergeFilePath.clear();
        m_pForm->strMergeFilePathName->clear();
    }
    UpdateInfo();
}

bool MergeFileDlg::LoadSNRFile(QString path)
{
    QString error;
    bool loaded = false;
    RunAside([&] { loaded = ReadMergeFile(path, error); });
    if (!loaded) {
        qDebug() << "LoadSNRFile:" << error;
        myHelper::ShowMessageBoxQuesion(error);
        return false;
    }
    // As when a recording is opened: frames left out, or merged without
    // their beams, are named, so that no frame goes missing from the merged
    // recording unnoticed.
    const QString notice = m_MergeFile.GetDamagedFramesNotice();
    if (!notice.isEmpty())
        myHelper::ShowMessageBoxInfo(notice);
    return true;
}

// Worker thread. A file whose project or pipeline row cannot be read still
// shows its frames but is not merged; a file whose frames cannot be read
// leaves an empty list.
bool MergeFileDlg::ReadMergeFile(const QString &path, QString &error)
{
    if (!m_MergeFile.OpenFile(path)) {
        m_MergeVideo.Release();
        error = m_MergeFile.GetLastErrorInfo();
        return false;
    }
    const auto read = [&](bool (CFileSNR::*step)(), const char *failure) {
        const QString before = m_MergeFile.GetLastErrorInfo();
        if ((m_MergeFile.*step)())
            return true;
        // A table without rows leaves the file's error text as it was.
        const QString after = m_MergeFile.GetLastErrorInfo();
        error = after != before ? after : QString::fromLatin1(failure);
        return false;
    };
    bool ok = read(&CFileSNR::LoadProjectParam, "LoadProjectParam failed!")
        && read(&CFileSNR::LoadPipelineParam, "LoadPipelineParam failed!");
    if (!m_MergeFile.LoadSonarVideoData(&m_MergeVideo)) {
        m_MergeVideo.Release();
        error = m_MergeFile.GetLastErrorInfo();
        ok = false;
    }
    // Merged frames take over the distances their rows hold. Spreading
    // one distance along the pipe is for a recording shown alone; the
    // merged recording follows its own rule when it is opened again.
    for (int i = 0; i < m_MergeVideo.SonarFrameCount(); ++i)
        m_MergeVideo.SonarFrame(i)->KeepStoredDistance();
    m_MergeFile.CloseFile();
    return ok;
}

void MergeFileDlg::UpdateInfo()
{
    const int count = m_MergeVideo.SonarFrameCount();
    m_pForm->MergeInfo->setText(tr("待合并文件总帧数%1").arg(count));
    m_pForm->listWidget->clear();
    for (int i = 0; i < count; ++i) {
        const double metres = m_MergeVideo.SonarFrame(i)->fDistance;
        m_pForm->listWidget->addItem(tr("Frame:%1 距离:%2").arg(i + 1).arg(metres, 0, 'g', 6));
    }
}

void MergeFileDlg::UpdateBtnEnabled(bool on)
{
    m_pForm->OKBtn->setEnabled(on && !m_bMerged);
    m_pForm->CANCELBtn->setEnabled(on);
    m_pForm->SelMergeFilePathNameBtn->setEnabled(on);
}

// Only a recording open for playback can take frames: while acquiring, the
// link thread appends the live recording's rows to the document's file.
QString MergeFileDlg::RefusalToMerge()
{
    const SonarVideoParam &state = g_SonarDoc.m_VideoParam;
    if (state.nCurVideoState == kSampling || state.nCurSampleState != 0)
        return tr("正在采集，不能合并文件，请先停止采集");
    if ((state.nCurVideoState != kPlaying && state.nCurVideoState != kPaused)
        || state.strSNRFilePath.isEmpty())
        return tr("请先打开要合并到的数据文件");
    return QString();
}

void MergeFileDlg::on_OKBtn_clicked()
{
    const QString refusal = RefusalToMerge();
    if (!refusal.isEmpty()) {
        myHelper::ShowMessageBoxInfo(refusal);
        return;
    }
    if (m_strMergeFilePath.isEmpty()) {
        myHelper::ShowTipView(tr("请先选择一个要合并的文件"), kTipMs);
        return;
    }
    const int count = m_MergeVideo.SonarFrameCount();
    m_pForm->progressBar->setValue(0);
    if (count < 1) {
        myHelper::ShowTipView(tr("请先选择一个不为空的文件来合并"), kTipMs);
        return;
    }

    UpdateBtnEnabled(false);
    const int firstFrameNo = g_SonarDoc.SonarFrameCount() + 1;
    QString error;
    bool written = false;
    RunAside([&] { written = WriteToOpenRecording(firstFrameNo, error); });
    if (!written) {
        m_pForm->progressBar->setValue(0);
        UpdateBtnEnabled(true);
        myHelper::ShowMessageBoxQuesion(error);
        return;
    }
    // Only now, with every row committed, do the frames join the list.
    AppendToDocument();
    m_pForm->progressBar->setValue(100);
    myHelper::ShowTipView(tr("合并完成"), kTipMs);
    m_bMerged = true;
    UpdateBtnEnabled(true);
}

// Worker thread: all rows in one transaction on the open recording.
bool MergeFileDlg::WriteToOpenRecording(int firstFrameNo, QString &error)
{
    CFileSNR &file = g_SonarDoc.m_FileSNR;
    if (!file.OpenFile(g_SonarDoc.m_VideoParam.strSNRFilePath)) {
        error = file.GetLastErrorInfo();
        return false;
    }
    // The frames are numbered on from the list's end, and past the file's
    // last row: a recording with a gap in its rows or a damaged row left
    // out at loading holds fewer frames than its highest number. Frame
    // numbers are SQLite's 64-bit row keys; past the largest there is none.
    const int count = m_MergeVideo.SonarFrameCount();
    const qint64 last = file.LastFrameNo();
    if (last > std::numeric_limits<qint64>::max() - count) {
        error = tr("合并失败，数据文件没有改变：") + QLatin1Char('\n') + tr("记录文件的帧号已用尽: %1").arg(last);
        file.CloseFile();
        return false;
    }
    const qint64 first = std::max<qint64>(firstFrameNo, last + 1);
    NumberMergedFrames(first);
    QProgressBar *bar = m_pForm->progressBar;
    const bool written = file.InsertSonarFrames(first, &m_MergeVideo, [bar, count](int done) {
        const int percent = int(done * 100.0 / count);
        QMetaObject::invokeMethod(bar, "setValue", Qt::QueuedConnection, Q_ARG(int, percent));
    });
    if (!written)
        error = tr("合并失败，数据文件没有改变：") + QLatin1Char('\n') + file.GetLastErrorInfo();
    file.CloseFile();
    return written;
}

// Worker thread; the window reads nothing of the frames to merge meanwhile.
void MergeFileDlg::NumberMergedFrames(qint64 firstFrameNo)
{
    for (int i = 0; i < m_MergeVideo.SonarFrameCount(); ++i) {
        CSonarFrame *frame = m_MergeVideo.SonarFrame(i);
        frame->nFrameIndex = firstFrameNo + i;
        // Edits of a merged frame go to the row it is given here.
        frame->bRowKnown = true;
        qDebug() << "Merge insert:" << i + 1 << " Frame:" << firstFrameNo + i;
    }
}

void MergeFileDlg::AppendToDocument()
{
    AppendFrames();
    g_SonarDoc.RecordingFiles().FramesMerged();
}

void MergeFileDlg::AppendFrames()
{
    auto lock = g_SonarDoc.LockSonarVideo();
    CSonarVideo &frames = g_SonarDoc.m_SonarVideo;
    for (int i = 0; i < m_MergeVideo.SonarFrameCount(); ++i)
        frames.InsertFrame(m_MergeVideo.SonarFrame(i), true);
    // The recording shows as it will open from now on: with the merged
    // frames it may hold one distance throughout, or no longer.
    QVector<CSonarFrame *> all;
    all.reserve(frames.SonarFrameCount());
    for (int i = 0; i < frames.SonarFrameCount(); ++i)
        all << frames.SonarFrame(i);
    SonarVideoLoader::SpreadSameDistance(all);
    frames.RecalcDistanceRange();
    g_SonarDoc.m_VideoParam.nFrameCount = frames.SonarFrameCount();
}

// Runs work on a thread of its own and returns when it is done; meanwhile
// this thread keeps painting the window and keyboard and mouse wait.
void MergeFileDlg::RunAside(const std::function<void()> &work)
{
    m_bBusy = true;
    std::unique_ptr<QThread> worker(QThread::create(work));
    QEventLoop loop;
    connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker->wait();
    m_bBusy = false;
}

void MergeFileDlg::on_CANCELBtn_clicked()
{
    m_MergeVideo.Release();
    reject();
}

void MergeFileDlg::reject()
{
    if (!m_bBusy)
        QDialog::reject();
}
