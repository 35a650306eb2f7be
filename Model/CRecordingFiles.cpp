#include "CRecordingFiles.h"

#include "CFileSNR.h"
#include "CSonarFrame.h"
#include "CSonarVideo.h"
#include "DamagedRecordsNotice.h"
#include "SonarControlParam.h"
#include "SonarPipelineParam.h"
#include "SonarProjectParam.h"
#include "SonarSysConfigParam.h"
#include "SonarVideoParam.h"
#include "myHelper.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <new>

namespace {
const QString kVideoSuffix = QStringLiteral(".mp4");
const QString kRecordingSuffix = QStringLiteral(".snr");
// Recordings started within one second share their time stamp; the second
// and later ones get "_2", "_3", ... before the suffix.
const int kMaxNameAttempts = 10000;

// File systems take names of at most 255 bytes, and SQLite keeps its
// journal beside the recording under the recording's name + "-journal":
// that name must fit too, with room for "_10000" before the suffix.
const int kMaxFileNameBytes = 255;
const int kJournalSuffixBytes = 8;         // "-journal"
const int kFreeNameSuffixBytes = 6;        // "_10000"
const int kMaxRecordingStemBytes
    = kMaxFileNameBytes - kJournalSuffixBytes - kFreeNameSuffixBytes - 4;  // ".snr"

// SQLite opens no database whose full path, with "-journal" added, is
// longer than its 512-byte path buffer, whatever the file system allows.
const int kMaxDatabasePathBytes = 512 - kJournalSuffixBytes;

int NameBytes(const QString &name)
{
    return QFile::encodeName(name).size();
}

// The path as SQLite measures it: absolute, with links resolved (what is
// not there yet counts as written).
int DatabasePathBytes(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return NameBytes(canonical.isEmpty() ? info.absoluteFilePath() : canonical);
}

// The longest recording name (without ".snr") that SQLite still opens in
// the folder, with room for the "_10000" of a name already taken.
int MaxRecordingStemBytesIn(const QString &folder)
{
    const QDir dir(folder);
    const QString canonical = dir.canonicalPath();
    const int folderBytes = NameBytes(canonical.isEmpty() ? dir.absolutePath() : canonical) + 1;  // "/"
    const int room = kMaxDatabasePathBytes - folderBytes - kFreeNameSuffixBytes - 4;  // ".snr"
    return std::min(kMaxRecordingStemBytes, room);
}

// The text without its last character (a surrogate pair counts as one).
void DropLastCharacter(QString &text)
{
    const int n = text.size();
    text.chop(n >= 2 && text.at(n - 1).isLowSurrogate() && text.at(n - 2).isHighSurrogate() ? 2 : 1);
}

// Whole characters are cut from the end until the name fits.
QString CutToBytes(QString name, int maxBytes)
{
    while (!name.isEmpty() && NameBytes(name) > maxBytes)
        DropLastCharacter(name);
    return name;
}

// Site and well ids are typed by the operator and may be long; the time
// stamp, which tells recordings apart, is kept whole, and whichever of the
// two typed parts is longer is cut first.
void FitRecordingName(const QString &stamp, QString &site, QString &wellId, int maxStemBytes)
{
    const int budget = maxStemBytes - NameBytes(stamp) - 2;  // two "-"
    int siteBytes = NameBytes(site);
    int wellBytes = NameBytes(wellId);
    while (siteBytes + wellBytes > budget && (!site.isEmpty() || !wellId.isEmpty())) {
        QString &longer = siteBytes >= wellBytes ? site : wellId;
        DropLastCharacter(longer);
        siteBytes = NameBytes(site);
        wellBytes = NameBytes(wellId);
    }
}

// No folder set means the current folder, never the file system's root;
// a folder typed with a trailing "/" gives no doubled separator.
QString InFolder(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    return QDir(folder).filePath(name);
}

// Message boxes belong to the GUI thread; elsewhere the failure is handed
// to the caller.
bool OnGuiThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && app->inherits("QApplication") && QThread::currentThread() == app->thread();
}
// The row a frame of the list is written back to. A loaded frame knows
// the row it came from, whatever its number (0 and negative keys are rows
// too): a recording whose rows have a gap (an insert that failed while
// recording), a damaged row left out at loading or rows renumbered by
// another program no longer number their rows by list position. Frames
// that never came from a row (the live list) are numbered by position, as
// they were inserted.
qint64 RowOf(const CSonarFrame *frame, int index)
{
    return frame && frame->bRowKnown ? frame->nFrameIndex : index + 1;
}

} // namespace

