#ifndef FFMPEGTOOLS_H
#define FFMPEGTOOLS_H

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// Debian's ffprobe and ffmpeg, run to look into written videos.
class FfmpegTools
{
public:
    // The tool's standard output; empty (with a warning) when it does not
    // finish cleanly.
    static QByteArray Run(const QString &program, const QStringList &arguments);
    // ffprobe's JSON answer for the given -show_entries and similar options.
    static QJsonObject Probe(const QString &path, const QStringList &what);
    // The container and each stream in one line, as
    // "avi: h264 1024x768 yuv420p, time base 1/2, 2/1 fps, 40 packets".
    static QString Describe(const QString &path);
    // Number of packets of the video stream.
    static int PacketCount(const QString &path);
    // Every decoded picture as RGB24, one after the other.
    static QByteArray DecodedPictures(const QString &path);
    // Picture n (from 0) alone as RGB24.
    static QByteArray DecodedPicture(const QString &path, int n);

private:
    FfmpegTools() = delete;
};

#endif // FFMPEGTOOLS_H
