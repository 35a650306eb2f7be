/*
 * Plays a sonar head in update mode on its own thread, for the firmware sender's tests. The
 * constructor moves the object to a new thread and creates the server and the ready timer there.
 * Socket bytes gather in baPending, and HandleNext cuts them into the update command, CAN pairs,
 * EOT, and header, data or end packets. The phase moves from Command through Header, Data and
 * AfterEot to Done. Every public getter uses Ask, which runs on the head's thread and blocks the
 * caller until it returns.
 */
#include "FakeUpdateHead.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

namespace {
const char kSoh = 0x01, kStx = 0x02, kEot = 0x04, kAck = 0x06, kNak = 0x15, kCan = 0x18;
// 1 start byte, the block number, its complement, 128 data bytes and 2 CRC bytes. The long packet
// is the same with 1024 data bytes.
const int kShortPacket = 133;
const int kLongPacket = 1029;
} // namespace

FakeUpdateHead::FakeUpdateHead() : FakeUpdateHead(Script()) {}

FakeUpdateHead::FakeUpdateHead(const Script &s, quint16 port) : script(s), pThread(new QThread)
{
    // Listen runs on the new thread and blocks until it is done, so the server and timer belong to
    // that thread and the port is bound before the constructor returns.
    moveToThread(pThread);
    pThread->start();
    QMetaObject::invokeMethod(this, [this, port]() { Listen(port); }, Qt::BlockingQueuedConnection);
}

FakeUpdateHead::~FakeUpdateHead()
{
    // The QObjects are deleted on the thread that owns them, before that thread stops.
    QMetaObject::invokeMethod(
        this,
        [this]() {
            delete pReadyTimer;
            delete pLink;
            delete pServer;
        },
        Qt::BlockingQueuedConnection);
    pThread->quit();
    pThread->wait();
    delete pThread;
}

