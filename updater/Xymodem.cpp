/*
 * Drives one firmware transfer over an ICom link as a chain of stages in start: an optional update
 * command, a wait for the head's "C", the header, numbered data blocks, then EOT and an empty end
 * packet. Each stage runs only when the one before returned Ok, and the first failing code is
 * returned. The packet builders read the image through XymodemFile and depend on the mode: mode 0
 * prepends SOH or STX and pads the header field to 128 bytes, and the other modes do neither.
 * Every step's message passes through SetLastErrorInfo into the run's log.
 */
#include "Xymodem.h"

#include "ComMessage.h"
#include "Crc16.h"
#include "ICom.h"
#include "XymodemFile.h"

#include <QDebug>
#include <QFileInfo>

namespace {
const QByteArray kUpdateCmd = QByteArrayLiteral("ZEKUPDATE");
const QByteArray kUpdateCmdAnswer = QByteArrayLiteral("ZEKSETOK");
} // namespace

Xymodem::Xymodem() = default;

Xymodem::Xymodem(ICom *com) : pCom(com) {}

Xymodem::~Xymodem()
{
    delete pFile;
}

void Xymodem::SetCom(ICom *com)
{
    pCom = com;
}

void Xymodem::SetFile(QString name)
{
    delete pFile;
    pFile = new XymodemFile(name);
    // An unreadable or empty file leaves no file set, so start later reports NoFile.
    if (pFile->FileSize() <= 0) {
        delete pFile;
        pFile = nullptr;
    }
}

void Xymodem::SetMode(QString mode)
{
    // Any other text selects mode 0.
    if (mode == QLatin1String("ymodem"))
        nMode = 1;
    else if (mode == QLatin1String("zmodem"))
        nMode = 2;
    else
        nMode = 0;
}

void Xymodem::SetTiming(const Timing &value)
{
    timing = value;
}

int Xymodem::start(bool sendUpdateCmd)
{
    strLog.clear();
    ComMessage msg;
    if (!pCom) {
        SetLastErrorInfo(QStringLiteral("com nullptr error"));
        return NoCom;
    }
    // Every run starts on a fresh connection.
    pCom->Close();
    // Close comes first, so IsOpen is normally false and Connect reuses the stored peer.
    if (!pCom->IsOpen() && !pCom->Connect(nullptr, nullptr)) {
        SetLastErrorInfo(QStringLiteral("Connect failed"));
        return ConnectFailed;
    }
    if (!pFile) {
        SetLastErrorInfo(QStringLiteral("file not available!"));
        return NoFile;
    }
    // Refused before a single byte goes out, so the head is left as it was.
    const QByteArray header = make_head_packet();
    if (header.isEmpty()) {
        SetLastErrorInfo(QStringLiteral("file name too long!"));
        return NameTooLong;
    }

    int result = sendUpdateCmd ? EnterUpdateMode(msg) : Ok;
    if (result == Ok)
        result = WaitForReady(msg);
    if (result == Ok)
        result = SendHeader(msg, header);
    if (result == Ok)
        result = SendBody(msg);
    if (result == Ok)
        result = EndTransfer(msg);
    return result;
}

QByteArray Xymodem::make_head_packet() const
{
    if (!pFile)
        return {};
    // Only the file's own name: the local folders are none of the head's business.
    QByteArray field = QFileInfo(pFile->FileName()).fileName().toUtf8();
    field.append('\0');
    field.append(QByteArray::number(pFile->FileSize()));
    // At least one 0x00 must follow the size digits so a receiver can find their end.
    if (field.size() >= kHeaderFieldSize)
        return {};

    // Example: "fw.bin" of 20480 bytes gives a field of 6 + 1 + 5 = 12 bytes; in mode 0 the packet
    // is SOH, 00, FF, those 12 bytes and 116 zeros before the CRC.
    QByteArray packet;
    if (nMode == 0)
        packet.append(SOH);
    packet.append('\x00');
    packet.append('\xFF');
    packet.append(field);
    if (nMode == 0)
        packet.append(QByteArray(kHeaderFieldSize - field.size(), '\0'));
    qDebug() << "xmode:" << packet.size();
    return AppendCrc16(packet);
}

