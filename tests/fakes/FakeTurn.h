#ifndef FAKETURN_H
#define FAKETURN_H

// What the fake sonar head sends: one turn of beams, and how fast.
struct FakeTurn
{
    int nBeamsPerTurn = 400;
    int nSamples = 500;
    int nHeadVersion = 210512;      // YYMMDD
    double fRollDeg = 0.0;
    double fDipDeg = 0.0;
    int nBeamsPerSecond = 400;
    int nSampleInterval = 20;
    int nDefaultScanRadius = 3000;  // mm, until a command names one
    // -1: the true count; otherwise the count the head claims (a faulty head
    // may claim more samples than its packet carries).
    int nClaimedSampleCount = -1;
    // Send beams also while the command has the scan off.
    bool bStreamWhileScanOff = true;
};

#endif
