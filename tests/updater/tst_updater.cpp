/*
 * Tests the firmware updater from its packet bytes up to its window. The CRC-16 helpers and the
 * Xymodem packet builders are checked byte by byte. Xymodem::start then drives whole runs over
 * TcpCom: against an in-process FakeUpdateHead whose Script injects one kind of failure per row,
 * against an external relay, and against a separately built fake-head program. TcpCom and UdpCom
 * are probed for how they keep only the newest unread chunk, drop stale bytes and wait inside the
 * event loop, and MainWindow is driven by clicks while BoxWatcher answers its modal result box.
 * initTestCase must run first: it writes the three seeded images that every test reads and points
 * the default head address at this machine.
 */
#include "ComMessage.h"
#include "Crc16.h"
#include "DeviceAddress.h"
#include "DeviceDefaults.h"
#include "FakeUpdateHead.h"
#include "MainWindow.h"
#include "TcpCom.h"
#include "UdpCom.h"
#include "Xymodem.h"
#include "XymodemFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QMutexLocker>
#include <QSemaphore>
#include <QNetworkDatagram>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>
#include <QtTest>

#include <algorithm>
#include <ctime>

namespace {
const char kAck = 0x06;

// Waits short enough for a test, long enough for a loaded machine: a reply
// that comes late is taken for none, and a data packet or end packet has no
// try to spare, so those keep the program's own waits.
Xymodem::Timing FastTiming()
{
    Xymodem::Timing t;
    t.nUpdateCmdWaitMs = 500;
    t.nReadyWaitMs = 150;
    t.nHeaderWaitMs = 2000;
    t.nBodyWaitMs = 1000;
    t.nEotWaitMs = 500;
    t.nEndWaitMs = 1000;
    return t;
}

// Deterministic bytes for a seed, each drawn from 0 to 255: the same seed always yields the same
// image, so a failed comparison reproduces from run to run.
QByteArray Pattern(int size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes(size, '\0');
    for (char &b : bytes)
        b = char(random.bounded(256));
    return bytes;
}

// Texts of a QListWidget's items in row order, so a window's whole log can be compared as one
// QStringList.
QStringList Lines(QListWidget *list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

// Asks the system for a free port by listening on port 0, and returns it after the probe closes on
// return, so a connect to that port finds no listener.
quint16 UnusedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Lets a test see what a transport has received and not yet handed out, so
// it can wait for the receive thread instead of guessing how long it takes.
template <typename Com> class Probed : public Com
{
public:
    // Copies the bytes that the receive thread has stored and that GetPacket has not yet taken,
    // under the transport's own lock so the copy is not taken mid-write.
    QByteArray Buffered()
    {
        QMutexLocker locker(&this->mLock);
        return this->recvMsg.byteData;
    }
    // Permits left on the transport's semaphore; udpNewestDatagram waits for this to reach 1 to
    // know the first datagram arrived before it sends the second.
    int Permits() { return this->pSemaphore->available(); }
};

// Links com to a head listening on 127.0.0.1; the head's end of the link, or
// null when no link came about.
QTcpSocket *LinkToHead(QTcpServer &server, TcpCom &com)
{
    // Port 0 lets the system choose a free port, which serverPort() then reports.
    if (!server.listen(QHostAddress::LocalHost, 0))
        return nullptr;
    com.SetPeer(QStringLiteral("127.0.0.1"), server.serverPort());
    // The transport's wait runs this thread's events, so the server may have
    // taken the link in already.
    if (!com.Connect(nullptr, nullptr)
        || !QTest::qWaitFor([&server]() { return server.hasPendingConnections(); }, 5000))
        return nullptr;
    // The returned socket is the head's end of the link; callers hold it in a QScopedPointer and
    // write to it to play the head.
    return server.nextPendingConnection();
}

// Answers whatever is modal next (the success box) after noting what it said.
struct BoxWatcher
{
    // What the first modal message box showed; both stay empty if no box appeared before the test
    // reads them.
    QString title;
    QString text;
    // Where to save a grab of the whole primary screen while the box is up; an empty path takes no
    // screenshot.
    QString screenshot;
    QTimer timer;

    explicit BoxWatcher(const QString &shotPath = QString()) : screenshot(shotPath)
    {
        // Polling works because the run under test shows its box from inside the click, in a
        // nested modal loop that still fires this timer.
        timer.setInterval(50);
        QObject::connect(&timer, &QTimer::timeout, [this]() {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // Ticks do nothing until a visible modal box exists; the first one found stops the
            // timer, so one watcher answers one box only.
            if (!box || !box->isVisible())
                return;
            timer.stop();
            title = box->windowTitle();
            text = box->text();
            if (!screenshot.isEmpty())
                QGuiApplication::primaryScreen()->grabWindow(0).save(screenshot);
            // Clicking Yes closes the box and lets the window's run return to the test.
            box->button(QMessageBox::Yes)->click();
        });
        timer.start();
    }
};
} // namespace

// Registers Script with the meta-type system, so faults_data can add it as a QTest column and
// faults can QFETCH it by value.
Q_DECLARE_METATYPE(FakeUpdateHead::Script)

class TestUpdater : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void crcCheckValues();
    void headerAndDataPackets();
    void exactBlocksNeedNoFill();
    void blockNumbersWrap();
    void otherPacketModes();
    void imageIsReadOnce();

    void transfer_data();
    void transfer();
    void runLogInOrder();
    void faults_data();
    void faults();
    void refusalsBeforeSending();
    void lrzszReceivesImage();

    void tcpWaitKeepsEventsFlowing();
    void tcpConnectToNothingFailsFast();
    void tcpStaleBytesAreDropped();
    void tcpNewestChunkWins();
    void tcpCloseWithoutConnect();
    void udpNewestDatagram();
    void udpDestination_data();
    void udpDestination();

    void windowDefaults();
    void windowSuccessfulRun();
    void windowFailureAndRefusals();
    void windowCloseWaitsForUpdate();
    void windowEndsTheLinkAfterARun();
    void fakeUpdateHeadProgram();

private:
    QString WriteImage(const QString &name, const QByteArray &bytes);

    // Holds every image WriteImage writes, for the whole run; fakeUpdateHeadProgram declares a
    // local dir that hides this one.
    QTemporaryDir dir;
    QMap<int, QString> images; // size -> path
    // Size to the exact bytes written, for comparing what a receiver got.
    QMap<int, QByteArray> contents;
};

