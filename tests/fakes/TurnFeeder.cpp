/*
 * Drives a CSonarModelDoc as the sonar link's thread would: RecordInto switches it to live
 * recording into a new file, PlainTurn builds one turn of packets, and Feed hands them one at a
 * time to SonarStateChanged.
 */
#include "TurnFeeder.h"

#include "CSonarModelDoc.h"
#include "FakePackets.h"

bool TurnFeeder::RecordInto(CSonarModelDoc &doc, const QString &path)
{
    if (!doc.m_FileSNR.CreateNewFile(path) || !doc.m_FileSNR.CreateTable())
        return false;
    doc.m_SysConfigParam.nStepDistanceToRecord = 0;
    doc.m_VideoParam.nCurVideoState = 3;
    doc.m_VideoParam.nCurSampleState = 2;
    doc.SonarIOCtrlChanged();
    return true;
}

QVector<SonarBeamPacket> TurnFeeder::PlainTurn(int beamsPerTurn, int sampleCount)
{
    QVector<SonarBeamPacket> packets;
    for (int i = 0; i < beamsPerTurn; ++i) {
        const QByteArray bytes = FakePackets::PlainBeam(i, sampleCount, beamsPerTurn);
        packets << SonarBeamPacket::FromAccepted(bytes.constData(), bytes.size());
    }
    return packets;
}

void TurnFeeder::Feed(CSonarModelDoc &doc, const QVector<SonarBeamPacket> &turn, int turns,
                      std::atomic<int> *completed)
{
    // The last pass, where t equals turns, stops after the turn's first beam: turns 2 with 400
    // beams feeds 801 packets, turns 0 feeds just one, and an empty turn feeds nothing.
    for (int t = 0; t <= turns; ++t) {
        for (const SonarBeamPacket &packet : turn) {
            if (doc.SonarStateChanged(packet) && completed)
                ++*completed;
            if (t == turns)
                return;
        }
    }
}
