#ifndef WINCHSTATUSPACKET_H
#define WINCHSTATUSPACKET_H

#include <QByteArray>

// The last accepted status packet of the winch, as the link keeps it: its 32
// bytes with latitude and longitude already divided down to degrees. A
// default packet is all zeros.
class WinchStatusPacket
{
public:
    WinchStatusPacket();
    // Takes the 32 bytes of a valid packet and converts the two positions.
    static WinchStatusPacket FromAccepted(QByteArray bytes);

    const QByteArray &Bytes() const { return m_bytes; }
    // Raw cable counter, 25000 counts per metre of cable.
    float Counter() const;
    double Latitude() const;    // degrees
    double Longitude() const;   // degrees

private:
    explicit WinchStatusPacket(QByteArray bytes);

    QByteArray m_bytes;
};

#endif