QByteArray Xymodem::make_body_packet(int n)
{
    if (!pFile)
        return {};
    const QByteArray block = pFile->ReadBlock(n);
    if (block.isEmpty())
        return {};
    // Block numbers start at 1 and wrap from 0xFF to 0x00.
    const quint8 number = quint8((n + 1) & 0xFF);
    QByteArray packet;
    if (nMode == 0)
        packet.append(STX);
    packet.append(char(number));
    // Block number and complement always sum to 0xFF: block 0xFF pairs with 0x00.
    packet.append(char(0xFF - number));
    packet.append(block);
    return AppendCrc16(packet);
}

QByteArray Xymodem::make_end_packet() const
{
    QByteArray packet;
    if (nMode == 0)
        packet.append(SOH);
    packet.append('\x00');
    packet.append('\xFF');
    // The end packet is a header with an empty field: number 0, complement 0xFF and, in mode 0,
    // 128 zeros.
    if (nMode == 0)
        packet.append(QByteArray(kHeaderFieldSize, '\0'));
    return AppendCrc16(packet);
}

QByteArray Xymodem::make_eot_packet() const
{
    return QByteArray(1, EOT);
}

QByteArray Xymodem::make_cancel_packet() const
{
    return QByteArray(2, CAN);
}

void Xymodem::Send(ComMessage &msg, QByteArray data)
{
    msg.byteData = data;
    pCom->PutPacket(msg);
}

int Xymodem::SendAndWait(ComMessage &msg, QByteArray data, int ms)
{
    Send(msg, data);
    return RecvByte(msg, false, ms);
}

int Xymodem::RecvByte(ComMessage &msg, bool last, int ms)
{
    if (pCom->GetPacket(msg, ms) != 0 || msg.byteData.isEmpty())
        return kNoReply;
    // The qint8 cast maps bytes 0x80 to 0xFF onto -128 to -1, so no received byte can equal
    // kNoReply.
    return int(qint8(last ? msg.byteData.back() : msg.byteData.front()));
}

bool Xymodem::CloseCom()
{
    if (pCom)
        pCom->Close();
    return true;
}

void Xymodem::SetLastErrorInfo(QString message)
{
    strLastErrorInfo = message;
    qDebug() << "[YModem] Log:" << message;
    // The log gathers every message since start cleared it, each line ending in CRLF.
    strLog += message + QStringLiteral("\r\n");
}

QString Xymodem::GetLastErrorInfo() const
{
    return strLastErrorInfo;
}

QString Xymodem::GetLog() const
{
    return strLog;
}

int Xymodem::EnterUpdateMode(ComMessage &msg)
{
    SetLastErrorInfo(QStringLiteral("先发送一个ZEKUPDATE..."));
    const bool accepted = TryUpTo(timing.nUpdateCmdTries, [&]() {
        Send(msg, kUpdateCmd);
        if (pCom->GetPacket(msg, timing.nUpdateCmdWaitMs) != 0)
            return false;
        // The reply is cut at its first 0x00 before the search, so zero-padded text still matches;
        // either the answer text or a bare "C" counts.
        const QByteArray reply(msg.byteData.constData(),
                               int(qstrnlen(msg.byteData.constData(), uint(msg.byteData.size()))));
        qDebug() << "tmp.size:" << reply.size();
        return reply.contains(kUpdateCmdAnswer) || reply.contains(READY);
    });
    if (!accepted) {
        SetLastErrorInfo(QStringLiteral("下位机未进入升级模式，请重试！"));
        return NoUpdateMode;
    }
    SetLastErrorInfo(QStringLiteral("下位机进入升级模式,正在升级 请稍等..."));
    // The head may restart its link on entering the mode; a live link stays as it is.
    pCom->Connect(nullptr, nullptr);
    return Ok;
}