// Bitwise CRC with polynomial 0x1021 and initial value 0, most significant bit first. Empty data
// gives 0.
quint16 FakeUpdateHead::Crc(const QByteArray &data)
{
    quint16 crc = 0;
    for (char c : data) {
        crc ^= quint16(quint8(c)) << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return crc;
}

template <typename T> T FakeUpdateHead::Ask(const std::function<T()> &read)
{
    T value{};
    // Blocks the caller until the head's thread has run the read. Calling it from that same thread
    // would deadlock.
    QMetaObject::invokeMethod(this, [&]() { value = read(); }, Qt::BlockingQueuedConnection);
    return value;
}

quint16 FakeUpdateHead::Port()
{
    return Ask<quint16>([this]() { return pServer->serverPort(); });
}

QByteArray FakeUpdateHead::ReceivedImage()
{
    return Ask<QByteArray>([this]() {
        // The header field holds the name, a NUL, then the size as text. The received data is cut
        // to that size, which removes the padding of the last 1024-byte block.
        const qint64 size = baHeaderField.mid(baHeaderField.indexOf('\0') + 1).toLongLong();
        return baData.left(int(size));
    });
}

QByteArray FakeUpdateHead::HeaderField()
{
    return Ask<QByteArray>([this]() { return baHeaderField; });
}

QString FakeUpdateHead::HeaderName()
{
    return Ask<QString>([this]() { return QString::fromUtf8(baHeaderField.left(baHeaderField.indexOf('\0'))); });
}

qint64 FakeUpdateHead::HeaderSize()
{
    return Ask<qint64>([this]() { return baHeaderField.mid(baHeaderField.indexOf('\0') + 1).toLongLong(); });
}

QStringList FakeUpdateHead::Faults()
{
    return Ask<QStringList>([this]() { return faults; });
}

QList<int> FakeUpdateHead::BlockNumbers()
{
    return Ask<QList<int>>([this]() { return blockNumbers; });
}

int FakeUpdateHead::Connections()
{
    return Ask<int>([this]() { return nConnections; });
}

int FakeUpdateHead::UpdateCommands()
{
    return Ask<int>([this]() { return nUpdateCommands; });
}

qint64 FakeUpdateHead::BytesReceived()
{
    return Ask<qint64>([this]() { return nBytes; });
}

bool FakeUpdateHead::Finished()
{
    return Ask<bool>([this]() { return bFinished; });
}

bool FakeUpdateHead::Cancelled()
{
    return Ask<bool>([this]() { return bCancelled; });
}

bool FakeUpdateHead::IsListening()
{
    return Ask<bool>([this]() { return pServer->isListening(); });
}

void FakeUpdateHead::Listen(quint16 port)
{
    pServer = new QTcpServer;
    connect(pServer, &QTcpServer::newConnection, this, &FakeUpdateHead::TakeConnection);
    pServer->listen(QHostAddress::LocalHost, port);
    pReadyTimer = new QTimer;
    // The first firing comes after the delay passed to StartReady. After that, 'C' repeats every
    // nReadyResendMs until a header or end packet stops the timer.
    connect(pReadyTimer, &QTimer::timeout, this, [this]() {
        Reply(QByteArray(1, 'C'));
        pReadyTimer->start(script.nReadyResendMs);
    });
}

void FakeUpdateHead::TakeConnection()
{
    while (QTcpSocket *next = pServer->nextPendingConnection()) {
        // A new connection replaces the old one, and the old one's unread bytes are dropped.
        delete pLink;
        pLink = next;
        ++nConnections;
        baPending.clear();
        connect(pLink, &QTcpSocket::readyRead, this, &FakeUpdateHead::ReadLink);
        pReadyTimer->stop();
        // A head already in update mode greets a new link with "C".
        phase = bInUpdateMode ? Phase::Header : Phase::Command;
        if (bInUpdateMode)
            StartReady(script.nReadyDelayMs);
    }
}

void FakeUpdateHead::ReadLink()
{
    // Bytes from a link that has been replaced are ignored.
    QTcpSocket *link = qobject_cast<QTcpSocket *>(sender());
    if (link != pLink)
        return;
    const QByteArray bytes = pLink->readAll();
    nBytes += bytes.size();
    baPending += bytes;
    // pLink is checked again on each pass because HandleData can drop the link in the middle of
    // the buffer.
    while (pLink && !baPending.isEmpty() && HandleNext()) {
    }
}

bool FakeUpdateHead::HandleNext()
{
    const char first = baPending.at(0);
    // Before update mode, every byte goes to the command check.
    if (phase == Phase::Command)
        return HandleCommand();
    if (first == kCan) {
        if (baPending.size() < 2)
            return false;
        // Only CAN followed by CAN counts as a cancel. CAN followed by any other byte takes both
        // bytes and clears the flag.
        bCancelled = baPending.at(1) == kCan;
        baPending.remove(0, 2);
        return true;
    }
    if (first == kEot) {
        baPending.remove(0, 1);
        HandleEot();
        return true;
    }
    const int size = first == kSoh ? kShortPacket : first == kStx ? kLongPacket : 0;
    if (size == 0) {
        // A stray byte is noted and skipped one at a time, so a packet behind it can still be
        // found.
        Fault(QStringLiteral("unexpected byte %1").arg(int(quint8(first))));
        baPending.remove(0, 1);
        return true;
    }
    if (baPending.size() < size)
        return false;
    const QByteArray packet = baPending.left(size);
    baPending.remove(0, size);
    if (first == kSoh)
        HandleHeaderOrEnd(packet);
    else
        HandleData(packet);
    return true;
}

bool FakeUpdateHead::HandleCommand()
{
    const QByteArray command = QByteArrayLiteral("ZEKUPDATE");
    if (baPending.size() < command.size())
        return false;
    // A wrong command empties the buffer and ends the loop, so nothing after it is read.
    if (!baPending.startsWith(command)) {
        Fault(QStringLiteral("expected the update command"));
        baPending.clear();
        return false;
    }
    baPending.remove(0, command.size());
    ++nUpdateCommands;
    if (!script.bAnswerUpdateCmd)
        return true;
    Reply(script.updateReply);
    if (!script.bEnterUpdateMode)
        return true;
    bInUpdateMode = true;
    // Drops the link, but bInUpdateMode stays set, so the next connection goes straight to Header
    // and gets 'C'.
    if (script.bRestartAfterUpdateCmd) {
        pLink->disconnectFromHost();
        return false;
    }
    phase = Phase::Header;
    StartReady(script.nReadyDelayMs);
    return true;
}

void FakeUpdateHead::HandleHeaderOrEnd(const QByteArray &packet)
{
    // Both header and end packets carry block 0, with 0xFF as its complement.
    if (!PacketIsSound(packet) || packet.at(1) != 0 || quint8(packet.at(2)) != 0xFF) {
        Fault(QStringLiteral("bad header or end packet"));
        Reply(QByteArray(1, kNak));
        return;
    }
    const QByteArray field = packet.mid(3, 128);
    // After EOT, this packet is the end packet. Without bAckEnd the phase stays AfterEot and the
    // sender gets no answer.
    if (phase == Phase::AfterEot) {
        pReadyTimer->stop();
        if (field != QByteArray(128, '\0'))
            Fault(QStringLiteral("end packet is not empty"));
        if (script.bAckEnd) {
            Reply(QByteArray(1, kAck));
            bFinished = true;
            phase = Phase::Done;
        }
        return;
    }
    // A header sent again because our ACK went astray is acknowledged again.
    if (phase != Phase::Header && !(phase == Phase::Data && nAccepted == 0)) {
        Fault(QStringLiteral("header out of place"));
        return;
    }
    // Each NAKed header uses up one of the scripted NAKs, so a resent header is eventually
    // accepted.
    if (script.nNakHeaders > 0) {
        --script.nNakHeaders;
        Reply(QByteArray(1, kNak));
        return;
    }
    pReadyTimer->stop();
    baHeaderField = field;
    baData.clear();
    nAccepted = 0;
    phase = Phase::Data;
    Reply(QByteArray(1, kAck));
}

void FakeUpdateHead::HandleData(const QByteArray &packet)
{
    const int number = quint8(packet.at(1));
    // Every block is logged before any script rule applies, including the block that closes the
    // link.
    blockNumbers.append(number);
    if (phase != Phase::Data)
        Fault(QStringLiteral("data packet out of place"));
    // The close, silent and cancel rules compare against accepted blocks. Because those rules
    // never advance nAccepted, the silence and the CAN answer repeat for every later resend.
    if (nAccepted == script.nCloseAtBlock) {
        pLink->abort();
        pLink->deleteLater();
        // Setting pLink to null stops the read loop and turns later replies into no-ops.
        pLink = nullptr;
        return;
    }
    if (script.nSilentFromBlock >= 0 && nAccepted >= script.nSilentFromBlock)
        return;
    if (nAccepted == script.nCancelAtBlock) {
        Reply(QByteArray(2, kCan));
        return;
    }
    if (script.nNakBlocks > 0) {
        --script.nNakBlocks;
        Reply(QByteArray(1, kNak));
        return;
    }
    if (!PacketIsSound(packet) || quint8(packet.at(2)) != 0xFF - number) {
        Fault(QStringLiteral("bad data packet %1").arg(number));
        Reply(QByteArray(1, kNak));
        return;
    }
    // Numbers wrap at 256: after 255 accepted blocks, the next block must be numbered 0.
    if (number == ((nAccepted + 1) & 0xFF)) {
        baData += packet.mid(3, 1024);
        ++nAccepted;
    } else if (number != (nAccepted & 0xFF)) { // not merely a repeat of the last block
        Fault(QStringLiteral("block number %1 after %2 blocks").arg(number).arg(nAccepted));
        Reply(QByteArray(1, kNak));
        return;
    }
    Reply(QByteArray(1, kAck));
}

void FakeUpdateHead::HandleEot()
{
    // EOT out of place is recorded as a fault but is still acknowledged.
    if (phase != Phase::Data && phase != Phase::AfterEot)
        Fault(QStringLiteral("EOT out of place"));
    if (!script.bAckEot)
        return;
    Reply(QByteArray(1, kAck));
    phase = Phase::AfterEot;
    // Well apart from the ACK: the sender's link keeps only the newest chunk
    // it has not taken yet, and a "C" right behind the ACK would replace it.
    // Repeated until the end packet comes, as for the header: on a busy
    // machine the two may still reach the sender as one chunk.
    if (script.bReadyAfterEot)
        pReadyTimer->start(100);
}

void FakeUpdateHead::StartReady(int delayMs)
{
    if (script.bSendReady)
        pReadyTimer->start(delayMs);
}

void FakeUpdateHead::Reply(const QByteArray &bytes)
{
    // Replies sent after the link has been dropped are discarded.
    if (pLink)
        pLink->write(bytes);
}

void FakeUpdateHead::Fault(const QString &what)
{
    faults.append(what);
}

bool FakeUpdateHead::PacketIsSound(const QByteArray &packet)
{
    const QByteArray body = packet.left(packet.size() - 2);
    // The CRC is in the last two bytes, high byte first. It covers the whole packet before them,
    // including the start byte and both block number bytes.
    const quint16 sent = quint16(quint8(packet.at(packet.size() - 2)) << 8 | quint8(packet.back()));
    return Crc(body) == sent;
}
