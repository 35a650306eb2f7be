#pragma once

#include "ThreadedCom.h"

class QHostAddress;
class QUdpSocket;

// Datagram transport: Connect binds a local address, each received datagram
// replaces the buffer, and one semaphore permit stands for the newest one.
// PutPacket sends to the address written in the message as "UDP.<ip>.<port>".
class UdpCom : public ThreadedCom
{
    Q_OBJECT
public:
    explicit UdpCom(const QString &host = QStringLiteral("0.0.0.0"),
                    const QString &port = QStringLiteral("62301"));
    ~UdpCom() override;

    bool IsOpen() override;
    bool Connect(const char *host, const char *port) override;
    int GetPacket(ComMessage &msg, int ms) override;
    void PutPacket(ComMessage &msg) override;

    // The port actually bound (0 when not bound); a bind to port 0 picks one.
    quint16 BoundPort();

    // Splits "UDP.<ip>.<port>"; false for any other text.
    static bool ParseDestination(const QString &text, QHostAddress &host, quint16 &port);

public slots:
    void Udp_ReadyRead();

protected:
    void ReleaseSocket() override;

private:
    void EnsureSocket();

    QUdpSocket *pSocket = nullptr; // lives on the receive thread
};