void TestUpdater::initTestCase()
{
    QVERIFY(dir.isValid());
    // The window's default head address must never leave this machine.
    qputenv("ARDVANE_SONAR_ADDR", "127.0.0.1:2040");
    // The transports narrate every chunk; only the tests that look at it want it.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    // The window tests show and close windows; without this, closing the last one would quit the
    // application between tests.
    QApplication::setQuitOnLastWindowClosed(false);
    // 2048 bytes fill two 1024-byte blocks exactly, 2500 ends in a short block of 452 bytes, and
    // 300000 needs 293 blocks, enough for block numbers to wrap past 0xFF.
    for (int size : {2048, 2500, 300000}) {
        contents[size] = Pattern(size, quint32(size));
        images[size] = WriteImage(QStringLiteral("fw-%1.bin").arg(size), contents[size]);
    }
}

// Writes the bytes under name in the shared directory and truncates any earlier file of that name.
// It returns the path, or an empty string when opening or writing fails; imageIsReadOnce relies on
// the overwrite.
QString TestUpdater::WriteImage(const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

void TestUpdater::crcCheckValues()
{
    const QByteArray check("123456789");
    // The program's Crc16 and the fake head's own Crc must give the same check value, since the
    // head checks every packet the program sends.
    QCOMPARE(Crc16(check, check.size()), quint16(0x31C3));
    QCOMPARE(FakeUpdateHead::Crc(check), quint16(0x31C3));
    // Past the end counts as zero bytes.
    QCOMPARE(Crc16(QByteArray("12"), 4), Crc16(QByteArray("12\0\0", 4), 4));

    QByteArray packet = check;
    // AppendCrc16 adds the CRC high byte first, 0x31 then 0xC3 for this input.
    AppendCrc16(packet);
    QCOMPARE(packet.right(2), QByteArray("\x31\xC3"));
    QVERIFY(CheckCrc16(packet));
    // Changing one byte, '4' to 'x', must make the stored CRC fail.
    packet[3] = 'x';
    QVERIFY(!CheckCrc16(packet));
}

void TestUpdater::headerAndDataPackets()
{
    Xymodem modem;
    modem.SetFile(images[2500]);
    // In the default mode the header is 133 bytes: SOH 0x01, block number 0 and its complement
    // 0xFF, a 128-byte field, and a two-byte CRC.
    const QByteArray head = modem.make_head_packet();
    QCOMPARE(head.size(), 133);
    QCOMPARE(head.left(3), QByteArray("\x01\x00\xFF", 3));
    // The field holds the file's base name rather than the path given to SetFile, then a 0x00, the
    // size in decimal digits, and zeros up to 128 bytes.
    QByteArray field("fw-2500.bin");
    field += '\0';
    field += "2500";
    field += QByteArray(128 - field.size(), '\0');
    QCOMPARE(head.mid(3, 128), field);
    // The CRC covers the 131 bytes before it and is stored high byte first.
    QCOMPARE(FakeUpdateHead::Crc(head.left(131)), quint16(quint8(head[131]) << 8 | quint8(head[132])));

    const QByteArray &image = contents[2500];
    // Index n is the 0-based block. Its packet carries STX 0x02, the number n + 1 and its
    // complement 0xFF - n, 1024 data bytes and a CRC, so 3 + 1024 + 2 = 1029 bytes.
    for (int n = 0; n < 3; ++n) {
        const QByteArray body = modem.make_body_packet(n);
        QCOMPARE(body.size(), 1029);
        QCOMPARE(quint8(body[0]), quint8(0x02));
        QCOMPARE(quint8(body[1]), quint8(n + 1));
        QCOMPARE(quint8(body[2]), quint8(0xFE - n));
        QCOMPARE(FakeUpdateHead::Crc(body.left(1027)), quint16(quint8(body[1027]) << 8 | quint8(body[1028])));
        if (n < 2)
            QCOMPARE(body.mid(3, 1024), image.mid(n * 1024, 1024));
    }
    // 2500 - 2048 leaves 452 bytes for the third block, which is filled out with 1024 - 452 = 572
    // zeros; index 3 lies past the end and gives an empty packet.
    const QByteArray last = modem.make_body_packet(2);
    QCOMPARE(last.mid(3, 452), image.mid(2048));
    QCOMPARE(last.mid(3 + 452, 572), QByteArray(572, '\0'));
    QVERIFY(modem.make_body_packet(3).isEmpty());

    // The end packet is a header whose 128-byte field is all zeros.
    const QByteArray end = modem.make_end_packet();
    QCOMPARE(end.size(), 133);
    QCOMPARE(end.left(131), QByteArray("\x01\x00\xFF", 3) + QByteArray(128, '\0'));
    QVERIFY(CheckCrc16(end));
    // EOT is the single byte 0x04, and cancel is two CAN bytes 0x18.
    QCOMPARE(modem.make_eot_packet(), QByteArray("\x04"));
    QCOMPARE(modem.make_cancel_packet(), QByteArray("\x18\x18"));
}

void TestUpdater::exactBlocksNeedNoFill()
{
    // XymodemFile reads 1024-byte blocks by default; 2048 bytes fill blocks 0 and 1 exactly, so
    // block 1 needs no fill and block 2 is empty.
    XymodemFile file(images[2048]);
    QCOMPARE(file.FileSize(), 2048);
    QCOMPARE(file.FileName(), images[2048]);
    QCOMPARE(file.ReadBlock(1), contents[2048].mid(1024));
    QVERIFY(file.ReadBlock(2).isEmpty());
    // With 1000-byte blocks, block 2 starts at offset 2000 and holds the last 48 bytes plus 952
    // zeros.
    file.SetBlockSize(1000);
    QCOMPARE(file.ReadBlock(2), contents[2048].mid(2000) + QByteArray(952, '\0'));
}

void TestUpdater::blockNumbersWrap()
{
    Xymodem modem;
    modem.SetFile(images[300000]);
    // Index 254 is block 255 (0xFF); index 255 gives 256 & 0xFF = 0 with complement 0xFF; index
    // 256 is block 1 again.
    QCOMPARE(quint8(modem.make_body_packet(254)[1]), quint8(0xFF));
    QCOMPARE(quint8(modem.make_body_packet(255)[1]), quint8(0x00));
    QCOMPARE(quint8(modem.make_body_packet(255)[2]), quint8(0xFF));
    QCOMPARE(quint8(modem.make_body_packet(256)[1]), quint8(0x01));
    // 300000 bytes need 293 blocks (292 × 1024 = 299008, with 992 bytes left), so 292 is the last
    // index and 293 lies past the end.
    QVERIFY(!modem.make_body_packet(292).isEmpty());
    QVERIFY(modem.make_body_packet(293).isEmpty());
}

void TestUpdater::otherPacketModes()
{
    Xymodem modem;
    modem.SetFile(images[2500]);
    // In "ymodem" and "zmodem" mode the packets have no leading SOH or STX and the header is not
    // padded. It holds the block number and its complement, the name, 0x00, the size digits and
    // the CRC: 18 + 2 bytes here.
    for (const char *mode : {"ymodem", "zmodem"}) {
        modem.SetMode(QString::fromLatin1(mode));
        const QByteArray head = modem.make_head_packet();
        QByteArray expected("\x00\xFF" "fw-2500.bin\0" "2500", 18);
        QCOMPARE(head, AppendCrc16(expected));
        // A body packet is 2 + 1024 + 2 = 1028 bytes and starts with block 1 and its complement
        // 0xFE; the end packet is four bytes with a valid CRC.
        QCOMPARE(modem.make_body_packet(0).size(), 1028);
        QCOMPARE(modem.make_body_packet(0).left(2), QByteArray("\x01\xFE"));
        QCOMPARE(modem.make_end_packet().size(), 4);
        QVERIFY(CheckCrc16(modem.make_end_packet()));
    }
    modem.SetMode(QStringLiteral("YMODEM")); // case matters: anything else is mode 0
    QCOMPARE(modem.make_head_packet().size(), 133);
}

void TestUpdater::imageIsReadOnce()
{
    // Overwriting the file after the XymodemFile exists must not change what it serves: the size
    // and the blocks stay those of the 1500 bytes of 'a'.
    const QString path = WriteImage(QStringLiteral("changing.bin"), QByteArray(1500, 'a'));
    XymodemFile file(path);
    QVERIFY(WriteImage(QStringLiteral("changing.bin"), QByteArray(3000, 'b')) == path);
    QCOMPARE(file.FileSize(), 1500);
    // Block 1 holds 1500 - 1024 = 476 bytes, followed by 548 zeros of fill.
    QCOMPARE(file.ReadBlock(1), QByteArray(476, 'a') + QByteArray(548, '\0'));
    QVERIFY(file.ReadBlock(2).isEmpty());

    // A missing file behaves as an empty one: size 0 and no blocks.
    XymodemFile missing(dir.filePath(QStringLiteral("missing.bin")));
    QCOMPARE(missing.FileSize(), 0);
    QVERIFY(missing.ReadBlock(0).isEmpty());
}

void TestUpdater::transfer_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("2048 bytes, two full blocks") << 2048;
    QTest::newRow("2500 bytes, short last block") << 2500;
    QTest::newRow("300000 bytes, block numbers wrap") << 300000;
}

