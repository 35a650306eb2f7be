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
    // Writes count 1024x768 RGB888 pictures one after the other into path.
    static bool WriteRawFile(const QString &path, int count,
                             const std::function<const QImage &(int)> &picture);
    // The tool's arguments up to and including its input, the raw file, at
    // two pictures per second.
    static QStringList InputArguments(const QString &rawFile);
    // Runs the tool to its end; true when it finished cleanly.
    static bool Run(const QStringList &arguments);

private:
    FfmpegToolRun() = delete;
};

#endif // FFMPEGTOOLRUN_H
