#ifndef WINCHSTATUSPACKET_H
#define WINCHSTATUSPACKET_H

#include <QByteArray>

#include <array>

// The last accepted status packet of the winch, as the link keeps it: its 32
// bytes with latitude and longitude already divided down to degrees. A
// default packet is all zeros. The bytes are held by value, never shared.
class WinchStatusPacket
{
public:
    WinchStatusPacket();
    // Takes the 32 bytes of a valid packet and converts the two positions.
    static WinchStatusPacket FromAccepted(const char *bytes);

    QByteArray Bytes() const { return QByteArray(m_bytes.data(), int(m_bytes.size())); }
    // Raw cable counter, 25000 counts per metre of cable.
    float Counter() const;
    double Latitude() const;    // degrees
    double Longitude() const;   // degrees

private:
    std::array<char, 32> m_bytes{};
};

#endif