void TestUpdater::transfer()
{
    QFETCH(int, size);
    FakeUpdateHead head;
    TcpCom com;
    com.SetPeer(QStringLiteral("127.0.0.1"), head.Port());
    Xymodem modem;
    modem.SetCom(&com);
    modem.SetFile(images[size]);

    // start(true) sends the update command first, then runs the whole transfer, returning 0 with
    // the error text "OK".
    QCOMPARE(modem.start(true), 0);
    QCOMPARE(modem.GetLastErrorInfo(), QStringLiteral("OK"));
    // The head may still be handling the end of the run when start returns, so this polls until it
    // reports finished.
    QTRY_VERIFY(head.Finished());
    QCOMPARE(head.Faults(), QStringList());
    QCOMPARE(head.HeaderName(), QFileInfo(images[size]).fileName());
    QCOMPARE(head.HeaderSize(), qint64(size));
    QCOMPARE(head.ReceivedImage(), contents[size]);
    // Every block in order, numbers wrapping after 0xFF. A block sent again
    // because its ACK came late on a busy machine is no fault.
    QList<int> numbers = head.BlockNumbers();
    // std::unique drops only adjacent repeats, so a resent block collapses into one while a block
    // out of order would still show.
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    QList<int> expected;
    // (size + 1023) / 1024 rounds up to whole blocks: 2500 gives 3, numbered 1, 2 and 3; 300000
    // gives 293, wrapping to 0 after 255.
    for (int n = 0; n < (size + 1023) / 1024; ++n)
        expected << ((n + 1) & 0xFF);
    QCOMPARE(numbers, expected);
    QVERIFY(!head.Cancelled());
    QVERIFY(com.IsOpen()); // the link stays up after a run
}

void TestUpdater::runLogInOrder()
{
    FakeUpdateHead head;
    TcpCom com;
    com.SetPeer(QStringLiteral("127.0.0.1"), head.Port());
    Xymodem modem(&com);
    modem.SetFile(images[2048]);
    QCOMPARE(modem.start(true), 0);
    // The log is an exact sequence of CRLF-ended lines: the command, update mode entered, the wait
    // for C, the header, three body-packet lines for this two-block image, EOT, and OK.
    QCOMPARE(modem.GetLog(),
             QStringLiteral("先发送一个ZEKUPDATE...\r\n下位机进入升级模式,正在升级 请稍等...\r\n"
                            "wait for the recv C...\r\nsend the header packet...\r\n"
                            "send the body packet...\r\nsend the body packet...0\r\nsend the body packet...1\r\n"
                            "send EOT\r\nOK\r\n"));

    // Without the command the head is taken to be in update mode already;
    // a second run starts a fresh log on a fresh link.
    QCOMPARE(modem.start(false), 0);
    // UpdateCommands stays at 1 because start(false) skips the command, and Connections reaches 2
    // because each run opens its own link.
    QVERIFY(modem.GetLog().startsWith(QStringLiteral("wait for the recv C...\r\n")));
    QCOMPARE(head.UpdateCommands(), 1);
    QCOMPARE(head.Connections(), 2);
}

