/*
 * Runs an external node script that plays the SOAP service for the upload tests. Start launches
 * the script with the service description, a log path inside a private temporary directory and any
 * scripted answers, then waits for it to report its port. Url builds the address from that port,
 * and Received reads back the log the script writes, one request per line. The destructor stops
 * the process, first with a request and then by force.
 */
#include "NodeSoapPeer.h"

#include "UploadServiceAddress.h"

#include <QFile>
#include <QJsonDocument>
#include <QProcessEnvironment>

namespace {
const int StartWaitMs = 20000;
}

NodeSoapPeer::NodeSoapPeer() = default;

NodeSoapPeer::~NodeSoapPeer()
{
    // terminate asks the process to end. kill follows only if the process has not finished within
    // 3 s.
    if (m_Process.state() != QProcess::NotRunning) {
        m_Process.terminate();
        if (!m_Process.waitForFinished(3000)) {
            m_Process.kill();
            m_Process.waitForFinished(3000);
        }
    }
}

bool NodeSoapPeer::Start(const QStringList &answers)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("NODE_PATH", UPLOAD_PEER_NODE_MODULES);
    m_Process.setProcessEnvironment(env);

    QStringList args{UPLOAD_PEER_SCRIPT, UPLOAD_WSDL, m_Dir.filePath("received.jsonl")};
    for (const QString &answer : answers)
        args << "--answer" << answer;
    m_Process.start(UPLOAD_NODE, args);

    // The peer prints its port once it accepts connections.
    QByteArray out;
    // Reads until a whole line has arrived, or until 20 s pass with no new output. On a time-out
    // or an early exit, the prefix check below fails.
    while (!out.contains('\n') && m_Process.waitForReadyRead(StartWaitMs))
        out += m_Process.readAllStandardOutput();
    if (!out.startsWith("listening "))
        return false;
    // mid(10) skips the 10 bytes of "listening ". A port that does not parse gives 0, which is
    // reported as failure.
    m_nPort = out.mid(10).trimmed().toUShort();
    return m_nPort != 0;
}

QString NodeSoapPeer::Url() const
{
    return UploadServiceAddress::Url(m_nPort);
}

QList<QJsonObject> NodeSoapPeer::Received() const
{
    QList<QJsonObject> received;
    QFile log(m_Dir.filePath("received.jsonl"));
    if (!log.open(QIODevice::ReadOnly))
        return received;
    // One JSON object per line. Empty pieces, such as the one after the final newline, are
    // skipped.
    for (const QByteArray &line : log.readAll().split('\n')) {
        if (!line.isEmpty())
            received.append(QJsonDocument::fromJson(line).object());
    }
    return received;
}

QString NodeSoapPeer::Errors()
{
    return QString::fromUtf8(m_Process.readAllStandardError());
}
