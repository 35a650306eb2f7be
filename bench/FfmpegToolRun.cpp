#include "FfmpegToolRun.h"

#include <QProcess>

QStringList FfmpegToolRun::InputArguments()
{
    return {"-v", "error", "-y", "-f", "rawvideo", "-pix_fmt", "rgb24", "-s", "1024x768",
            "-framerate", "2", "-i", "-"};
}

bool FfmpegToolRun::Encode(const QStringList &arguments, int count,
                           const std::function<const QImage &(int)> &picture)
{
    QProcess tool;
    tool.start("ffmpeg", arguments);
    bool ok = tool.waitForStarted();
    for (int i = 0; i < count && ok; ++i) {
        const QImage &image = picture(i);
        tool.write(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes());
        while (ok && tool.bytesToWrite() > 0)
            ok = tool.waitForBytesWritten(30000);
    }
    tool.closeWriteChannel();
    return tool.waitForFinished(300000) && ok && tool.exitCode() == 0;
}
