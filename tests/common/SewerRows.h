#ifndef SEWERROWS_H
#define SEWERROWS_H

#include "SewerDraws.h"
#include "SewerTurn.h"

#include <QVector>

#include <memory>
#include <vector>

class CSonarFrame;

// Faults that only whole sample rows can show.
struct SewerRowFaults
{
    quint32 seed = 1;
    // Beams within this many degrees of straight down hold noise only: the
    // floor sent nothing back (a soft silt, a steep mound, air under a slick).
    double lostDownDegrees = 0.0;
    // The beams that meet the floor nearest the centre's vertical carry a
    // burst of interference stronger than their echo, somewhere in range;
    // on about half of them the echo is drowned.
    int noisyBeamsUnderCentre = 0;
    double noiseLevel = 8.0;  // mean background amplitude
};

// One turn of the head as the station receives it: every beam a row of
// samples, ray-cast from a SewerTurn's geometry. A row holds the transmit
// pulse ringing down over the first centimetres, the echo of whatever the
// beam meets first with its tail behind it, weaker with range, at a slant
// and from silt than from a wall square on, smeared by the beam's width at
// a slant, the head-surface-head multiples of a near square echo, and
// noise with now and then a spike. An echo from past the range is not
// heard: the row is ring-down and noise.
//
// The head sends 500 samples sampled as if sound travelled at 1400 m/s;
// at the station's 1500 m/s it keeps the first 466, which span the range.
class SewerRows
{
public:
    static const int kHeadSamples = 500;
    static const int kSoundSpeed = 1500;  // m/s
    // The samples the station keeps of the head's, as its frame assembly
    // works them out.
    static int KeptSamples(int headSamples, int soundSpeed);

    SewerRows(const SewerTurn &turn, const SewerRowFaults &faults);

    // A frame (the caller owns it) whose beams hold the rows, each beam's
    // wall searched from 80 mm as the station's frame assembly does. Its
    // contour is not made yet.
    std::unique_ptr<CSonarFrame> Build() const;
    const QVector<QVector<qint16>> &Rows() const { return m_rows; }

    // The floor (the silt surface or the bare invert) near the centre's
    // vertical is heard on at least three beams beyond the wall search's
    // start: a turn that shows it, so it can be measured.
    bool FloorSeen() const { return m_floorSeen; }

private:
    struct Echo
    {
        double mm;
        double amplitude;
        double spreadMm;
        double tailShare;
        double tailMm;
    };
    QVector<qint16> Row(const SewerEcho &echo, bool lost, bool noisy, SewerDraws &draws) const;
    QVector<Echo> EchoesOf(const SewerEcho &echo, SewerDraws &draws) const;
    void AddEcho(std::vector<double> &row, const Echo &echo, SewerDraws &draws) const;
    QVector<bool> NoisyBeams(const QVector<SewerEcho> &echoes) const;
    bool OnFloorNearVertical(int beam, const SewerEcho &echo) const;
    double ReachMm() const;

    SewerTurn m_turn;
    SewerRowFaults m_faults;
    double m_ringDownMm = 23.0;
    QVector<QVector<qint16>> m_rows;
    bool m_floorSeen = false;
};

#endif
