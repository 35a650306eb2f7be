#ifndef FFMPEGTOOLRUN_H
#define FFMPEGTOOLRUN_H

#include <QImage>
#include <QStringList>

#include <functional>

// The ffmpeg command-line tool encoding pictures from a file of raw RGB24
// frames, as a user would hand them to it, for comparison with the
// program's own export. The file is written beforehand, outside what is
// measured; the tool's start-up and its reading of the file are inside.
class FfmpegToolRun
{
public:
    // Writes count 1024x768 pictures one after the other into path, as
    // RGB24 whatever their format.
    static bool WriteRawFile(const QString &path, int count,
                             const std::function<QImage(int)> &picture);
    // The tool's arguments up to and including its input, the raw file, at
    // two pictures per second.
    static QStringList InputArguments(const QString &rawFile);
    // The encoder's own settings, so that the tool does the export's work:
    // libx264 superfast/zerolatency, every frame a key frame, YUV420P by
    // fast bilinear scaling on one thread, AVI. The encoder leaves libx264
    // its own choice of threads, as the tool does unless told otherwise;
    // OneThread also holds the encoder to one thread.
    enum class Threads { AsTheExport, OneThread };
    static QStringList EncoderArguments(const QString &output, Threads threads = Threads::AsTheExport);
    // Runs the tool to its end; true when it finished cleanly.
    static bool Run(const QStringList &arguments);

private:
    FfmpegToolRun() = delete;
};

#endif // FFMPEGTOOLRUN_H