CRecordingFiles::CRecordingFiles(const Parts &parts) : m_parts(parts)
{
}

QString CRecordingFiles::CleanNamePart(const QString &name)
{
    if (name == QLatin1String("."))
        return QStringLiteral("_");
    if (name == QLatin1String(".."))
        return QStringLiteral("__");
    QString clean = name;
    for (QChar &c : clean) {
        const ushort u = c.unicode();
        if (u == '/' || u == '\\' || u == ':' || u < 0x20 || u == 0x7f)
            c = QLatin1Char('_');
    }
    return clean;
}

QString CRecordingFiles::SnrPathFor(const QString &videoPathName)
{
    if (!videoPathName.endsWith(kVideoSuffix))
        return videoPathName;
    return videoPathName.left(videoPathName.size() - kVideoSuffix.size()) + kRecordingSuffix;
}

bool CRecordingFiles::CreateWorkSpace()
{
    const QDateTime now = QDateTime::currentDateTime();
    m_parts.project.strTestDate = now.toString(QStringLiteral("yyyy-MM-dd"));
    m_parts.project.strTestTime = now.toString(QStringLiteral("hh:mm:ss"));
    const QString project = CutToBytes(CleanNamePart(m_parts.project.strProjectName), kMaxFileNameBytes);
    m_parts.workSpace = InFolder(m_parts.system.strVideoPath, project) + QLatin1Char('/');
    QDir folder(m_parts.workSpace);
    if (folder.exists())
        return true;
    return folder.mkpath(QStringLiteral("."));
}

QString CRecordingFiles::SetVideoPathName()
{
    // A new recording has covered no length yet: what the previous one left
    // in the record must neither be stored with this one nor shown for it.
    m_parts.pipeline.fTestLen = 0.0f;
    CreateWorkSpace();
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString site = CleanNamePart(m_parts.project.strTestSite);
    QString wellId = CleanNamePart(m_parts.pipeline.GetStrWellID());
    FitRecordingName(stamp, site, wellId, MaxRecordingStemBytesIn(m_parts.workSpace));
    const QString stem = m_parts.workSpace + stamp + QLatin1Char('-') + site + QLatin1Char('-') + wellId;
    m_parts.videoPathName = FreeVideoPathName(stem);
    qDebug() << "StartSonarVideoPath:" << m_parts.videoPathName;
    return m_parts.videoPathName;
}

QString CRecordingFiles::FreeVideoPathName(const QString &stem) const
{
    QString name = stem + kVideoSuffix;
    for (int n = 2; n <= kMaxNameAttempts && QFileInfo::exists(SnrPathFor(name)); ++n)
        name = stem + QStringLiteral("_%1").arg(n) + kVideoSuffix;
    return name;
}

QString CRecordingFiles::WorkSpacePath() const
{
    return m_parts.workSpace;
}

QString CRecordingFiles::GetVideoPathName() const
{
    return m_parts.videoPathName;
}

QString CRecordingFiles::GetCatchPicPathName() const
{
    const QString name = CleanNamePart(m_parts.pipeline.GetStrWellID())
                         + QStringLiteral("-Frame%1.png").arg(m_parts.display.nCurFrameIndex + 1);
    switch (m_parts.display.nCurVideoState) {
    case 3:
        return m_parts.workSpace + name;
    case 1:
    case 2:
        return InFolder(m_parts.display.strVideoPath, name);
    default:
        return InFolder(m_parts.system.strCatchPicPath, name);
    }
}

QString CRecordingFiles::GetUploadUUID() const
{
    return m_parts.project.strProjectName + QLatin1Char('-') + m_parts.pipeline.GetStrWellID();
}

bool CRecordingFiles::IsDEBUG() const
{
    return m_parts.system.bDEBUG;
}

// Makes the recording file empty and new, so that a second recording never
// reopens an earlier one: when the name is taken, the recording moves to
// the next free name. False when the file cannot be made; opening it then
// reports why.
bool CRecordingFiles::ClaimNewFile(QString &path)
{
    for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return true;
        if (!QFileInfo(path).isFile())
            return false;
        QString stem = m_parts.videoPathName;
        if (stem.endsWith(kVideoSuffix))
            stem.chop(kVideoSuffix.size());
        m_parts.videoPathName = FreeVideoPathName(stem);
        path = SnrPathFor(m_parts.videoPathName);
    }
    return false;
}

