#ifndef FAKEDEVICE_H
#define FAKEDEVICE_H

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTimer>

#include <mutex>

class QTcpSocket;

// A stand-in for a field device on 127.0.0.1: accepts the station's
// connections, cuts the received bytes into command frames of the device's
// format and logs every one, and sends packets back with the faults a field
// device shows (silence, dropped connections, packets split across writes,
// garbage between packets). Event driven: it works while the thread that
// owns it runs an event loop (QTest::qWait, QTRY_*, exec()).
class FakeDevice : public QObject
{
    Q_OBJECT
public:
    ~FakeDevice() override;

    // Port 0 picks a free one; Port() tells which.
    bool Listen(quint16 port = 0);
    quint16 Port() const;
    // "127.0.0.1:<port>", as the address variables take it.
    QString Address() const;

    void SetSilent(bool silent) { m_bSilent = silent; }
    void SetSplitPackets(bool split) { m_bSplit = split; }
    void SetGarbageBytes(int count) { m_nGarbageBytes = qMax(0, count); }
    // Prints every command frame (hex) on standard output.
    void SetVerbose(bool verbose) { m_bVerbose = verbose; }
    void CloseConnections();

    // Every command frame received so far, in order. Thread-safe.
    QList<QByteArray> Commands() const;
    int CommandCount() const;
    QByteArray LastCommand() const;
    void ClearLog();
    // Connections accepted since the start, and those open now.
    int ConnectionCount() const;
    int OpenConnectionCount() const;

signals:
    void CommandReceived(const QByteArray &frame);

protected:
    FakeDevice(int commandLength, const char *name, QObject *parent);

    virtual void OnCommand(QTcpSocket *client, const QByteArray &frame) = 0;
    // Sends one packet with the configured faults; nothing while silent.
    void SendPacket(QTcpSocket *client, const QByteArray &packet);
    QList<QTcpSocket *> Clients() const { return m_clients; }

private:
    void OnNewConnection();
    void OnReadyRead(QTcpSocket *client);
    void OnDisconnected(QTcpSocket *client);
    void TakeCommands(QTcpSocket *client);
    void FlushHeldBack();

    const int m_nCommandLength;
    const char *const m_name;
    QTcpServer m_server;
    QList<QTcpSocket *> m_clients;
    QHash<QTcpSocket *, QByteArray> m_inbox;
    // Split mode: the second half of the last packet, written with the next
    // one or by the flush timer.
    QHash<QTcpSocket *, QByteArray> m_heldBack;
    QTimer m_flushTimer;
    QRandomGenerator m_random{20240611};
    bool m_bSilent = false;
    bool m_bSplit = false;
    int m_nGarbageBytes = 0;
    bool m_bVerbose = false;

    mutable std::mutex m_logMutex;
    QList<QByteArray> m_commands;
    int m_nConnections = 0;
    int m_nOpenConnections = 0;
};

#endif
