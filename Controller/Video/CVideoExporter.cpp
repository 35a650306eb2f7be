#include "CVideoExporter.h"

#include "CSonarFrame.h"
#include "ParallelWork.h"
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

    // Two 32-bit pictures, each read by the encoder as it is: while a thread
    // of its own encodes one frame, the next is drawn into the other here,
    // where the frames live. A frame's progress is told once it is written.
    QImage pictures[2] = {QImage(kWidth, kHeight, QImage::Format_RGB32),
                          QImage(kWidth, kHeight, QImage::Format_RGB32)};
    int drawing = 0;
    std::future<bool> encoding;
    int encodingFrame = -1;
    const auto written = [&]() {
        if (!encoding.valid())
            return true;
        if (!encoding.get()) {
            m_nFailedFrame = encodingFrame;
            return false;
        }
        ++m_nWrittenFrames;
        progress((encodingFrame + 1) * kFramesPercent / m_nFrames);
        return true;
    };
    for (int i = 0; i < m_nFrames; ++i) {
        CSonarFrame *frame = m_FrameAt(i);
        if (!frame)
            continue;
        QImage *picture = &pictures[drawing];
        frame->toImage(*picture, settings);
        if (!written())
            return Fail(Step::Frame, path, before);
        encoding = Encode(encoder, *picture);
        encodingFrame = i;
        drawing = 1 - drawing;
    }
    if (!written())
        return Fail(Step::Frame, path, before);

    if (!encoder.SaveVideoTrail())
        return Fail(Step::Trailer, path, before);
    progress(kDonePercent);
    return true;
}

std::future<bool> CVideoExporter::Encode(QFFmpegUtil &encoder, QImage &picture)
{
    return ParallelWork::Started([&encoder, &picture] { return encoder.SaveVideoFrame(picture); });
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