bool CRecordingFiles::CreateSNRFile()
{
    CFileSNR &file = m_parts.file;
    QString path = SnrPathFor(GetVideoPathName());
    const bool claimed = ClaimNewFile(path);
    if (!claimed && QFileInfo(path).isFile()) {
        myHelper::ShowMessageBoxQuesion(
            QCoreApplication::translate("CSonarModelDoc", "记录文件已存在: %1").arg(path));
        return false;
    }
    // A folder so deep that not even the time stamp fits: SQLite would
    // only say it cannot open the file.
    const int pathBytes = DatabasePathBytes(path);
    if (pathBytes > kMaxDatabasePathBytes) {
        if (claimed)
            QFile::remove(path);
        myHelper::ShowMessageBoxQuesion(
            QCoreApplication::translate("CSonarModelDoc", "记录文件路径太长(%1字节，最多%2字节)，无法录制:\n%3")
                .arg(pathBytes)
                .arg(kMaxDatabasePathBytes)
                .arg(path));
        return false;
    }
    if (!file.CreateNewFile(path)) {
        if (claimed)
            QFile::remove(path);
        myHelper::ShowMessageBoxQuesion(file.GetLastErrorInfo());
        return false;
    }
    // The new recording's rows are written whole: nothing of a recording
    // loaded before is kept as stored in them.
    m_parts.project.rowState = ProjectRowState();
    m_parts.pipeline.rowState = PipelineRowState();
    file.m_ProjectParam = m_parts.project;
    file.m_PipelineParam = m_parts.pipeline;
    // A recording without its tables or rows could never be opened again:
    // it is not started, and nothing of it is left behind.
    if (!file.CreateTable() || !file.UpdateProjectParam() || !file.UpdatePipelineParam()) {
        const QString error = file.GetLastErrorInfo();
        file.CloseFile();
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-journal"));
        myHelper::ShowMessageBoxQuesion(error);
        return false;
    }
    // The distance along the pipe restarts from the start distance.
    m_parts.control.fZeroDistance = m_parts.control.fCableDistance;
    return true;
}

// A loaded recording is closed between edits: each write-back opens it,
// writes and closes it again whatever happened.
bool CRecordingFiles::WriteBack(const char *debugLine, const std::function<bool(CFileSNR &)> &write)
{
    CFileSNR &file = m_parts.file;
    bool written = false;
    if (file.OpenFile(m_parts.display.strSNRFilePath) && file.WaitForWriteAccess()) {
        if (debugLine)
            qDebug() << debugLine << m_parts.display.strSNRFilePath;
        written = write(file);
    }
    file.CloseFile();
    return written;
}

bool CRecordingFiles::UpdateParamToSNRFile()
{
    return WriteBack(nullptr, [this](CFileSNR &file) {
        file.m_ProjectParam = m_parts.project;
        file.m_PipelineParam = m_parts.pipeline;
        const bool project = file.UpdateProjectParam();
        const bool pipeline = file.UpdatePipelineParam();
        // What the rows hold now decides what the next save keeps.
        m_parts.project.rowState = file.m_ProjectParam.rowState;
        m_parts.pipeline.rowState = file.m_PipelineParam.rowState;
        return project && pipeline;
    });
}

bool CRecordingFiles::UpdateCurFrameToSNRFile()
{
    return WriteBack("update frame to SNR file:", [this](CFileSNR &file) {
        const int index = m_parts.display.nCurFrameIndex;
        CSonarFrame *frame = m_parts.frames.SonarFrame(index);
        return file.UpdateSonarFrame(RowOf(frame, index), frame);
    });
}

bool CRecordingFiles::UpdateAllFrameToSNRFile()
{
    return WriteBack("update frame to SNR file:", [this](CFileSNR &file) {
        const int count = m_parts.frames.SonarFrameCount();
        bool written = count > 0;
        for (int i = 0; i < count; ++i) {
            CSonarFrame *frame = m_parts.frames.SonarFrame(i);
            written = file.UpdateSonarFrame(RowOf(frame, i), frame) && written;
        }
        return written;
    });
}

QString CRecordingFiles::LastLoadError() const
{
    return m_strLoadError;
}

bool CRecordingFiles::FailLoad(const QString &error)
{
    m_parts.file.CloseFile();
    m_strLoadError = error;
    qDebug() << "LoadSNRFile:" << error;
    if (OnGuiThread())
        myHelper::ShowMessageBoxQuesion(error);
    return false;
}

