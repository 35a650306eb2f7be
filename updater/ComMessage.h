#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// One unit exchanged with a transport: where it goes (UDP only) and its bytes.
class ComMessage : public QObject
{
    Q_OBJECT
public:
    explicit ComMessage(QObject *parent = nullptr);

    QString strAddress;  // "UDP.<ip>.<port>" for the UDP transport; ignored over TCP
    QByteArray byteData; // bytes to send, or the bytes received
};
