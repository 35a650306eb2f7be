#ifndef FAKEDEVICESPROGRAM_H
#define FAKEDEVICESPROGRAM_H

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QStringList>

// The fake devices program as an operator starts it by hand, on free
// loopback ports so that tests running side by side do not meet. It logs
// every command frame it receives on its standard output; the sonar head's
// are collected here, byte for byte.
class FakeDevicesProgram
{
public:
    ~FakeDevicesProgram();

    // Starts it with the options given and waits for its banner.
    bool Start(const QStringList &options);
    void Quit();
    // One of the program's commands on its standard input ("step 500").
    void Say(const QByteArray &command);

    quint16 SonarPort() const { return m_nSonarPort; }
    quint16 WinchPort() const { return m_nWinchPort; }
    // Points the document's two links at it.
    void PointLinks() const;

    // Every scan command the head received so far, in order.
    QList<QByteArray> SonarCommands();

private:
    void Read();

    QProcess m_process;
    QByteArray m_unread;
    QList<QByteArray> m_sonarCommands;
    quint16 m_nSonarPort = 0;
    quint16 m_nWinchPort = 0;
};

#endif
