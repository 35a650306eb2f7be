/*
 * Copies an accepted 32-byte winch packet and divides both f64 position fields by WinchDegreeScale
 * in place. The getters therefore read degrees straight from the stored bytes.
 */
#include "WinchStatusPacket.h"

#include "SonarWire.h"

using namespace SonarWire;

#include <algorithm>

WinchStatusPacket::WinchStatusPacket() = default;

WinchStatusPacket WinchStatusPacket::FromAccepted(const char *bytes)
{
    WinchStatusPacket packet;
    // Always reads exactly 32 bytes, so the caller must supply that many.
    std::copy(bytes, bytes + WinchPacketLength, packet.m_bytes.begin());
    char *p = packet.m_bytes.data();
    for (int offset : {WinchLatitudeOffset, WinchLongitudeOffset})
        WriteF64(p + offset, ReadF64(p + offset) / WinchDegreeScale);
    return packet;
}

float WinchStatusPacket::Counter() const
{
    return ReadF32(m_bytes.data() + WinchCounterOffset);
}

double WinchStatusPacket::Latitude() const
{
    return ReadF64(m_bytes.data() + WinchLatitudeOffset);
}

double WinchStatusPacket::Longitude() const
{
    return ReadF64(m_bytes.data() + WinchLongitudeOffset);
}
