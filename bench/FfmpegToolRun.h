#ifndef FFMPEGTOOLRUN_H
#define FFMPEGTOOLRUN_H

#include <QImage>
#include <QStringList>

#include <functional>

// The ffmpeg command-line tool encoding pictures that it reads as raw RGB24
// through a pipe, for comparison with the program's own export.
class FfmpegToolRun
{
public:
    // The tool's arguments up to and including its input ("-i -"), for
    // 1024x768 pictures at two per second.
    static QStringList InputArguments();
    // Runs the tool with the arguments and feeds it count pictures; true
    // when it finished cleanly.
    static bool Encode(const QStringList &arguments, int count,
                       const std::function<const QImage &(int)> &picture);

private:
    FfmpegToolRun() = delete;
};

#endif // FFMPEGTOOLRUN_H
