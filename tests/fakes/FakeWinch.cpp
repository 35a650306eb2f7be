/*
 * Plays the winch: each poll frame from FakeDevice is answered with one status packet, and then
 * the counter advances by the step.
 */
#include "FakeWinch.h"

#include "FakePackets.h"
#include "SonarWire.h"

FakeWinch::FakeWinch(QObject *parent)
    : FakeDevice(SonarWire::WinchCommandLength, "winch", parent)
{
}

void FakeWinch::SetPosition(double latitudeDeg, double longitudeDeg)
{
    m_fLatitude = latitudeDeg;
    m_fLongitude = longitudeDeg;
}

void FakeWinch::OnCommand(QTcpSocket *client, const QByteArray &)
{
    SendPacket(client, FakePackets::WinchPacket(m_fCounter, m_fLatitude, m_fLongitude));
    // The counter steps after the reply, so the first answer carries the value that was set.
    m_fCounter += m_fCounterStep;
}
