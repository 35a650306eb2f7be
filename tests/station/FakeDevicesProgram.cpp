/*
 * Runs the fake devices program as a child process, learns its two listening ports from the first
 * line it prints, and then gathers the sonar command frames it logs on standard output. Start must
 * succeed before PointLinks, because both ports stay 0 until the banner is parsed. Read is fed
 * both by the output signal and by SonarCommands, and m_unread carries any half line between
 * calls.
 */
#include "FakeDevicesProgram.h"

#include "CSonarModelDoc.h"

#include <QRegularExpression>

FakeDevicesProgram::~FakeDevicesProgram()
{
    Quit();
}

bool FakeDevicesProgram::Start(const QStringList &options)
{
    // Standard error goes straight to the test's own, so only standard output is parsed for the
    // banner and the frames.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // It goes when the test goes, also when the test dies.
    QStringList arguments{QStringLiteral("--pdeathsig"), QStringLiteral("KILL"), QStringLiteral(ARDVANE_FAKE_DEVICES),
                          QStringLiteral("--sonar-port"), QStringLiteral("0"), QStringLiteral("--winch-port"),
                          QStringLiteral("0")};
    m_process.start(QStringLiteral("setpriv"), arguments + options);
    if (!m_process.waitForStarted() || !m_process.waitForReadyRead(5000))
        return false;
    const QString banner = QString::fromLocal8Bit(m_process.readLine());
    const auto ports = QRegularExpression(QStringLiteral("on 127\\.0\\.0\\.1:(\\d+), winch on 127\\.0\\.0\\.1:(\\d+)"))
                           .match(banner);
    if (!ports.hasMatch())
        return false;
    m_nSonarPort = quint16(ports.captured(1).toUInt());
    m_nWinchPort = quint16(ports.captured(2).toUInt());
    // Connected only after the banner is read, so Read never sees the banner line.
    QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] { Read(); });
    return true;
}

void FakeDevicesProgram::Quit()
{
    // Makes Quit harmless to call twice, or from the destructor after a failed Start.
    if (m_process.state() == QProcess::NotRunning)
        return;
    Say("quit");
    if (!m_process.waitForFinished(5000))
        m_process.kill();
    // Reaps the process after a kill.
    m_process.waitForFinished(1000);
}

void FakeDevicesProgram::Say(const QByteArray &command)
{
    m_process.write(command + '\n');
}

void FakeDevicesProgram::PointLinks() const
{
    g_SonarDoc.m_SonarCtrl.Init(CSonarCtrl::SonarLink, QStringLiteral("127.0.0.1"), m_nSonarPort);
    g_SonarDoc.m_WinchCtrl.Init(CSonarCtrl::WinchLink, QStringLiteral("127.0.0.1"), m_nWinchPort);
}

QList<QByteArray> FakeDevicesProgram::SonarCommands()
{
    // Drains output not yet signalled, so frames logged just now are counted.
    Read();
    return m_sonarCommands;
}

// Lines such as "sonar: command 53 11 00 ... 45".
void FakeDevicesProgram::Read()
{
    m_unread += m_process.readAllStandardOutput();
    static const QByteArray kSonarCommand("sonar: command ");
    int end;
    // A trailing line without its newline stays in m_unread until the rest arrives.
    while ((end = m_unread.indexOf('\n')) >= 0) {
        const QByteArray line = m_unread.left(end).trimmed();
        m_unread.remove(0, end + 1);
        // "sonar: command 53 11 45" loses its spaces to "531145" and decodes to the bytes 0x53
        // 0x11 0x45.
        if (line.startsWith(kSonarCommand))
            m_sonarCommands << QByteArray::fromHex(line.mid(kSonarCommand.size()).replace(' ', QByteArray()));
    }
}
