#ifndef LONGNOTICES_H
#define LONGNOTICES_H

// Long texts the station shows in its message box, built from the station's
// own source texts so that they come out in the language installed.
#include <QCoreApplication>
#include <QString>
#include <QStringList>

namespace LongNotices {

// A recording loaded with frames 3 to 8 without their beams, each named
// with the reason its beam text could not be read.
inline QString SixFramesWithoutBeams()
{
    struct Damage
    {
        const char *error;
        int offset, size;
    };
    const Damage damages[] = {{"unterminated string", 5120, 5120},     {"invalid termination by number", 13, 13},
                              {"illegal value", 2048, 9731},           {"missing value separator", 777, 8190},
                              {"unterminated object", 4100, 4100},     {"garbage at the end of the document", 3, 18}};
    QStringList lines;
    int frame = 3;
    for (const Damage &d : damages) {
        const QString reason = QCoreApplication::translate("CSonarFrame", "%1（第%2字节，共%3字节）")
                                   .arg(QString::fromLatin1(d.error))
                                   .arg(d.offset)
                                   .arg(d.size);
        lines << QCoreApplication::translate("CFileSNR", "帧%1已载入，但其波束数据无法读取，不含波束: %2")
                     .arg(frame++)
                     .arg(reason);
    }
    return lines.join(QLatin1Char('\n'));
}

// A 119-character path: a work folder named after a long project inside the
// video folder, and a recording named from its time, site and wells.
inline QString LongVideoPath()
{
    return QStringLiteral("/home/operator/Videos/2024-city-centre-sewer-renewal-survey-section-B/"
                          "20240601-101530-Harbour-Road-W0012-W0013-redo.mp4");
}

// The video export's failure to create its file, naming that path.
inline QString VideoFileNotCreated()
{
    return QCoreApplication::translate("GenerateVideoDlg", "生成视频失败：无法创建视频文件\n%1").arg(LongVideoPath());
}

} // namespace LongNotices

#endif
