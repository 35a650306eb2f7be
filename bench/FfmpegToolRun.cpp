#include "FfmpegToolRun.h"

#include <QFile>
#include <QProcess>

bool FfmpegToolRun::WriteRawFile(const QString &path, int count,
                                 const std::function<const QImage &(int)> &picture)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (int i = 0; i < count; ++i) {
        const QImage &image = picture(i);
        if (image.format() != QImage::Format_RGB888 || image.bytesPerLine() != image.width() * 3)
            return false;
        if (file.write(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes())
            != image.sizeInBytes())
            return false;
    }
    return file.flush();
}

QStringList FfmpegToolRun::InputArguments(const QString &rawFile)
{
    return {"-v", "error", "-y", "-f", "rawvideo", "-pix_fmt", "rgb24", "-s", "1024x768",
            "-framerate", "2", "-i", rawFile};
}

bool FfmpegToolRun::Run(const QStringList &arguments)
{
    QProcess tool;
    tool.setStandardInputFile(QProcess::nullDevice());
    tool.start("ffmpeg", arguments);
    return tool.waitForStarted() && tool.waitForFinished(300000) && tool.exitStatus() == QProcess::NormalExit
           && tool.exitCode() == 0;
}
