#ifndef ROLLINGHEADRECORDING_H
#define ROLLINGHEADRECORDING_H

#include <QString>

// A recording of the rolling head (RollingSurvey at RollingHead's size)
// written through CFileSNR as the station records it: the tables, the
// project row, the pipeline row with the pipe the frames were measured in,
// then one committed row a frame.
class RollingHeadRecording
{
public:
    // count frames from frame `first` on, numbered from 1, `offset` metres
    // further along than the head measured them. Written beside path and
    // moved there when whole, so that a run cut short leaves no recording.
    static bool Write(const QString &path, int first, int count, float offset = 0.0f);
    // The recording of frames 0 to count - 1, written once into the folder
    // of BenchFolder::KeptFile and reused by later runs; empty when it
    // could not be written.
    static QString Kept(const char *environmentVariable, const QString &stem, int count);

private:
    RollingHeadRecording() = delete;
};

#endif
