#pragma once

#include <QObject>

class ComMessage;

// The sender's view of a link to the sonar head: open, close, send one
// message, wait for the next bytes that arrive.
class ICom : public QObject
{
    Q_OBJECT
public:
    explicit ICom(QObject *parent = nullptr);
    ~ICom() override;

    virtual bool IsOpen() = 0;
    // A null host or port keeps the one stored in the transport.
    virtual bool Connect(const char *host, const char *port) = 0;
    // Stops the receive thread and closes the socket; always true.
    virtual bool Close() = 0;
    virtual int Reserved1(quint32 value) = 0;
    virtual void Reserved2(quint32 value) = 0;
    // 0 with the received bytes in msg.byteData, -1 when nothing came within
    // ms milliseconds (-1 means nTimeout).
    virtual int GetPacket(ComMessage &msg, int ms) = 0;
    virtual void PutPacket(ComMessage &msg) = 0;

    int nTimeout = 1000; // ms, the wait GetPacket uses when given -1
};