bool CRecordingFiles::LoadSNRFile(QString path)
{
    m_strLoadError.clear();
    m_strLoadNotice.clear();
    // Whatever else runs out of memory (the frames' own load says so
    // itself), the open recording stays and the program goes on.
    try {
        return LoadWholeFile(path);
    } catch (const std::bad_alloc &) {
        return FailLoad(CFileSNR::TooLargeForMemory());
    }
}

bool CRecordingFiles::LoadWholeFile(const QString &path)
{
    CFileSNR &file = m_parts.file;
    if (!file.OpenFile(path))
        return FailLoad(file.GetLastErrorInfo());

    // A missing row leaves the file's error text empty (opening cleared
    // it); the step's own failure text then names what is missing.
    if (!file.LoadProjectParam())
        return FailLoad(LoadFailure(QStringLiteral("LoadProjectParam failed! : ProjectParam has no row")));
    if (!file.LoadPipelineParam())
        return FailLoad(LoadFailure(QStringLiteral("LoadPipelineParam failed! : PipelineParam has no row")));
    CSonarVideo loaded;
    if (!file.LoadSonarVideoData(&loaded))
        return FailLoad(file.GetLastErrorInfo());
    const QString framesNotice = file.GetDamagedFramesNotice();
    file.CloseFile();
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const QString name = slash < 0 ? path : path.mid(slash + 1);
    const QString folder = path.left(path.size() - name.size());

    m_parts.project = file.m_ProjectParam;
    m_parts.pipeline = file.m_PipelineParam;
    m_parts.display.nPipeDiameter = m_parts.pipeline.MeasuringDiameter();
    // The frames of the recording that was open go with `loaded`.
    {
        std::unique_lock<std::mutex> lock;
        if (m_parts.lockFrames)
            lock = m_parts.lockFrames();
        m_parts.frames.Swap(loaded);
    }
    // Nothing from the swap on takes memory until the records agree.
    m_parts.display.nFrameCount = m_parts.frames.SonarFrameCount();
    if (m_parts.pipeline.fTestLen <= 0.0001f)
        m_parts.pipeline.TakeTestLenFromFrames(m_parts.frames.GetTestDistance());
    m_parts.pipeline.ShownAsLoaded();
    const QString notice
        = DamagedRecordsNotice::Joined(DamagedRecordsNotice::Text(m_parts.project, m_parts.pipeline), framesNotice);
    m_parts.display.strSNRFileName = name;
    m_parts.display.strSNRFilePath = path;
    m_parts.display.strVideoPath = folder;
    qDebug() << "total frame:" << m_parts.display.nFrameCount;
    if (!notice.isEmpty())
        NoticeLoad(notice);
    return true;
}

QString CRecordingFiles::LoadFailure(const QString &noRow) const
{
    const QString error = m_parts.file.GetLastErrorInfo();
    return error.isEmpty() ? noRow : error;
}

QString CRecordingFiles::LastLoadNotice() const
{
    return m_strLoadNotice;
}

// The recording loaded without some frames: the operator is told which.
void CRecordingFiles::NoticeLoad(const QString &notice)
{
    m_strLoadNotice = notice;
    qDebug() << "LoadSNRFile:" << notice;
    if (OnGuiThread())
        myHelper::ShowMessageBoxInfo(notice);
}

void CRecordingFiles::MeasureWithRecordBore()
{
    const int bore = m_parts.pipeline.MeasuringDiameter();
    m_parts.display.nPipeDiameter = bore;
    std::unique_lock<std::mutex> lock;
    if (m_parts.lockFrames)
        lock = m_parts.lockFrames();
    for (int i = 0; i < m_parts.frames.SonarFrameCount(); ++i) {
        CSonarFrame *frame = m_parts.frames.SonarFrame(i);
        if (!frame || frame->nPipeDiameter == bore)
            continue;
        // As loading measures it.
        frame->nPipeDiameter = bore;
        frame->CalcWallMud(true, true);
    }
}

void CRecordingFiles::FramesMerged()
{
    MeasureWithRecordBore();
    float length = 0.0f;
    {
        std::unique_lock<std::mutex> lock;
        if (m_parts.lockFrames)
            lock = m_parts.lockFrames();
        length = m_parts.frames.GetTestDistance();
    }
    m_parts.pipeline.FollowFramesTestLen(length);
}