void TestUpdater::faults_data()
{
    QTest::addColumn<FakeUpdateHead::Script>("script");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("cancelSent");

    using S = FakeUpdateHead::Script;
    // Every row copies the default script, which completes a run, and changes only the fields for
    // the failure it tests.
    S s;
    S silentCmd = s;
    silentCmd.bAnswerUpdateCmd = false;
    // An unanswered command and a refused one both end with code -3, and no CAN is expected.
    QTest::newRow("command unanswered") << silentCmd << -3 << "下位机未进入升级模式，请重试！" << false;
    S refused = s;
    refused.updateReply = "BUSY";
    refused.bEnterUpdateMode = false;
    QTest::newRow("command refused") << refused << -3 << "下位机未进入升级模式，请重试！" << false;
    S noReady = s;
    noReady.bSendReady = false;
    QTest::newRow("no C") << noReady << -3 << "wait for the recv C timeout..." << false;
    S nakHeader = s;
    nakHeader.nNakHeaders = 3;
    // Three NAKs of the header use up its tries (-7), while two are absorbed further down; a body
    // block allows one more, so four NAKs give -8 and three are absorbed.
    QTest::newRow("header NAKed three times") << nakHeader << -7 << "send the header packet timeout..." << false;
    S nak4 = s;
    nak4.nNakBlocks = 4;
    QTest::newRow("fourth NAK") << nak4 << -8 << "send the body packet...0" << true;
    S silent = s;
    silent.nSilentFromBlock = 1;
    // A head that goes silent and one that closes the link both end as -9 "timeout", but only the
    // silent head is still there to receive a CAN.
    QTest::newRow("silent at block 1") << silent << -9 << "timeout" << true;
    S closes = s;
    closes.nCloseAtBlock = 2;
    QTest::newRow("link closed at block 2") << closes << -9 << "timeout" << false;
    S cancels = s;
    cancels.nCancelAtBlock = 1;
    // Two CAN bytes in reply to block 1 count as invalid replies and end the run with -10.
    QTest::newRow("CAN CAN for block 1") << cancels << -10 << "too many invalid replies to the body packet...1" << true;
    S noEotAck = s;
    noEotAck.bAckEot = false;
    // After the last block the head must ACK the EOT (-12), send C again (-13) and ACK the end
    // packet (-11); a failure at any of these steps still sends CAN.
    QTest::newRow("EOT never acknowledged") << noEotAck << -12 << "send EOT but no ACK" << true;
    S noReadyAfterEot = s;
    noReadyAfterEot.bReadyAfterEot = false;
    QTest::newRow("no C after EOT") << noReadyAfterEot << -13 << "wait for the recv C after EOT timeout..." << true;
    S noEndAck = s;
    noEndAck.bAckEnd = false;
    QTest::newRow("end packet unacknowledged") << noEndAck << -11 << "Error -11" << true;

    S nak3 = s;
    nak3.nNakBlocks = 3;
    QTest::newRow("three NAKs absorbed") << nak3 << 0 << "OK" << false;
    S nakHeader2 = s;
    nakHeader2.nNakHeaders = 2;
    QTest::newRow("two header NAKs absorbed") << nakHeader2 << 0 << "OK" << false;
    // A head that drops and reopens its link after the command, or one that replies "C" to the
    // command, must still lead to a complete run.
    S restart = s;
    restart.bRestartAfterUpdateCmd = true;
    QTest::newRow("head restarts its link") << restart << 0 << "OK" << false;
    S answersC = s;
    answersC.updateReply = "C";
    QTest::newRow("C accepts the command") << answersC << 0 << "OK" << false;
}

void TestUpdater::faults()
{
    QFETCH(FakeUpdateHead::Script, script);
    QFETCH(int, code);
    QFETCH(QString, message);
    QFETCH(bool, cancelSent);

    FakeUpdateHead head(script);
    TcpCom com;
    com.SetPeer(QStringLiteral("127.0.0.1"), head.Port());
    Xymodem modem(&com);
    modem.SetTiming(FastTiming());
    modem.SetFile(images[2500]);

    QCOMPARE(modem.start(true), code);
    QCOMPARE(modem.GetLastErrorInfo(), message);
    // Whatever the outcome, the last line of the log is the error text.
    QVERIFY(modem.GetLog().endsWith(message + QStringLiteral("\r\n")));
    // A CAN may arrive after start returns, so it is polled for; when none is expected, it is
    // checked once.
    if (cancelSent)
        QTRY_VERIFY(head.Cancelled());
    else
        QVERIFY(!head.Cancelled());
    // The fake head records any protocol breach it sees, and none is allowed, even in runs that
    // fail.
    QCOMPARE(head.Faults(), QStringList());
    if (code == 0) {
        QTRY_VERIFY(head.Finished());
        QCOMPARE(head.ReceivedImage(), contents[2500]);
    }
}

void TestUpdater::refusalsBeforeSending()
{
    Xymodem modem;
    // Each refusal has its own code and text: no transport gives -1, a failed connect -2, an empty
    // or missing file -4, and a name too long for the header -5.
    QCOMPARE(modem.start(true), -1);
    QCOMPARE(modem.GetLastErrorInfo(), QStringLiteral("com nullptr error"));

    TcpCom nowhere;
    nowhere.SetPeer(QStringLiteral("127.0.0.1"), UnusedPort());
    modem.SetCom(&nowhere);
    modem.SetFile(images[2048]);
    QCOMPARE(modem.start(true), -2);
    QCOMPARE(modem.GetLastErrorInfo(), QStringLiteral("Connect failed"));

    FakeUpdateHead head;
    TcpCom com;
    com.SetPeer(QStringLiteral("127.0.0.1"), head.Port());
    modem.SetCom(&com);
    for (const QString &unusable : {WriteImage(QStringLiteral("empty.bin"), QByteArray()),
                                    dir.filePath(QStringLiteral("missing.bin"))}) {
        modem.SetFile(unusable);
        QCOMPARE(modem.start(true), -4);
        QCOMPARE(modem.GetLastErrorInfo(), QStringLiteral("file not available!"));
    }

    // 128 bytes hold the name, a 0x00, the size digits and at least one 0x00.
    const QString fits = WriteImage(QString(122, QLatin1Char('n')), QByteArray(1000, 'x'));
    // 122 name bytes + 0x00 + "1000" make 127, leaving the one trailing zero. 123 name bytes fill
    // all 128 and leave none, so the header cannot be built.
    const QString tooLong = WriteImage(QString(123, QLatin1Char('n')), QByteArray(1000, 'x'));
    modem.SetFile(tooLong);
    QVERIFY(modem.make_head_packet().isEmpty());
    QCOMPARE(modem.start(true), -5);
    QCOMPARE(modem.GetLastErrorInfo(), QStringLiteral("file name too long!"));
    // After a short wait the head has still received nothing: the run is refused before any byte,
    // command included, is sent.
    QTest::qWait(100);
    QCOMPARE(head.BytesReceived(), qint64(0));
    modem.SetFile(fits);
    QCOMPARE(modem.make_head_packet().mid(3, 128).right(1), QByteArray(1, '\0'));
    // A multi-byte name counts in UTF-8 bytes.
    modem.SetFile(WriteImage(QString(41, QChar(0x56FA)), QByteArray(1000, 'x')));
    // 41 × U+56FA at three UTF-8 bytes each makes 123 bytes, one too many, though the name is only
    // 41 characters.
    QVERIFY(modem.make_head_packet().isEmpty());
}

