#ifndef FAKEWINCH_H
#define FAKEWINCH_H

#include "FakeDevice.h"

// The winch's cable counter on 127.0.0.1: answers every 14-byte poll with
// exactly one 32-byte status packet.
class FakeWinch : public FakeDevice
{
    Q_OBJECT
public:
    explicit FakeWinch(QObject *parent = nullptr);

    // Raw counter, 25000 counts per metre of cable.
    void SetCounter(float counter) { m_fCounter = counter; }
    float Counter() const { return m_fCounter; }
    // Added to the counter after every answer: a probe on the move.
    void SetCounterStep(float step) { m_fCounterStep = step; }
    void SetPosition(double latitudeDeg, double longitudeDeg);

protected:
    void OnCommand(QTcpSocket *client, const QByteArray &frame) override;

private:
    float m_fCounter = 0.0f;
    float m_fCounterStep = 0.0f;
    double m_fLatitude = 0.0;
    double m_fLongitude = 0.0;
};

#endif
