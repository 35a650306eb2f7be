#ifndef CVIDEOEXPORTER_H
#define CVIDEOEXPORTER_H

#include <QString>

#include <functional>
#include <future>

class CSonarFrame;
class QFFmpegUtil;
class QImage;
class SonarVideoParam;

// Draws the frames of a recording one by one as 1024x768 pictures and
// encodes them into one video file, each frame encoded while the next is
// drawn. Positions that hold no frame are skipped. A failed export names its
// step and leaves no broken file behind: a file it created, or an existing
// one it truncated, is removed.
class CVideoExporter
{
public:
    enum class Step { None, Header, Frame, Trailer };

    // Frame at list position i, or null when the position holds none. The
    // frame must stay valid until the next call.
    using FrameAt = std::function<CSonarFrame *(int i)>;
    // Percent done: 0, 5 once the file is open, (i+1)*90/n after each
    // frame written, 100 once the file is complete.
    using Progress = std::function<void(int percent)>;

    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

    CVideoExporter(FrameAt frameAt, int nFrames);

    // settings: the display settings every frame is drawn with (toImage
    // copies them into the frame).
    bool Export(const QString &path, SonarVideoParam &settings, const Progress &progress);

    Step FailedStep() const { return m_FailedStep; }
    // List position of the frame that could not be written.
    int FailedFrame() const { return m_nFailedFrame; }
    int WrittenFrames() const { return m_nWrittenFrames; }

private:
    // What a path held before the export, to tell afterwards whether the
    // export replaced it.
    struct FileStamp
    {
        bool exists = false;
        qint64 size = 0;
        qint64 modifiedMs = 0;
        static FileStamp Of(const QString &path);
        bool operator==(const FileStamp &other) const;
    };

    // The picture encoded and written on a thread of its own; the picture
    // must stay as it is until the result is taken.
    static std::future<bool> Encode(QFFmpegUtil &encoder, QImage &picture);
    bool Fail(Step step, const QString &path, const FileStamp &before);

    FrameAt m_FrameAt;
    int m_nFrames;
    Step m_FailedStep = Step::None;
    int m_nFailedFrame = -1;
    int m_nWrittenFrames = 0;
};

#endif // CVIDEOEXPORTER_H