void TestUpdater::lrzszReceivesImage()
{
    QTemporaryDir received;
    const QString tracePath = dir.filePath(QStringLiteral("relay-trace.txt"));
    QProcess relay;
    relay.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The relay is a Python script whose path comes from the build. It gets the directory to
    // receive into and a trace file, and prints its listening port as its first line.
    relay.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral(KOBBEL_RELAY_SCRIPT), received.path(), tracePath});
    QVERIFY2(relay.waitForReadyRead(10000), "the relay did not start");
    const int port = relay.readLine().trimmed().toInt();
    QVERIFY(port > 0);

    TcpCom com;
    com.SetPeer(QStringLiteral("127.0.0.1"), port);
    Xymodem modem(&com);
    modem.SetFile(images[300000]);
    const int result = modem.start(true);
    // On failure, the end of the relay's trace goes to the test output beside the end of the
    // program's log.
    if (result != 0) {
        QFile trace(tracePath);
        trace.open(QIODevice::ReadOnly);
        qWarning().noquote() << trace.readAll().right(3000);
    }
    QVERIFY2(result == 0, qPrintable(modem.GetLog().right(600)));
    QVERIFY(relay.waitForFinished(10000));
    QCOMPARE(relay.exitCode(), 0);

    // The file is written under the base name the header carried.
    QFile written(received.filePath(QStringLiteral("fw-300000.bin")));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), contents[300000]);
}

void TestUpdater::tcpWaitKeepsEventsFlowing()
{
    QTcpServer silentHead;
    QVERIFY(silentHead.listen(QHostAddress::LocalHost, 0));
    TcpCom com;
    com.SetPeer(QStringLiteral("127.0.0.1"), silentHead.serverPort());
    QVERIFY(com.Connect(nullptr, nullptr));
    QVERIFY(com.IsOpen());

    // A 10 ms ticker counts event-loop turns while GetPacket waits for a reply that never comes.
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&ticks]() { ++ticks; });
    ticker.start(10);
    ComMessage msg;
    QElapsedTimer clock;
    clock.start();
    const std::clock_t cpuBefore = std::clock();
    QCOMPARE(com.GetPacket(msg, 1000), -1);
    const qint64 waited = clock.elapsed();
    const double cpuSeconds = double(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
    // The wait lasts at least the 1000 ms asked for, with 900 ms to spare for a loaded machine.
    QVERIFY2(waited >= 1000 && waited < 1900, qPrintable(QString::number(waited)));
    // A loaded machine skips ticks; that any come at all shows the loop runs.
    QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
    // Sleeping in the event loop, not polling: a spinning wait burns the whole second.
    QVERIFY2(cpuSeconds < 0.5, qPrintable(QString::number(cpuSeconds)));

    // A timeout of -1 means the transport's own nTimeout, here 300 ms.
    com.nTimeout = 300;
    clock.restart();
    QCOMPARE(com.GetPacket(msg, -1), -1);
    QVERIFY(clock.elapsed() >= 300);
    QVERIFY(com.Close());
    QVERIFY(!com.IsOpen());
}

void TestUpdater::tcpConnectToNothingFailsFast()
{
    TcpCom com;
    QElapsedTimer clock;
    clock.start();
    // Connect takes the host and the port as text; a refused local port must fail within 3 s.
    QVERIFY(!com.Connect("127.0.0.1", QByteArray::number(UnusedPort()).constData()));
    QVERIFY(clock.elapsed() < 3000);
    QVERIFY(!com.IsOpen());
    QVERIFY(!com.Connect("not-an-address", "2040")); // no name lookup
    // The log names the port by its number, whatever the text looked like.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=true"));
    const quint16 unused = UnusedPort();
    QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("tcp com: \"connectToHost 127.0.0.1 port:%1\"").arg(unused)));
    // ignoreMessage also requires the message to appear: the port text with a leading "0" must
    // parse as the same number and be logged without the zero.
    QVERIFY(!com.Connect("127.0.0.1", QByteArray("0" + QByteArray::number(unused)).constData()));
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    // 70000 exceeds 65535, so it is refused.
    QVERIFY(!com.Connect("127.0.0.1", "70000"));
}

