#ifndef QUICKLINKTIMINGS_H
#define QUICKLINKTIMINGS_H

#include "SonarCtrlTimings.h"

// A link's clock shortened for tests against the fakes: a cycle of 40 ms
// instead of 500, and a heartbeat and connection wait of the test's choice
// instead of 5 s each, so that a link is seen up or down in a second.
inline SonarCtrlTimings QuickLinkTimings(int heartbeatMs, int connectWaitMs)
{
    SonarCtrlTimings t;
    t.nCycleMs = 40;
    t.nWriteWaitMs = 100;
    t.nHeartbeatMs = heartbeatMs;
    t.nConnectWaitMs = connectWaitMs;
    t.nPauseSleepMs = 20;
    return t;
}

#endif
