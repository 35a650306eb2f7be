#ifndef SONARCTRLTIMINGS_H
#define SONARCTRLTIMINGS_H

// The link's clock, in milliseconds. The defaults are the field-proven
// values of the product; tests shorten them to run in seconds.
struct SonarCtrlTimings
{
    int nCycleMs = 500;        // sleep after each command
    int nWriteWaitMs = 300;    // wait for a command to leave
    int nHeartbeatMs = 5000;   // a check comes when more than this has passed
    int nConnectWaitMs = 5000; // wait for a connection
    int nPauseSleepMs = 100;   // poll of the pause request
};

#endif
