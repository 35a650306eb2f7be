#include "WinchStatusPacket.h"

#include "SonarWire.h"

using namespace SonarWire;

WinchStatusPacket::WinchStatusPacket()
    : m_bytes(WinchPacketLength, '\0')
{
}

WinchStatusPacket::WinchStatusPacket(QByteArray bytes)
    : m_bytes(std::move(bytes))
{
}

WinchStatusPacket WinchStatusPacket::FromAccepted(QByteArray bytes)
{
    char *p = bytes.data();
    for (int offset : {WinchLatitudeOffset, WinchLongitudeOffset})
        WriteF64(p + offset, ReadF64(p + offset) / WinchDegreeScale);
    return WinchStatusPacket(std::move(bytes));
}

float WinchStatusPacket::Counter() const
{
    return ReadF32(m_bytes.constData() + WinchCounterOffset);
}

double WinchStatusPacket::Latitude() const
{
    return ReadF64(m_bytes.constData() + WinchLatitudeOffset);
}

double WinchStatusPacket::Longitude() const
{
    return ReadF64(m_bytes.constData() + WinchLongitudeOffset);
}