void TestUpdater::tcpStaleBytesAreDropped()
{
    QTcpServer server;
    Probed<TcpCom> com;
    QScopedPointer<QTcpSocket> head(LinkToHead(server, com));
    QVERIFY(head);

    // Bytes from before a request are no answer to it.
    head->write("stale");
    // QTRY waits until the receive thread has stored the bytes, so they are already buffered when
    // PutPacket runs.
    QTRY_COMPARE(com.Buffered(), QByteArray("stale"));
    ComMessage msg;
    msg.byteData = "ask";
    com.PutPacket(msg);
    // PutPacket drops what was buffered before it, so GetPacket finds no answer and times out at
    // -1, while the request still reaches the head.
    QCOMPARE(com.GetPacket(msg, 300), -1);
    QTRY_VERIFY(head->bytesAvailable() >= 3);
    QCOMPARE(head->readAll(), QByteArray("ask"));

    // An answer that comes at once is kept, however fast.
    connect(head.data(), &QTcpSocket::readyRead, [&head]() { head->write(head->readAll().toUpper()); });
    msg.byteData = "again";
    com.PutPacket(msg);
    QCOMPARE(com.GetPacket(msg, 1000), 0);
    QCOMPARE(msg.byteData, QByteArray("AGAIN"));

    // A run starts on a fresh link; a "C" left over from the last one must
    // not pass for the head being ready on this one.
    head->write("C");
    QTRY_COMPARE(com.Buffered(), QByteArray("C"));
    // Close, then Connect with null host and port, which reuses the peer set by LinkToHead; the
    // buffered C does not survive the reconnect.
    QVERIFY(com.Close());
    QVERIFY(com.Connect(nullptr, nullptr));
    QCOMPARE(com.GetPacket(msg, 300), -1);
}

void TestUpdater::tcpNewestChunkWins()
{
    QTcpServer server;
    Probed<TcpCom> com;
    QScopedPointer<QTcpSocket> head(LinkToHead(server, com));
    QVERIFY(head);
    // Each chunk is in the buffer before the next leaves, so they stay two.
    head->write("one");
    QTRY_COMPARE(com.Buffered(), QByteArray("one"));
    head->write("two");
    QTRY_COMPARE(com.Buffered(), QByteArray("two"));
    ComMessage msg;
    // The transport keeps only the newest unread chunk: "two" replaced "one", and once it is taken
    // the buffer is empty.
    QCOMPARE(com.GetPacket(msg, 500), 0);
    QCOMPARE(msg.byteData, QByteArray("two"));
    QCOMPARE(com.GetPacket(msg, 200), -1); // taken once only
}

void TestUpdater::tcpCloseWithoutConnect()
{
    TcpCom com;
    QElapsedTimer clock;
    clock.start();
    // Close on a transport that never connected returns true at once.
    QVERIFY(com.Close());
    QVERIFY(clock.elapsed() < 1000); // no receive thread to wait for
    // Without a link, Reserved1 answers 0 and Reserved2 simply returns.
    QCOMPARE(com.Reserved1(7), 0);
    com.Reserved2(7);
    ComMessage msg;
    msg.byteData = "nowhere";
    com.PutPacket(msg); // not connected: nothing to send to
}

void TestUpdater::udpNewestDatagram()
{
    Probed<UdpCom> com;
    // Port "0" binds a port the system chooses, which BoundPort() reports.
    QVERIFY(com.Connect("127.0.0.1", "0"));
    QVERIFY(com.IsOpen());
    const quint16 port = com.BoundPort();
    QVERIFY(port != 0);

    QUdpSocket peer;
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=true"));
    // The transport logs this when a datagram arrives while the previous one is still untaken;
    // ignoreMessage turns its absence into a failure.
    QTest::ignoreMessage(QtDebugMsg, "E> UdpCom::Udp_ReadyRead() sem not zero!");
    peer.writeDatagram("first", QHostAddress::LocalHost, port);
    // One permit means the first datagram is buffered; the second then replaces it rather than
    // adding a second permit.
    QTRY_COMPARE(com.Permits(), 1);
    peer.writeDatagram("second", QHostAddress::LocalHost, port);
    QTRY_COMPARE(com.Buffered(), QByteArray("second"));
    ComMessage msg;
    QCOMPARE(com.GetPacket(msg, 1000), 0);
    QCOMPARE(msg.byteData, QByteArray("second"));
    // Only one packet is handed out, so the second GetPacket times out.
    QCOMPARE(com.GetPacket(msg, 100), -1);
    QVERIFY(com.Close());
    // Only now has the receive thread surely said all it had to say.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    QVERIFY(!com.IsOpen());

    UdpCom elsewhere; // an address of no local interface cannot be bound
    QVERIFY(!elsewhere.Connect("192.0.2.1", "0"));
    QVERIFY(!elsewhere.IsOpen());
}

void TestUpdater::udpDestination_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("sent");
    // PutPacket sends only to "UDP." + a numeric IPv4 address + "." + a numeric port; lower-case
    // "udp", another protocol, a host name or a port followed by text send nothing.
    QTest::newRow("UDP.ip.port") << "UDP.127.0.0.1.%1" << true;
    QTest::newRow("lower-case udp") << "udp.127.0.0.1.%1" << false;
    QTest::newRow("TCP") << "TCP.127.0.0.1.%1" << false;
    QTest::newRow("host name") << "UDP.localhost.%1" << false;
    QTest::newRow("no port") << "UDP.127.0.0.1.%1x" << false;
}

void TestUpdater::udpDestination()
{
    QFETCH(QString, pattern);
    QFETCH(bool, sent);
    QUdpSocket peer;
    QVERIFY(peer.bind(QHostAddress(QHostAddress::LocalHost), 0));
    UdpCom com;
    ComMessage msg;
    msg.strAddress = pattern.arg(peer.localPort());
    msg.byteData = "datagram";
    com.PutPacket(msg);
    // Long enough for a loaded machine when it comes; short when it must not.
    QCOMPARE(peer.waitForReadyRead(sent ? 5000 : 500), sent);
    if (sent)
        QCOMPARE(peer.receiveDatagram().data(), QByteArray("datagram"));
}

