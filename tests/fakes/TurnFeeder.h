#ifndef TURNFEEDER_H
#define TURNFEEDER_H

#include "SonarBeamPacket.h"

#include <QVector>

#include <atomic>

class CSonarModelDoc;
class QString;

// Frame assembly fed beam by beam as the sonar link's thread feeds it, for
// tests that run it on a thread of their own beside the GUI.
class TurnFeeder
{
public:
    // Puts the document in live recording into a new file at `path`, every
    // turn recorded (no step), as the player leaves it after the record
    // button; false when the file cannot be made.
    static bool RecordInto(CSonarModelDoc &doc, const QString &path);
    // One turn of plain beams, indices 0 .. beamsPerTurn-1.
    static QVector<SonarBeamPacket> PlainTurn(int beamsPerTurn, int sampleCount);
    // Feeds the turn `turns` times and then its first beam once more, which
    // completes the last turn; counts the completed turns into `completed`
    // as they come, when given.
    static void Feed(CSonarModelDoc &doc, const QVector<SonarBeamPacket> &turn, int turns,
                     std::atomic<int> *completed = nullptr);
};

#endif