int Xymodem::WaitForReady(ComMessage &msg)
{
    SetLastErrorInfo(QStringLiteral("wait for the recv C..."));
    int attempt = 0;
    const bool ready = TryUpTo(timing.nReadyTries, [&]() {
        // This holds on exactly one attempt, the fifth by default, so the link is rebuilt at most
        // once per run; a value above nReadyTries never reconnects.
        if (++attempt == timing.nReconnectBeforeTry) {
            SetLastErrorInfo(QStringLiteral("reConnect..."));
            pCom->Close();
            pCom->Connect(nullptr, nullptr);
        }
        return RecvByte(msg, false, timing.nReadyWaitMs) == READY;
    });
    if (ready)
        return Ok;
    SetLastErrorInfo(QStringLiteral("wait for the recv C timeout..."));
    return NoUpdateMode;
}

int Xymodem::SendHeader(ComMessage &msg, const QByteArray &header)
{
    SetLastErrorInfo(QStringLiteral("send the header packet..."));
    const bool acked = TryUpTo(timing.nHeaderTries, [&]() {
        const int reply = SendAndWait(msg, header, timing.nHeaderWaitMs);
        if (reply == kNoReply)
            SetLastErrorInfo(QStringLiteral("sent header but no response!"));
        return reply == ACK;
    });
    if (acked)
        return Ok;
    SetLastErrorInfo(QStringLiteral("send the header packet timeout..."));
    return HeaderTimeout;
}

int Xymodem::SendBody(ComMessage &msg)
{
    const QString sending = QStringLiteral("send the body packet...");
    SetLastErrorInfo(sending);
    int budget = timing.nBodyRetries; // for the whole file: an ACK does not restore it
    int otherReplies = 0;
    // n advances only on ACK; a continue rebuilds and resends the same block, and the loop ends
    // with Ok once n passes the image's last block.
    for (int n = 0;;) {
        const QByteArray packet = make_body_packet(n);
        if (packet.isEmpty())
            return Ok;
        SetLastErrorInfo(sending + QString::number(n));
        const int reply = SendAndWait(msg, packet, timing.nBodyWaitMs);
        if (reply == ACK) {
            ++n;
            // Reset per block, so nBodyOtherReplies limits odd replies within one block; NAKs and
            // silences leave the count as it is.
            otherReplies = 0;
        } else if (reply == NAK || reply == kNoReply) {
            // With the default of 3, the first three NAKs or silences anywhere in the file cause a
            // resend, and the fourth aborts.
            if (budget-- > 0)
                continue;
            if (reply == NAK)
                return Abort(msg, BodyRejected, QString());
            return Abort(msg, BodyTimeout, QStringLiteral("timeout"));
        } else if (++otherReplies > timing.nBodyOtherReplies) {
            return Abort(msg, BodyBadReplies,
                         QStringLiteral("too many invalid replies to the body packet...") + QString::number(n));
        }
    }
}

int Xymodem::EndTransfer(ComMessage &msg)
{
    SetLastErrorInfo(QStringLiteral("send EOT"));
    if (!TryUpTo(timing.nEotTries,
                 [&]() { return SendAndWait(msg, make_eot_packet(), timing.nEotWaitMs) == ACK; }))
        return Abort(msg, EotNotAcked, QStringLiteral("send EOT but no ACK"));
    // Sends nothing here; it only listens for the head's "C" before the end packet.
    if (!TryUpTo(timing.nEndReadyTries,
                 [&]() { return RecvByte(msg, false, timing.nEotWaitMs) == READY; }))
        return Abort(msg, NoReadyAfterEot, QStringLiteral("wait for the recv C after EOT timeout..."));
    // A single try: anything but ACK, silence included, cancels with EndNotAcked.
    if (SendAndWait(msg, make_end_packet(), timing.nEndWaitMs) != ACK)
        return Abort(msg, EndNotAcked, QStringLiteral("Error -11"));
    SetLastErrorInfo(QStringLiteral("OK"));
    return Ok;
}

int Xymodem::Abort(ComMessage &msg, int code, const QString &message)
{
    // The rejected block's own line stays the last message when none is given.
    if (!message.isEmpty())
        SetLastErrorInfo(message);
    // Two CAN bytes go out whatever the stage, and no reply is awaited.
    Send(msg, make_cancel_packet());
    return code;
}

bool Xymodem::TryUpTo(int tries, const std::function<bool()> &attempt)
{
    // A tries value of 0 or less returns false without running attempt.
    for (int i = 0; i < tries; ++i) {
        if (attempt())
            return true;
    }
    return false;
}