void TestUpdater::windowDefaults()
{
    const DeviceAddress fromTest = DeviceAddress::DefaultSonarHead();
    QCOMPARE(fromTest.strHost, QStringLiteral("127.0.0.1"));
    QCOMPARE(fromTest.nPort, 2040);
    MainWindow w;
    QCOMPARE(w.windowTitle(), QStringLiteral("ZEK-固件升级（YModem）"));
    QCOMPARE(w.size(), QSize(530, 763));
    QCOMPARE(w.findChild<QLineEdit *>("strIP")->text(), QStringLiteral("127.0.0.1"));
    QCOMPARE(w.findChild<QLineEdit *>("nPort")->text(), QStringLiteral("2040"));
    // The image path field starts filled, the update command is on by default, and the log is off.
    QVERIFY(!w.findChild<QLineEdit *>("strBinFilePath")->text().isEmpty());
    QVERIFY(w.findChild<QCheckBox *>("bSendZEKUPDATE")->isChecked());
    QVERIFY(!w.findChild<QCheckBox *>("bShowLog")->isChecked());

    // The port of the variable counts as much as its host.
    qputenv("ARDVANE_SONAR_ADDR", "127.0.0.9:2041");
    const DeviceAddress overridden = DeviceAddress::DefaultSonarHead();
    QCOMPARE(overridden.strHost, QStringLiteral("127.0.0.9"));
    QCOMPARE(overridden.nPort, 2041);
    MainWindow other;
    QCOMPARE(other.findChild<QLineEdit *>("nPort")->text(), QStringLiteral("2041"));

    // Unset or unusable, the head's address is the station's own default.
    DeviceAddress shared;
    // ARDVANE_DEFAULT_SONAR_HEAD is the default fixed at build time; each unusable value (empty,
    // no port, a non-numeric port, a port over 65535) must fall back to it.
    QVERIFY(DeviceAddress::Parse(QString::fromLatin1(ARDVANE_DEFAULT_SONAR_HEAD), shared));
    for (const char *value : {"", "127.0.0.9", "127.0.0.9:http", "127.0.0.9:70000"}) {
        qputenv("ARDVANE_SONAR_ADDR", value);
        const DeviceAddress fallback = DeviceAddress::DefaultSonarHead();
        QCOMPARE(fallback.strHost, shared.strHost);
        QCOMPARE(fallback.nPort, shared.nPort);
    }
    qunsetenv("ARDVANE_SONAR_ADDR");
    QCOMPARE(DeviceAddress::DefaultSonarHead().strHost, shared.strHost);
    // Restores the value initTestCase set, for the tests that follow.
    qputenv("ARDVANE_SONAR_ADDR", "127.0.0.1:2040");
}

void TestUpdater::windowSuccessfulRun()
{
    FakeUpdateHead head;
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.findChild<QLineEdit *>("strIP")->setText(QStringLiteral("127.0.0.1"));
    w.findChild<QLineEdit *>("nPort")->setText(QString::number(head.Port()));
    w.findChild<QLineEdit *>("strBinFilePath")->setText(images[2500]);
    // One click turns the log on, and the run's full log then becomes the list's last item.
    w.findChild<QCheckBox *>("bShowLog")->click();

    BoxWatcher box(QStringLiteral("kobbel_success.png"));
    // The click returns only after the run and its success box, which BoxWatcher answered and
    // screenshotted meanwhile.
    QTest::mouseClick(w.findChild<QPushButton *>("pushButton"), Qt::LeftButton);
    QCOMPARE(box.title, QStringLiteral("Kobbel"));
    QCOMPARE(box.text, QStringLiteral("更新成功，请重启设备"));
    QCOMPARE(head.ReceivedImage(), contents[2500]);

    const QStringList lines = Lines(w.findChild<QListWidget *>("listLog"));
    // Six items: the start line, the target, the result, an empty line, the log heading, and the
    // whole modem log as one item.
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines.mid(0, 5),
             QStringList({QStringLiteral("开始更新固件,请等待..."),
                          QStringLiteral("[Start]:127.0.0.1 %1").arg(head.Port()),
                          QStringLiteral("更新成功，请重启设备"), QString(), QStringLiteral("\r\n更新日志信息:")}));
    QVERIFY(lines[5].startsWith(QStringLiteral("先发送一个ZEKUPDATE...\r\n")));
    QVERIFY(lines[5].endsWith(QStringLiteral("send EOT\r\nOK\r\n")));
    // Both buttons are enabled again once the run is over.
    QVERIFY(w.findChild<QPushButton *>("pushButton")->isEnabled());
    QVERIFY(w.findChild<QPushButton *>("SelFileBtn")->isEnabled());
    QVERIFY(w.grab().save(QStringLiteral("kobbel_window.png")));
}

void TestUpdater::windowFailureAndRefusals()
{
    MainWindow w;
    w.show();
    auto *list = w.findChild<QListWidget *>("listLog");
    auto *port = w.findChild<QLineEdit *>("nPort");
    auto *start = w.findChild<QPushButton *>("pushButton");
    w.findChild<QLineEdit *>("strIP")->setText(QStringLiteral("127.0.0.1"));
    w.findChild<QLineEdit *>("strBinFilePath")->setText(images[2048]);

    port->setText(QString::number(UnusedPort()));
    QTest::mouseClick(start, Qt::LeftButton);
    // The first two lines announce the start and the target; a refused connect then adds the error
    // with code -2 and the failure line.
    QCOMPARE(Lines(list).mid(2), QStringList({QStringLiteral("Connect failed ErrorCode:-2"),
                                              QStringLiteral("更新失败,请重试")}));

    list->clear();
    // A port that is not a number, is zero or is negative is refused without adding any line to
    // the log.
    for (const char *unusable : {"2040x", "0", "-5"}) {
        port->setText(QString::fromLatin1(unusable));
        QTest::mouseClick(start, Qt::LeftButton);
        QCOMPARE(list->count(), 0);
    }
    // 2040 + 65536 would wrap onto port 2040.
    FakeUpdateHead head;
    // A port above 65535 is refused with the range message, and after 100 ms the head has still
    // seen no connection.
    port->setText(QString::number(head.Port() + 65536));
    QTest::mouseClick(start, Qt::LeftButton);
    QCOMPARE(Lines(list), QStringList(QStringLiteral("端口号超出范围,请输入1到65535之间的端口号")));
    QTest::qWait(100);
    QCOMPARE(head.Connections(), 0);

    auto *showLog = w.findChild<QCheckBox *>("bShowLog");
    showLog->click();
    showLog->click();
    port->setText(QString::number(UnusedPort()));
    QTest::mouseClick(start, Qt::LeftButton);
    QCOMPARE(list->count(), 4); // no log lines: two clicks left the flag off
}

