/*
 * Prepares and runs the ffmpeg tool. WriteRawFile lays the frames down beforehand. InputArguments
 * and then EncoderArguments are joined, in that order, into one argument list, and Run starts the
 * tool on it and waits for it to end.
 */
#include "FfmpegToolRun.h"

#include <QFile>
#include <QProcess>

bool FfmpegToolRun::WriteRawFile(const QString &path, int count, const std::function<QImage(int)> &picture)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (int i = 0; i < count; ++i) {
        // RGB888 gives 3 bytes a pixel, which matches the rgb24 format that InputArguments
        // declares.
        const QImage image = picture(i).convertToFormat(QImage::Format_RGB888);
        for (int y = 0; y < image.height(); ++y) {
            // A scan line can be longer than width * 3 bytes, so only that much of each row is
            // written. For example, 1024 pixels give 3072 bytes.
            const qint64 bytes = qint64(image.width()) * 3;
            if (file.write(reinterpret_cast<const char *>(image.constScanLine(y)), bytes) != bytes)
                return false;
        }
    }
    return file.flush();
}

QStringList FfmpegToolRun::InputArguments(const QString &rawFile)
{
    return {"-v", "error", "-y", "-f", "rawvideo", "-pix_fmt", "rgb24", "-s", "1024x768",
            "-framerate", "2", "-i", rawFile};
}

QStringList FfmpegToolRun::EncoderArguments(const QString &output, Threads threads)
{
    // The tool's scaler runs in its filter threads: one, as the export's.
    QStringList arguments{"-filter_threads", "1", "-c:v", "libx264", "-preset", "superfast", "-tune", "zerolatency",
                          "-force_key_frames", "expr:1", "-sws_flags", "fast_bilinear", "-pix_fmt", "yuv420p"};
    if (threads == Threads::OneThread)
        arguments << "-threads" << "1";
    return arguments << "-f" << "avi" << output;
}

bool FfmpegToolRun::Run(const QStringList &arguments)
{
    QProcess tool;
    // The tool gets an empty standard input and reads nothing from the benchmark's own.
    tool.setStandardInputFile(QProcess::nullDevice());
    tool.start("ffmpeg", arguments);
    // Waits with no time limit. A tool that won't start, crashes or exits non-zero gives false.
    return tool.waitForStarted() && tool.waitForFinished(-1) && tool.exitStatus() == QProcess::NormalExit
           && tool.exitCode() == 0;
}
