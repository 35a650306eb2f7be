/*
 * Runs ffprobe and ffmpeg as child processes so tests can look into written videos. Run is the one
 * path: the other methods build argument lists, Probe parses ffprobe's JSON answer, and Describe
 * and PacketCount read fields of it. A failed run gives an empty array, so Probe yields an empty
 * object and PacketCount 0.
 */
#include "FfmpegTools.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

QByteArray FfmpegTools::Run(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    // Waits at most 60 seconds; a timeout, a crash or a non-zero exit code all count as failure
    // and are logged with the tool's standard error.
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit
        || tool.exitCode() != 0) {
        qWarning() << program << arguments << tool.readAllStandardError();
        return QByteArray();
    }
    return tool.readAllStandardOutput();
}

QJsonObject FfmpegTools::Probe(const QString &path, const QStringList &what)
{
    QStringList arguments = {"-v", "error", "-of", "json"};
    arguments << what << path;
    return QJsonDocument::fromJson(Run("ffprobe", arguments)).object();
}

QString FfmpegTools::Describe(const QString &path)
{
    const QJsonObject info = Probe(
        path, {"-count_packets", "-show_entries",
               "format=format_name:stream=codec_name,width,height,pix_fmt,time_base,r_frame_rate,"
               "nb_read_packets"});
    QStringList streams;
    for (const QJsonValue &value : info["streams"].toArray()) {
        const QJsonObject stream = value.toObject();
        streams << QString("%1 %2x%3 %4, time base %5, %6 fps, %7 packets")
                       .arg(stream["codec_name"].toString())
                       .arg(stream["width"].toInt())
                       .arg(stream["height"].toInt())
                       .arg(stream["pix_fmt"].toString(), stream["time_base"].toString(),
                            stream["r_frame_rate"].toString(),
                            stream["nb_read_packets"].toString());
    }
    return info["format"].toObject()["format_name"].toString() + ": " + streams.join("; ");
}

int FfmpegTools::PacketCount(const QString &path)
{
    // "-select_streams v" keeps only video packets, and ffprobe lists one entry per packet, so the
    // array's size is the count.
    return Probe(path, {"-select_streams", "v", "-show_entries", "packet=dts"})
        .value("packets")
        .toArray()
        .size();
}

QByteArray FfmpegTools::DecodedPictures(const QString &path)
{
    // "-" sends the raw RGB24 bytes to standard output, which Run returns: 3 bytes per pixel,
    // pictures back to back.
    return Run("ffmpeg", {"-v", "error", "-i", path, "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
}

QByteArray FfmpegTools::DecodedPicture(const QString &path, int n)
{
    // The comma is escaped because a bare comma would end the filter; n=3 gives select=eq(n\,3),
    // which keeps only picture 3.
    return Run("ffmpeg", {"-v", "error", "-i", path, "-vf", QString("select=eq(n\\,%1)").arg(n),
                          "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
}
