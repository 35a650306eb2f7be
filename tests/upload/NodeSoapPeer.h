#ifndef NODESOAPPEER_H
#define NODESOAPPEER_H

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// The service played by an independent SOAP implementation (node's "soap"
// package, see soap-peer/), built from the service description that
// soapcpp2 writes. Each received request is logged; answers can be scripted.
class NodeSoapPeer
{
public:
    NodeSoapPeer();
    ~NodeSoapPeer();

    // "op:n:code" entries: the n-th call of op answers code.
    bool Start(const QStringList &answers = QStringList());
    QString Url() const;
    // One object per request, in arrival order: {"op": ..., "args": {...}}.
    QList<QJsonObject> Received() const;
    QString Errors();

private:
    QProcess m_Process;
    QTemporaryDir m_Dir;
    quint16 m_nPort = 0;
};

#endif // NODESOAPPEER_H
