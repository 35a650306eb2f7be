#ifndef LONGNOTICES_H
#define LONGNOTICES_H

// Long texts the station shows in its message box, built from the station's
// own source texts so that they come out in the language installed.
#include "DamagedFramesNotice.h"

#include <QCoreApplication>
#include <QString>
#include <QVector>

namespace LongNotices {

// The notice of a recording whose frames 3 to 8 loaded, each without a
// part of its row, for a reason of its own.
inline QString SixDamagedFrames()
{
    using Frame = SonarVideoLoader::IncompleteFrame;
    const QVector<Frame> frames = {
        {3, Frame::BeamsDamaged, QString()},      {4, Frame::TooFewBeams, QStringLiteral("5")},
        {5, Frame::BeamsDamaged, QString()},      {6, Frame::ParametersDamaged, QString()},
        {7, Frame::NormalFlagUnknown, QStringLiteral("FALSCH")}, {8, Frame::JudgementDamaged, QString()},
    };
    return DamagedFramesNotice::Text({}, frames);
}

// The notice of a recording with `count` frames loaded without a part,
// every other one without its beams, the rest without their parameters: a
// line for each, since no two frames of one fault follow one another.
inline QString ManyDamagedFrames(int count)
{
    using Frame = SonarVideoLoader::IncompleteFrame;
    QVector<Frame> frames;
    for (int i = 1; i <= count; ++i)
        frames.append({i, i % 2 ? Frame::BeamsDamaged : Frame::ParametersDamaged, QString()});
    return DamagedFramesNotice::Text({}, frames);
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
