/*
 * Starts a session dbus-daemon under setpriv, reads the address it prints, and opens named
 * connections to it. Start must succeed before Connect, since the address stays empty otherwise.
 */
#include "PrivateBus.h"

PrivateBus::~PrivateBus()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // The daemon is killed outright, then reaped within two seconds.
    m_process.kill();
    m_process.waitForFinished(2000);
}

bool PrivateBus::Start()
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // --print-address=1 writes the bus address to standard output, read here as the first line.
    m_process.start(QStringLiteral("setpriv"),
                    {QStringLiteral("--pdeathsig"), QStringLiteral("KILL"), QStringLiteral("dbus-daemon"),
                     QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!m_process.waitForStarted() || !m_process.waitForReadyRead(5000))
        return false;
    m_strAddress = QString::fromLocal8Bit(m_process.readLine()).trimmed();
    return !m_strAddress.isEmpty();
}

QDBusConnection PrivateBus::Connect(const QString &name) const
{
    return QDBusConnection::connectToBus(m_strAddress, name);
}
