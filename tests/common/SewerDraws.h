#ifndef SEWERDRAWS_H
#define SEWERDRAWS_H

#include <QtGlobal>

// A repeatable stream of draws for the accuracy tables' families: the same
// seed gives the same turns at every run, on every machine.
struct SewerDraws
{
    quint32 state;
    explicit SewerDraws(quint32 seed) : state(seed * 747796405u + 2891336453u) {}
    quint32 Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    double Uniform(double low, double high) { return low + (high - low) * ((Next() >> 8) / double(1u << 24)); }
    int Pick(int count) { return int(Next() % quint32(count)); }
    bool Half() { return Next() & 0x100u; }
};

#endif
