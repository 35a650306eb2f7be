#include "CVideoExporter.h"

#include "CSonarFrame.h"
#include "QFFmpegUtil.h"
#include "SonarVideoParam.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <utility>

namespace {
const int kOpenedPercent = 5;
const int kFramesPercent = 90;
const int kDonePercent = 100;
}

CVideoExporter::CVideoExporter(FrameAt frameAt, int nFrames)
    : m_FrameAt(std::move(frameAt)), m_nFrames(nFrames)
{
}

CVideoExporter::FileStamp CVideoExporter::FileStamp::Of(const QString &path)
{
    FileStamp stamp;
    const QFileInfo info(path);
    stamp.exists = info.exists();
    if (stamp.exists) {
        stamp.size = info.size();
        stamp.modifiedMs = info.lastModified().toMSecsSinceEpoch();
    }
    return stamp;
}

bool CVideoExporter::FileStamp::operator==(const FileStamp &other) const
{
    return exists == other.exists && size == other.size && modifiedMs == other.modifiedMs;
}

bool CVideoExporter::Export(const QString &path, SonarVideoParam &settings,
                            const Progress &progress)
{
    m_FailedStep = Step::None;
    m_nFailedFrame = -1;
    m_nWrittenFrames = 0;
    const FileStamp before = FileStamp::Of(path);

    progress(0);
    QFFmpegUtil encoder;
    if (!encoder.SaveVideoHeader(path))
        return Fail(Step::Header, path, before);
    progress(kOpenedPercent);

    // One 32-bit picture for every frame: drawn on several threads, and read
    // by the encoder as it is.
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (int i = 0; i < m_nFrames; ++i) {
        CSonarFrame *frame = m_FrameAt(i);
        if (!frame)
            continue;
        frame->toImage(image, settings);
        if (!encoder.SaveVideoFrame(image)) {
            m_nFailedFrame = i;
            return Fail(Step::Frame, path, before);
        }
        ++m_nWrittenFrames;
        progress((i + 1) * kFramesPercent / m_nFrames);
    }

    if (!encoder.SaveVideoTrail())
        return Fail(Step::Trailer, path, before);
    progress(kDonePercent);
    return true;
}

bool CVideoExporter::Fail(Step step, const QString &path, const FileStamp &before)
{
    m_FailedStep = step;
    // Past the header the encoder has opened the file for writing, which
    // truncates it; a failing header may or may not have got that far.
    const bool opened = step != Step::Header || !(FileStamp::Of(path) == before);
    // Only a plain file is ours to remove: a path may name a device.
    const QFileInfo info(path);
    if (opened && info.isFile() && !info.isSymLink()) {
        if (!QFile::remove(path))
            qDebug() << "could not remove the unfinished video" << path;
    }
    qDebug() << "video export failed at step" << int(step) << "frame" << m_nFailedFrame << path;
    return false;
}
