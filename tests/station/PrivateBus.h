#ifndef PRIVATEBUS_H
#define PRIVATEBUS_H

#include <QDBusConnection>
#include <QProcess>
#include <QString>

// A D-Bus daemon of the test's own, standing in for the desktop's session
// bus or the machine's system bus; it goes with the test.
class PrivateBus
{
public:
    ~PrivateBus();

    bool Start();
    QString Address() const { return m_strAddress; }
    // A new connection of this process to the bus, under a name of its own.
    QDBusConnection Connect(const QString &name) const;

private:
    QProcess m_process;
    QString m_strAddress;
};

#endif
