#ifndef DAMAGEDFRAMESNOTICE_H
#define DAMAGEDFRAMESNOTICE_H

#include "SonarVideoLoader.h"

#include <QCoreApplication>
#include <QString>
#include <QVector>

// What the operator is told after a load that left frames out, or loaded
// some without a part of their rows. Every frame is named; a run of
// frames with one fault is named once, as a range ("帧3–8"), so that a
// recording with many damaged frames still gives a notice short enough to
// read to its end.
class DamagedFramesNotice
{
    Q_DECLARE_TR_FUNCTIONS(DamagedFramesNotice)
public:
    // One "Frame n: reason" line per run of frames refused for one reason.
    static QString RefusedLines(const QVector<SonarVideoLoader::Refusal> &refusals);
    // The frames left out under their heading, then a line for each run of
    // frames loaded without the same part for the same reason: their beams
    // first, then their parameters, their judgement and their contour.
    // Empty when every frame loaded whole.
    static QString Text(const QVector<SonarVideoLoader::Refusal> &refusals,
                        const QVector<SonarVideoLoader::IncompleteFrame> &incomplete);

private:
    static QString Frames(qint64 first, qint64 last);
    static QString Line(const SonarVideoLoader::IncompleteFrame &frame, const QString &frames);
    static QString Reason(const SonarVideoLoader::IncompleteFrame &frame);
    static QString UnreadText(const SonarVideoLoader::IncompleteFrame &frame, const QString &damaged,
                              const QString &notUtf8);

    DamagedFramesNotice() = delete;
};

#endif