void TestUpdater::windowCloseWaitsForUpdate()
{
    FakeUpdateHead::Script slowHead;
    // The head waits 800 ms before sending C, so the run is still going when the timer fires at
    // 300 ms.
    slowHead.nReadyDelayMs = 800;
    FakeUpdateHead head(slowHead);
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.findChild<QLineEdit *>("strIP")->setText(QStringLiteral("127.0.0.1"));
    w.findChild<QLineEdit *>("nPort")->setText(QString::number(head.Port()));
    w.findChild<QLineEdit *>("strBinFilePath")->setText(images[2048]);

    bool fileButtonEnabled = true;
    bool startEnabled = true;
    bool stillShown = false;
    // This runs inside the click's run: both buttons must be disabled, and close() must leave the
    // window shown while it is updating.
    QTimer::singleShot(300, [&]() {
        QVERIFY(w.IsUpdating());
        fileButtonEnabled = w.findChild<QPushButton *>("SelFileBtn")->isEnabled();
        startEnabled = w.findChild<QPushButton *>("pushButton")->isEnabled();
        w.close();
        stillShown = w.isVisible();
    });
    BoxWatcher box;
    QTest::mouseClick(w.findChild<QPushButton *>("pushButton"), Qt::LeftButton);
    QVERIFY(!fileButtonEnabled);
    QVERIFY(!startEnabled);
    QVERIFY(stillShown);
    QCOMPARE(box.title, QStringLiteral("Kobbel"));
    QVERIFY(head.Finished());
    // The close asked for during the run takes effect once the run ends: the window is hidden and
    // no longer updating.
    QVERIFY(!w.isVisible());
    QVERIFY(!w.IsUpdating());
}

namespace {
// Counts "tcp Rec" trace lines while CountTcpTrace is installed; windowEndsTheLinkAfterARun resets
// it before use.
int tcpTraceLines = 0;
QtMessageHandler previousHandler = nullptr;

// Counts the transport's receive traces and passes every message on to the handler it replaced, so
// the output itself is unchanged.
void CountTcpTrace(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text.startsWith(QLatin1String("tcp Rec")))
        ++tcpTraceLines;
    previousHandler(type, context, text);
}
} // namespace

void TestUpdater::windowEndsTheLinkAfterARun()
{
    // A peer that streams bytes and never answers as a head in update mode
    // would (the sonar head itself, reached on the wrong port).
    QTcpServer peer;
    QVERIFY(peer.listen(QHostAddress::LocalHost, 0));
    QList<QTcpSocket *> links;
    QTimer stream;
    // Every 20 ms, 64 'G' bytes go to each connected link, a stream that never forms a reply the
    // run waits for.
    QObject::connect(&stream, &QTimer::timeout, [&links]() {
        for (QTcpSocket *link : links)
            if (link->state() == QAbstractSocket::ConnectedState)
                link->write(QByteArray(64, 'G'));
    });
    // Collects every link the window opens, so the test can check that each one was closed.
    QObject::connect(&peer, &QTcpServer::newConnection, [&]() {
        while (QTcpSocket *link = peer.nextPendingConnection())
            links << link;
    });
    stream.start(20);

    MainWindow w;
    w.show();
    w.findChild<QLineEdit *>("strIP")->setText(QStringLiteral("127.0.0.1"));
    w.findChild<QLineEdit *>("nPort")->setText(QString::number(peer.serverPort()));
    w.findChild<QLineEdit *>("strBinFilePath")->setText(images[2048]);
    auto *start = w.findChild<QPushButton *>("pushButton");

    tcpTraceLines = 0;
    previousHandler = qInstallMessageHandler(CountTcpTrace);
    // Debug output is on for both runs, so only the window's log setting decides whether the
    // transport traces what it receives.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=true"));
    QTest::mouseClick(start, Qt::LeftButton);
    // With the log off, the run must produce no "tcp Rec" trace even though bytes keep arriving.
    const int tracedWithLogOff = tcpTraceLines;
    QVERIFY(!links.isEmpty());
    // Within 2 s of the failed run every link is unconnected: the window ends the link itself
    // rather than leaving it open.
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(links.begin(), links.end(),
                                         [](QTcpSocket *l) { return l->state() == QAbstractSocket::UnconnectedState; }),
                             2000);

    w.findChild<QCheckBox *>("bShowLog")->click();
    QTest::mouseClick(start, Qt::LeftButton);
    const int tracedWithLogOn = tcpTraceLines;
    // The rules and the handler are put back before the checks, since a failing QCOMPARE returns
    // at once and would leave the counter installed.
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previousHandler);
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(links.begin(), links.end(),
                                         [](QTcpSocket *l) { return l->state() == QAbstractSocket::UnconnectedState; }),
                             2000);

    QCOMPARE(tracedWithLogOff, 0);
    QVERIFY(tracedWithLogOn > 0);
    QVERIFY(Lines(w.findChild<QListWidget *>("listLog")).contains(QStringLiteral("更新失败,请重试")));
    // Frees the head-side sockets collected above.
    qDeleteAll(links);
}

void TestUpdater::fakeUpdateHeadProgram()
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("received.bin"));
    const quint16 port = UnusedPort();
    QProcess head;
    // KOBBEL_FAKE_UPDATE_HEAD is the path of the fake head built as a program of its own; it takes
    // the port and the file to write, and names its address on its first output line.
    head.start(QStringLiteral(KOBBEL_FAKE_UPDATE_HEAD),
               {QStringLiteral("--port"), QString::number(port), QStringLiteral("--out"), out});
    QVERIFY(head.waitForReadyRead(5000));
    QVERIFY(head.readLine().startsWith("update head on 127.0.0.1:"));

    MainWindow w;
    w.findChild<QLineEdit *>("strIP")->setText(QStringLiteral("127.0.0.1"));
    w.findChild<QLineEdit *>("nPort")->setText(QString::number(port));
    w.findChild<QLineEdit *>("strBinFilePath")->setText(images[2500]);
    BoxWatcher box;
    QTest::mouseClick(w.findChild<QPushButton *>("pushButton"), Qt::LeftButton);
    QCOMPARE(box.text, QStringLiteral("更新成功，请重启设备"));
    // The head may have ended while the window's run turned this thread's
    // events, and waitForFinished() is false for a process already gone.
    QVERIFY(head.state() == QProcess::NotRunning || head.waitForFinished(15000));
    // Exit code 0 and a written file equal to the image show that the program received the image
    // whole.
    QCOMPARE(head.exitCode(), 0);
    QFile received(out);
    QVERIFY(received.open(QIODevice::ReadOnly));
    QCOMPARE(received.readAll(), contents[2500]);
}

QTEST_MAIN(TestUpdater)
#include "tst_updater.moc"
