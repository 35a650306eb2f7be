/*
 * Tests the sonar and winch links from the bytes on the wire upwards. The first group checks the
 * parsers and converters on their own: the beam packet scan, the winch status check, the command
 * frames, the BCD and address helpers, and the synthetic pipe that shapes the fake head's echoes.
 * The second group starts CSonarCtrl threads against in-process fake devices, and the last group
 * drives the separate fake devices program through its stdin. Scan feeds reads into one growing
 * buffer the way a link does. LinkWatch counts what a running link reports, on the link's own
 * thread, using atomics and a mutex. BeamTap reads the fake head's stream separately on the test
 * thread, which makes progress only while QTRY macros spin the event loop.
 */
#include "CSonarCtrl.h"
#include "DeviceAddress.h"
#include "FakePackets.h"
#include "FakeSonarHead.h"
#include "FakeWinch.h"
#include "QuickLinkTimings.h"
#include "SonarBeamPacket.h"
#include "SonarWire.h"
#include "SyntheticPipe.h"
#include "WinchStatusPacket.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>

using namespace FakePackets;

namespace {

using Reads = QList<QByteArray>;
using Indices = QList<int>;

// Feeds the reads one after the other into one receive buffer, as the link
// does, and returns the beam indices accepted; left is what stays unparsed.
Indices Scan(const Reads &reads, int *left = nullptr, QList<SonarBeamPacket> *packets = nullptr)
{
    // ScanBeamPackets removes from buf what it has consumed, so what is still in buf after the
    // last read is the unparsed tail; beamScan's "first half alone waits" row expects 300 left
    // after only 300 bytes of a packet.
    QByteArray buf;
    Indices accepted;
    for (const QByteArray &read : reads) {
        buf.append(read);
        // The scan runs after every read, not once on the joined bytes, so a packet split over
        // reads is only accepted once its last part has arrived.
        SonarWire::ScanBeamPackets(buf, [&](const SonarBeamPacket &p) {
            accepted.append(p.BeamIndex());
            if (packets)
                packets->append(p);
        });
    }
    if (left)
        *left = buf.size();
    return accepted;
}

QByteArray Garbage(int size)
{
    // Includes the frame letters, but never a 'G' followed by a plausible length.
    QByteArray bytes;
    // Repeats one fixed ten-byte pattern by i % 10, so any size gives the same bytes in the same
    // order, and every caller expects the packets after it to be found.
    for (int i = 0; i < size; ++i)
        bytes.append("\x01\xfe""E\x00\x7fG\x00\x00\x00\x00"[i % 10]);
    return bytes;
}

// A packet with a broken header that carries a complete, valid packet among
// its samples: skipping the broken one by one byte finds the inner packet,
// skipping it whole would not.
QByteArray BrokenAround(const QByteArray &inner, void (*breakIt)(BeamFields &))
{
    BeamFields f;
    f.nBeamIndex = 77;
    // The 10 and 20 filler bytes keep the inner packet away from the outer header and the closing
    // byte, and they make the outer packet longer than the inner one.
    f.samples = QByteArray(10, char(0x10)) + inner + QByteArray(20, char(0x10));
    // breakIt runs last, so it can overwrite any field, including the beam index 77 set above; a
    // lambda that does nothing leaves the outer packet sound.
    breakIt(f);
    return BeamPacket(f);
}

SonarCtrlTimings ShortTimings()
{
    // The timings that MakeLink gives every link unless a test passes its own, such as the default
    // SonarCtrlTimings() used where the product's own timings are wanted.
    return QuickLinkTimings(400, 300);
}

QByteArray ExpectedScanCommand(bool on, qint32 radius, quint8 pulse, quint8 gain)
{
    // Builds the 17-byte scan frame mostly by hand, so a wrong offset in the link shows up as a
    // mismatch: 'S' at 0, the frame length 17 at 1, the on flag at 8, the radius as a 32-bit value
    // at 9..12, pulse at 13, gain at 14 and 'E' at 16, with every other byte zero.
    QByteArray c(17, '\0');
    c[0] = 'S';
    c[1] = 17;
    c[8] = on ? 1 : 0;
    SonarWire::WriteI32(c.data() + 9, radius);
    // char() keeps only the low byte, so the pulse of 0x12C set in commandFrames is expected here
    // as 0x2C.
    c[13] = char(pulse);
    c[14] = char(gain);
    c[16] = 'E';
    return c;
}

// What the link reported, counted on the link thread itself (direct
// connections: no queued traffic, nothing the test thread reads unguarded).
struct LinkWatch
{
    // Counts every StateChanged; beamsReachTheHandler expects it to equal the number of beams with
    // index 0, which are the handler calls that returned true.
    std::atomic<int> nStateChanged{0};
    // Counts every ConnectStateChanged, whether or not the linked state changed; the two counters
    // below split these by IsLinked() at the moment of the signal.
    std::atomic<int> nChecks{0};
    std::atomic<int> nLinkedChecks{0};
    std::atomic<int> nUnlinkedChecks{0};

    // Guards the five lists, which the beam handler fills on the link thread while the test thread
    // reads them; one lock per beam keeps the lists aligned by index.
    std::mutex mutex;
    QList<int> beamIndices;
    QList<float> rolls;
    QList<float> dips;
    QList<int> sampleCounts;
    QList<int> beamsPerTurn;

    void Attach(CSonarCtrl *link)
    {
        // A direct connection with the link as context runs the lambda on whichever thread emits,
        // so the counts are current without the test thread's event loop delivering anything, and
        // the atomics make them readable from the test thread.
        QObject::connect(link, &CSonarCtrl::StateChanged, link, [this] { ++nStateChanged; },
                         Qt::DirectConnection);
        QObject::connect(link, &CSonarCtrl::ConnectStateChanged, link, [this, link] {
            ++nChecks;
            // IsLinked() is read inside the handler, so the split records the state the link was
            // in when it reported the check.
            ++(link->IsLinked() ? nLinkedChecks : nUnlinkedChecks);
        }, Qt::DirectConnection);
        // Every beam counts; a turn's first beam stands in for a completed frame.
        link->SetBeamHandler([this](const SonarBeamPacket &p) {
            // Called on the link thread for each accepted beam; holding the lock across all five
            // appends means BeamCount never sees a beam half recorded.
            std::lock_guard<std::mutex> lock(mutex);
            beamIndices.append(p.BeamIndex());
            rolls.append(p.RollAngle());
            dips.append(p.DipAngle());
            sampleCounts.append(p.SampleCount());
            beamsPerTurn.append(p.BeamsPerTurn());
            return p.BeamIndex() == 0;
        });
    }

    int BeamCount()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return beamIndices.size();
    }
};

std::unique_ptr<CSonarCtrl> MakeLink(int type, quint16 port, LinkWatch &watch,
                                     const SonarCtrlTimings &timings = ShortTimings())
{
    // Returns a link that is configured but not started, so tests call TStart() themselves and
    // some can set a scan command first; the watch is attached before any start, so no early beam
    // or check goes uncounted.
    auto link = std::make_unique<CSonarCtrl>();
    link->Init(type, QStringLiteral("127.0.0.1"), port);
    link->SetTimings(timings);
    watch.Attach(link.get());
    return link;
}

// A running winch link against the fake winch, which reports 10 m of cable
// at 30.58 N, 114.3 E; none when the fake cannot listen.
std::unique_ptr<CSonarCtrl> StartWinchLink(FakeWinch &winch, LinkWatch &watch)
{
    // The counter and position are set before Listen, so even the first poll is answered with
    // them; later tests compare the last winch packet against this 250000.
    winch.SetCounter(250000.0f);
    winch.SetPosition(30.58, 114.3);
    // A null return lets callers fail on QVERIFY(link) instead of running with no winch.
    if (!winch.Listen())
        return nullptr;
    auto link = MakeLink(CSonarCtrl::WinchLink, winch.Port(), watch);
    link->TStart();
    return link;
}

// The sample the echo peaks at: the loudest one, the nearest of equals.
int PeakSample(const uchar *samples, int count)
{
    // Strict > keeps the first of equal maxima, so a tie goes to the nearer sample. With a count
    // of 0 or 1 the loop does not run and 0 is returned, which is why BeamTap checks peak against
    // SampleCount before indexing.
    int peak = 0;
    for (int k = 1; k < count; ++k) {
        if (samples[k] > samples[peak])
            peak = k;
    }
    return peak;
}

int PeakSample(const QByteArray &samples)
{
    return PeakSample(reinterpret_cast<const uchar *>(samples.constData()), samples.size());
}

// Empty when the beam's samples put their echo at echoMm, as the head
// samples a range of scanRadius (500 samples, of which the station keeps
// 500 x 1400 / 1500 for the range), or, when not heard, stay below
// `quiet`; else what they show.
QString EchoCheck(const QByteArray &samples, int scanRadius, double echoMm, bool heard, int quiet)
{
    const int peak = PeakSample(samples);
    if (heard) {
        // For a scan radius of 3000: 3000 / 2 / 500 = 3 mm per sample as the head samples, times
        // 1500 / 1400 for how the station reads them, about 3.214 mm; an echo at 600 mm then lies
        // at sample 186.7.
        const double mmPerSample = scanRadius / 2.0 / 500 * 1500.0 / 1400.0;
        // One sample of tolerance absorbs the rounding to whole samples: 186.7 accepts a peak at
        // 186 or 187 but not at 185.
        if (qAbs(peak - echoMm / mmPerSample) <= 1.0)
            return QString();
        return QStringLiteral("echo at sample %1, not %2").arg(peak).arg(echoMm / mmPerSample);
    }
    // "Not heard" means noise only: the loudest sample anywhere in the beam must stay under quiet,
    // which rules out both an echo and any ringing behind one.
    const int amplitude = quint8(samples.at(peak));
    return amplitude < quiet ? QString() : QStringLiteral("heard: %1 at sample %2").arg(amplitude).arg(peak);
}

// What a station would read from the fake head, at its plainest: the echo
// peak of the latest packet of every beam arriving on a socket of its own.
class BeamTap
{
public:
    explicit BeamTap(quint16 port)
    {
        // readyRead is delivered through the test thread's event loop, so the tap only moves while
        // a test spins that loop, as QTRY_VERIFY and QTRY_COMPARE do while they wait.
        QObject::connect(&m_socket, &QTcpSocket::readyRead, &m_socket, [this] { Read(); });
        // connectToHost returns at once; the connection completes, and reading starts, during a
        // later spin of the event loop.
        m_socket.connectToHost(QHostAddress::LocalHost, port);
    }
    // -1 until a packet of the beam arrives.
    int PeakOf(int beam) const { return m_peaks.value(beam, -1); }
    // The beam's strongest sample, at PeakOf.
    int AmplitudeOf(int beam) const { return m_amplitudes.value(beam, -1); }
    // After Forget, PeakOf returns -1 until a packet of the beam arrives, so a test can wait for a
    // reading taken after a command rather than one left over from before it.
    void Forget(int beam)
    {
        m_peaks.remove(beam);
        m_amplitudes.remove(beam);
    }

private:
    void Read()
    {
        // m_pending keeps an incomplete packet across readyRead calls; the scan consumes what it
        // accepts, as in Scan, and each later packet of a beam overwrites the earlier entries.
        m_pending.append(m_socket.readAll());
        SonarWire::ScanBeamPackets(m_pending, [this](const SonarBeamPacket &p) {
            const int peak = PeakSample(p.Samples(), p.SampleCount());
            m_peaks[p.BeamIndex()] = peak;
            // With no samples PeakSample returns 0, which is not below a count of 0, so the
            // amplitude is stored as -1 instead of reading a sample that is not there.
            m_amplitudes[p.BeamIndex()] = peak < p.SampleCount() ? p.Samples()[peak] : -1;
        });
    }

    QTcpSocket m_socket;
    QByteArray m_pending;
    // Both maps are keyed by beam index and hold only the latest packet of each beam.
    QHash<int, int> m_peaks;
    QHash<int, int> m_amplitudes;
};

// The fake devices program on ports of its own choosing, quiet, with these
// options; the sonar head's port, 0 when it did not start.
quint16 StartFakeDevices(QProcess &fakes, const QStringList &options)
{
    // Only stderr is forwarded to the test's stderr; stdout stays readable here because the banner
    // with the ports, and later the replies to stdin commands, are read from it.
    fakes.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    fakes.start(QStringLiteral(ARDVANE_FAKE_DEVICES),
                QStringList{"--sonar-port", "0", "--winch-port", "0", "--quiet"} + options);
    // Both the start and a first output line within 5000 ms are required; otherwise 0 tells the
    // caller that the head is not there.
    if (!fakes.waitForStarted() || !fakes.waitForReadyRead(5000))
        return 0;
    const QString banner = QString::fromLocal8Bit(fakes.readLine());
    const auto port = QRegularExpression(QStringLiteral("127\\.0\\.0\\.1:(\\d+)")).match(banner);
    return port.hasMatch() ? quint16(port.captured(1).toUInt()) : 0;
}

// A listener whose accept queue is full, so a further connect hangs in
// SYN-SENT: a device that does not answer a connection attempt.
class BlackHole
{
public:
    BlackHole()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        // The zeroed sin_port binds an ephemeral port on loopback, and getsockname reads that port
        // back.
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr *>(&a), sizeof a);
        ::listen(m_listener, 0);
        socklen_t len = sizeof a;
        ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&a), &len);
        m_port = ntohs(a.sin_port);
        // The listener never accepts, so these connections stay queued for the object's lifetime;
        // each waits at most 200 ms, whether or not it completes.
        for (auto &filler : m_fillers) {
            filler.connectToHost(QHostAddress::LocalHost, m_port);
            filler.waitForConnected(200);
        }
    }
    ~BlackHole() { ::close(m_listener); }
    quint16 Port() const { return m_port; }

private:
    int m_listener = -1;
    quint16 m_port = 0;
    QTcpSocket m_fillers[2];
};

} // namespace

// Each private slot is a test case; QtTest runs a slot's _data function first and then the slot
// once per row, with the slots in declaration order.
class TestLinks : public QObject
{
    Q_OBJECT
private slots:
    // The beam-packet scan over byte streams.
    void beamScan_data();
    void beamScan();
    void sampleCountCutToPacket_data();
    void sampleCountCutToPacket();
    void angleFields_data();
    void angleFields();
    void headVersion_data();
    void headVersion();
    void scanNeverReadsPastBuffer();
    void packetLayoutsByHand();

    // The winch status check.
    void winchCheck_data();
    void winchCheck();

    // Commands, conversions and addresses.
    void commandFrames();
    void commandScanRadius_data();
    void commandScanRadius();
    void bcdToDec_data();
    void bcdToDec();
    void translateDirectionBcd_data();
    void translateDirectionBcd();
    void deviceAddress_data();
    void deviceAddress();
    void deviceAddressFromEnvironment();
    void syntheticPipeEchoes_data();
    void syntheticPipeEchoes();
    void syntheticPipeShapes_data();
    void syntheticPipeShapes();
    void pipeOpeningParse_data();
    void pipeOpeningParse();
    void pipeOvalityParse_data();
    void pipeOvalityParse();
    void syntheticPipeDipAndLostEchoes_data();
    void syntheticPipeDipAndLostEchoes();
    void pipeLostEchoesAndDipParse_data();
    void pipeLostEchoesAndDipParse();
    void headThatCannotScan_data();
    void headThatCannotScan();

    // Links against the fake devices on 127.0.0.1.
    void scanCommandKeepsArriving_data();
    void scanCommandKeepsArriving();
    void productTimingsKeepCommandsComing();
    void writesOfScanRangeCounted();
    void beamsReachTheHandler_data();
    void beamsReachTheHandler();
    void winchStatusOverTheWire();
    void winchCounterNotANumberIgnored();
    void silentHeadReportsAndReconnects();
    void droppedConnectionComesBack();
    void noDeviceStillReportsEveryCheck();
    void stopAndStartAgain_data();
    void stopAndStartAgain();
    void endRequestCutsConnectWaitShort();
    void pauseAndContinue();
    void fakeDevicesProgram();
    void fakeDevicesRefuseHeadOutsidePipe();
    void fakeDevicesRefuseBadShape_data();
    void fakeDevicesRefuseBadShape();
    void fakeDevicesShapeOptionsAndCommands();
    void fakeDevicesLostEchoesDipAndBuriedHead();
};

void TestLinks::beamScan_data()
{
    QTest::addColumn<Reads>("reads");
    QTest::addColumn<Indices>("accepted");
    QTest::addColumn<int>("left");

    // PlainBeam(index, samples) builds a sound packet; p7 is cut at several points below, one of
    // them byte 3 inside the header, so the scan is shown to wait for the rest instead of dropping
    // the start.
    const QByteArray p7 = PlainBeam(7, 500);
    QTest::newRow("one packet") << Reads{p7} << Indices{7} << 0;
    QTest::newRow("split over two reads") << Reads{p7.left(200), p7.mid(200)} << Indices{7} << 0;
    QTest::newRow("split inside the header") << Reads{p7.left(3), p7.mid(3)} << Indices{7} << 0;
    QTest::newRow("first half alone waits") << Reads{p7.left(300)} << Indices{} << 300;

    const QByteArray p1 = PlainBeam(1, 500), p2 = PlainBeam(2, 500);
    QTest::newRow("two equal in one read") << Reads{p1 + p2} << Indices{1, 2} << 0;
    const QByteArray s2 = PlainBeam(2, 400), s3 = PlainBeam(3, 400);
    // After this single read the row expects s2 still in the buffer, unparsed; the next row has it
    // accepted once s3 follows in a second read.
    QTest::newRow("second shorter waits") << Reads{p1 + s2} << Indices{1} << s2.size();
    QTest::newRow("second shorter, next read") << Reads{p1 + s2, s3} << Indices{1, 2, 3} << 0;
    QTest::newRow("packet and a half") << Reads{p1 + p2.left(100), p2.mid(100)} << Indices{1, 2} << 0;

    // Garbage in front of or between packets is skipped without losing any packet behind it, and a
    // lone 'G' with no valid header after it is stepped over.
    QTest::newRow("garbage in front") << Reads{Garbage(37) + p7} << Indices{7} << 0;
    QTest::newRow("garbage between") << Reads{p1 + Garbage(300) + p2} << Indices{1, 2} << 0;
    QTest::newRow("a lone G in front") << Reads{QByteArray("G") + p7} << Indices{7} << 0;

    // One template is reused with only its length field changed. The rows reject 256 and 1070 and
    // accept 257 and 1069, so the accepted lengths run from 257 to 1069 inclusive.
    BeamFields f;
    f.samples = QByteArray(300, char(0x10));
    f.nLength = 256;
    const QByteArray l256 = BeamPacket(f);
    f.nLength = 1070;
    const QByteArray l1070 = BeamPacket(f);
    f.nLength = 257;
    const QByteArray l257 = BeamPacket(f);
    f.nLength = 1069;
    const QByteArray l1069 = BeamPacket(f);
    QTest::newRow("L 256 is no packet") << Reads{l256 + p7} << Indices{7} << 0;
    // Even a length the scan will reject is not skipped until more bytes arrive: the first 200
    // bytes wait, and the second read lets the scan drop them and find p7.
    QTest::newRow("L 256 waits, then is skipped") << Reads{l256.left(200), l256.mid(200) + p7} << Indices{7} << 0;
    QTest::newRow("L 1070 is no packet") << Reads{l1070 + p7} << Indices{7} << 0;
    // An incomplete header that claims 1070 blocks everything behind it, even the complete p1: its
    // 100 bytes and all of p1 stay in the buffer.
    QTest::newRow("L 1070 incomplete holds the scan")
        << Reads{l1070.left(100) + p1} << Indices{} << 100 + p1.size();
    // Once p2 and p7 follow, there are enough bytes to judge the 1070 header; it is then rejected,
    // and the scan goes on to find p1, p2 and p7.
    QTest::newRow("L 1070 held until it could be complete")
        << Reads{l1070.left(100) + p1, p2 + p7} << Indices{1, 2, 7} << 0;
    // Both edge lengths are accepted, carrying the beam index 0 that BeamFields leaves by default.
    QTest::newRow("L 257 and 1069 are packets") << Reads{l257 + l1069} << Indices{0, 0} << 0;

    // A wrong last byte makes p1 no packet at all; the scan skips it and still finds p2 behind it.
    QByteArray noEnd = p1;
    noEnd[noEnd.size() - 1] = 'X';
    QTest::newRow("no closing E") << Reads{noEnd + p2} << Indices{2} << 0;

    const QByteArray inner = PlainBeam(9, 300);
    const QByteArray tail = PlainBeam(10, 300);
    // With nothing broken, the outer packet (index 77) is accepted whole and the packet inside its
    // samples never shows up; this row expects tail still unparsed after the single read.
    QTest::newRow("sound outer packet is taken whole")
        << Reads{BrokenAround(inner, [](BeamFields &) {}) + tail} << Indices{77} << tail.size();
    // A broken header is passed over one byte at a time, so the scan reaches the packet inside the
    // samples: these rows expect 9 and then 10, never 77. Together with the 129 and 1023 row, they
    // put the valid beams per turn at 129 to 1023.
    QTest::newRow("beams per turn 128 skipped by one byte")
        << Reads{BrokenAround(inner, [](BeamFields &g) { g.nBeamsPerTurn = 128; }) + tail} << Indices{9, 10} << 0;
    QTest::newRow("beams per turn 1024 skipped by one byte")
        << Reads{BrokenAround(inner, [](BeamFields &g) { g.nBeamsPerTurn = 1024; }) + tail} << Indices{9, 10} << 0;
    QTest::newRow("beams per turn 129 and 1023 are fine")
        << Reads{BrokenAround(inner, [](BeamFields &g) { g.nBeamsPerTurn = 129; })
                 + BrokenAround(inner, [](BeamFields &g) { g.nBeamsPerTurn = 1023; })}
        << Indices{77, 77} << 0;
    QTest::newRow("negative beam index skipped by one byte")
        << Reads{BrokenAround(inner, [](BeamFields &g) { g.nBeamIndex = -1; }) + tail} << Indices{9, 10} << 0;
    // nMustBeZero puts a non-zero value into header bytes 6..7, and that alone makes the header
    // broken.
    QTest::newRow("bytes 6..7 not zero skipped by one byte")
        << Reads{BrokenAround(inner, [](BeamFields &g) { g.nMustBeZero = 0x0100; }) + tail} << Indices{9, 10} << 0;
}

void TestLinks::beamScan()
{
    QFETCH(Reads, reads);
    QFETCH(Indices, accepted);
    QFETCH(int, left);
    int remaining = -1;
    QCOMPARE(Scan(reads, &remaining), accepted);
    QCOMPARE(remaining, left);
}

void TestLinks::sampleCountCutToPacket_data()
{
    QTest::addColumn<int>("carried");
    QTest::addColumn<qint64>("claimed");
    QTest::addColumn<int>("expected");
    // A claimed sample count is believed only up to the samples actually carried, so the result is
    // the smaller of the two: 10 claimed of 500 gives 10, and 5000 or 256 claimed of 255 gives
    // 255.
    QTest::newRow("honest") << 500 << qint64(-1) << 500;
    QTest::newRow("claims fewer") << 500 << qint64(10) << 10;
    QTest::newRow("claims more") << 255 << qint64(5000) << 255;
    QTest::newRow("claims one more") << 255 << qint64(256) << 255;
    // Even the largest positive 32-bit claim is cut to the 1000 samples carried.
    QTest::newRow("claims 2^31 - 1") << 1000 << qint64(0x7fffffff) << 1000;
}

void TestLinks::sampleCountCutToPacket()
{
    QFETCH(int, carried);
    QFETCH(qint64, claimed);
    QFETCH(int, expected);
    BeamFields f;
    for (int i = 0; i < carried; ++i)
        f.samples.append(char(i % 60 + 1));
    f.nSampleCountField = claimed;
    QList<SonarBeamPacket> packets;
    Scan({BeamPacket(f)}, nullptr, &packets);
    QCOMPARE(packets.size(), 1);
    const SonarBeamPacket &p = packets.first();
    QCOMPARE(p.SampleCount(), expected);
    // Samples start after the 44-byte header and must end before the closing 'E' at Length() - 1,
    // so the count never reaches past the bytes present.
    QVERIFY(44 + p.SampleCount() <= p.Length() - 1);
    // Samples carry i % 60 + 1 and are never zero, so the last accepted one can be checked by its
    // value: for 255 samples that is 254 % 60 + 1 = 15.
    QCOMPARE(int(p.Samples()[expected - 1]), (expected - 1) % 60 + 1);
}

void TestLinks::angleFields_data()
{
    QTest::addColumn<quint16>("raw");
    QTest::addColumn<quint16>("highBytes");
    QTest::addColumn<float>("degrees");
    // Degrees are the low 16 bits, read unsigned, times 180 / 32768: 16384 is 90, 32768 is 180 and
    // 65535 is just under 360. The other two bytes of each field, set through nAngleHighBytes, do
    // not count.
    QTest::newRow("0") << quint16(0) << quint16(0) << 0.0f;
    QTest::newRow("16384 is 90") << quint16(16384) << quint16(0) << 90.0f;
    QTest::newRow("32768 is 180") << quint16(32768) << quint16(0) << 180.0f;
    QTest::newRow("65535 just under 360") << quint16(65535) << quint16(0) << float(65535 / 32768.0 * 180.0);
    QTest::newRow("high bytes do not count") << quint16(16384) << quint16(0xFFFF) << 90.0f;
}

void TestLinks::angleFields()
{
    QFETCH(quint16, raw);
    QFETCH(quint16, highBytes);
    QFETCH(float, degrees);
    BeamFields f;
    f.samples = QByteArray(300, char(0x10));
    f.nRollRaw = raw;
    f.nDipRaw = raw;
    f.nAngleHighBytes = highBytes;
    QList<SonarBeamPacket> packets;
    Scan({BeamPacket(f)}, nullptr, &packets);
    QCOMPARE(packets.size(), 1);
    QCOMPARE(packets.first().RollAngle(), degrees);
    QCOMPARE(packets.first().DipAngle(), degrees);
    // The stored packet holds the float in place of the raw bytes.
    QCOMPARE(SonarWire::ReadF32(packets.first().Bytes().constData() + 12), degrees);
}

void TestLinks::headVersion_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("text");
    QTest::newRow("210512") << 210512 << "210512";
    // Always six digits with zero padding: 90102 reads as 090102, and a default-constructed
    // SonarBeamPacket gives 000000.
    QTest::newRow("leading zeros") << 90102 << "090102";
    QTest::newRow("none") << 0 << "000000";
}

void TestLinks::headVersion()
{
    QFETCH(int, version);
    QFETCH(QString, text);
    BeamFields f;
    f.samples = QByteArray(300, char(0x10));
    f.nHeadVersion = version;
    QList<SonarBeamPacket> packets;
    Scan({BeamPacket(f)}, nullptr, &packets);
    QCOMPARE(packets.size(), 1);
    QCOMPARE(packets.first().HardVersionText(), text);
    QCOMPARE(packets.first().HeadVersion(), version);
    QCOMPARE(SonarBeamPacket().HardVersionText(), QStringLiteral("000000"));
}

void TestLinks::scanNeverReadsPastBuffer()
{
    // Every cut of a stream of packets and garbage, fed in two reads: the
    // same packets come out whatever the cut (ASan watches the reads).
    const QByteArray stream = Garbage(50) + PlainBeam(1, 400) + QByteArray("G\xff\x03") + PlainBeam(2, 300)
        + Garbage(7) + PlainBeam(3, 212);
    // Steps of 7 put the cut in the garbage, inside headers and inside sample blocks; the last cut
    // equals the size only when 7 divides it, which leaves the second read empty.
    for (int cut = 0; cut <= stream.size(); cut += 7) {
        int left = -1;
        const Indices got = Scan({stream.left(cut), stream.mid(cut)}, &left);
        QVERIFY2(got == (Indices{1, 2, 3}), qPrintable(QStringLiteral("cut at %1").arg(cut)));
        // Nothing is left over at any cut, so the final 212-sample packet is never held back,
        // wherever the stream was divided.
        QCOMPARE(left, 0);
    }
}

// The fakes build packets from the parser's own offsets; these bytes are
// laid out by hand, so a wrong offset cannot agree with itself.
void TestLinks::packetLayoutsByHand()
{
    const int n = 300;
    // A 44-byte header, 300 samples and the closing 'E' make 345 bytes, 0x159, written low byte
    // first as 0x59 and then 0x01.
    const int length = 44 + n + 1;
    QByteArray beam(length, '\0');
    beam[0] = 'G';
    beam[1] = char(length & 0xFF);
    beam[2] = char(length >> 8);
    // Bytes 5, 8 and 20 hold a non-zero filler and the packet is still accepted, so the scan does
    // not require them to be zero, unlike bytes 6..7.
    beam[5] = 'x';
    beam[8] = 'x';
    // Bytes 9..11 hold 21, 5 and 12, which the packet reports as the version text 210512.
    beam[9] = 21;
    beam[10] = 5;
    beam[11] = 12;
    beam[13] = 0x40;            // roll 0x4000: 90 degrees
    beam[14] = char(0xCD);      // bytes 14..15 and 18..19 do not count
    beam[15] = char(0xAB);
    beam[17] = char(0x80);      // dip 0x8000: 180 degrees
    beam[18] = char(0xCD);
    beam[19] = char(0xAB);
    beam[20] = 'x';
    beam[24] = 33;              // sample interval
    beam[28] = char(0xF9);      // beam angle -7
    beam[29] = beam[30] = beam[31] = char(0xFF);
    beam[32] = 5;               // beam index
    // Beams per turn (360) goes in bytes 36..37 and the sample count in 40..41, each low byte
    // first; the samples start at byte 44.
    beam[36] = char(360 & 0xFF);
    beam[37] = char(360 >> 8);
    beam[40] = char(n & 0xFF);
    beam[41] = char(n >> 8);
    // The samples k % 50 + 1 are never zero, so the first and the last can be checked by value.
    for (int k = 0; k < n; ++k)
        beam[44 + k] = char(k % 50 + 1);
    beam[length - 1] = 'E';
    QList<SonarBeamPacket> packets;
    Scan({beam}, nullptr, &packets);
    QCOMPARE(packets.size(), 1);
    const SonarBeamPacket &p = packets.first();
    QCOMPARE(p.HardVersionText(), QStringLiteral("210512"));
    QCOMPARE(p.RollAngle(), 90.0f);
    QCOMPARE(p.DipAngle(), 180.0f);
    QCOMPARE(p.SampleInterval(), 33);
    QCOMPARE(p.BeamAngle(), -7);
    QCOMPARE(p.BeamIndex(), 5);
    QCOMPARE(p.BeamsPerTurn(), 360);
    QCOMPARE(p.SampleCount(), n);
    QCOMPARE(int(p.Samples()[0]), 1);
    QCOMPARE(int(p.Samples()[n - 1]), (n - 1) % 50 + 1);

    // The winch status frame is 32 bytes: 'G', the length 32, the counter as a float at 10,
    // latitude and longitude as doubles at 14 and 22, and 'E' at 31; memcpy writes them in the
    // host's byte order.
    char w[32] = {};
    w[0] = 'G';
    w[1] = 32;
    const float counter = 250000.0f;
    // The position is carried scaled by 100000: 3058000.0 is read back as 30.58 and 11430000.0 as
    // 114.3.
    const double latitude = 3058000.0, longitude = 11430000.0;
    std::memcpy(w + 10, &counter, 4);
    std::memcpy(w + 14, &latitude, 8);
    std::memcpy(w + 22, &longitude, 8);
    w[31] = 'E';
    const QByteArray winch(w, 32);
    QList<WinchStatusPacket> got;
    QVERIFY(SonarWire::CheckWinchStatus(winch, [&](const WinchStatusPacket &w) { got.append(w); }));
    QCOMPARE(got.size(), 1);
    QCOMPARE(got.first().Counter(), 250000.0f);
    QCOMPARE(got.first().Latitude(), 30.58);
    QCOMPARE(got.first().Longitude(), 114.3);
}

void TestLinks::winchCheck_data()
{
    QTest::addColumn<QByteArray>("chunk");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<float>("counter");

    const QByteArray p = WinchPacket(250000.0f, 30.58, 114.3);
    QTest::newRow("exactly one packet") << p << true << 250000.0f;
    // Only the first 32 bytes of a chunk are looked at, so a trailing byte or a second packet is
    // ignored, and a packet that does not start at offset 0 is not searched for.
    QTest::newRow("33 bytes, first 32 valid") << p + 'x' << true << 250000.0f;
    QTest::newRow("two packets, the first counts")
        << p + WinchPacket(1.0f, 0, 0) << true << 250000.0f;
    QTest::newRow("valid packet at offset 1") << QByteArray("x") + p << false << 0.0f;
    // Too few bytes, a wrong closing byte, a length field other than 32, or a lower-case 'g' each
    // reject the whole chunk.
    QTest::newRow("31 bytes") << p.left(31) << false << 0.0f;
    QByteArray noEnd = p;
    noEnd[31] = 'X';
    QTest::newRow("no closing E") << noEnd << false << 0.0f;
    QByteArray longer = p;
    longer[1] = 33;
    QTest::newRow("length field 33") << longer << false << 0.0f;
    QByteArray noG = p;
    noG[0] = 'g';
    QTest::newRow("no opening G") << noG << false << 0.0f;

    // A counter that is no finite number is as unreadable as a bad frame.
    const auto counterBits = [&p](quint32 bits) {
        QByteArray packet = p;
        SonarWire::WriteU32(packet.data() + 10, bits);
        return packet;
    };
    // Each row overwrites only the four counter bytes at offset 10 with a raw single-precision bit
    // pattern and leaves the frame sound, so only the counter's value decides the result.
    QTest::newRow("counter NaN") << counterBits(0x7FC00000u) << false << 0.0f;
    QTest::newRow("counter negative NaN") << counterBits(0xFFC00000u) << false << 0.0f;
    QTest::newRow("counter signalling NaN") << counterBits(0x7F800001u) << false << 0.0f;
    QTest::newRow("counter +infinity") << counterBits(0x7F800000u) << false << 0.0f;
    QTest::newRow("counter -infinity") << counterBits(0xFF800000u) << false << 0.0f;
    // Finite counters pass however large or negative they are; only NaN and the infinities are
    // refused.
    const float largest = std::numeric_limits<float>::max();
    QTest::newRow("counter largest finite") << WinchPacket(largest, 30.58, 114.3) << true << largest;
    QTest::newRow("counter below zero") << WinchPacket(-25000.0f, 30.58, 114.3) << true << -25000.0f;
}

void TestLinks::winchCheck()
{
    QFETCH(QByteArray, chunk);
    QFETCH(bool, accepted);
    QFETCH(float, counter);
    QList<WinchStatusPacket> got;
    QCOMPARE(SonarWire::CheckWinchStatus(chunk, [&](const WinchStatusPacket &w) { got.append(w); }), accepted);
    // A rejected chunk must not call the handler at all, and an accepted chunk must call it
    // exactly once.
    QCOMPARE(got.size(), accepted ? 1 : 0);
    if (!accepted)
        return;
    QCOMPARE(got.first().Counter(), counter);
    QCOMPARE(got.first().Latitude(), 30.58);
    QCOMPARE(got.first().Longitude(), 114.3);
    // The packet keeps its 32 bytes only, not the extra bytes of the longer chunks.
    QCOMPARE(got.first().Bytes().size(), 32);
}

// The winch goes on answering, but with a counter that is no number: the
// link keeps the last packet it could read (and so the distance its last
// value) and reports nothing until a readable one comes.
void TestLinks::winchCounterNotANumberIgnored()
{
    FakeWinch winch;
    LinkWatch watch;
    auto link = StartWinchLink(winch, watch);
    QVERIFY(link);
    // Waits until the first readable status, counter 250000, is in the link before the counter is
    // spoiled.
    QTRY_COMPARE(link->LastWinchPacket().Counter(), 250000.0f);

    for (const float counter : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity()}) {
        winch.SetCounter(counter);
        // Two polls later the last readable answer has arrived.
        const int before = winch.CommandCount();
        QTRY_VERIFY(winch.CommandCount() >= before + 2);
        // The snapshot is taken once the last readable answer is in, so any later StateChanged
        // could only come from an unreadable packet.
        const int reported = watch.nStateChanged;
        const int answered = winch.CommandCount();
        // Three more polls answered with the bad counter must change neither the stored packet nor
        // the count of reports.
        QTRY_VERIFY(winch.CommandCount() >= answered + 3);
        QCOMPARE(link->LastWinchPacket().Counter(), 250000.0f);
        QCOMPARE(link->LastWinchPacket().Latitude(), 30.58);
        QCOMPARE(watch.nStateChanged.load(), reported);
    }

    // A readable counter is taken up again, so the link kept polling through the bad answers.
    winch.SetCounter(250500.0f);
    QTRY_COMPARE(link->LastWinchPacket().Counter(), 250500.0f);
    // TFinish only asks the thread to end; wait() joins it and allows 1000 ms.
    link->TFinish();
    QVERIFY(link->wait(1000));
}

void TestLinks::commandFrames()
{
    // A link that was never initialised or started still builds both frames; its default scan
    // frame holds only zeros between the frame bytes.
    CSonarCtrl link;
    QCOMPARE(link.ScanCommand(), ExpectedScanCommand(false, 0, 0, 0));
    // The winch poll is 14 bytes: 'S', the length 14, eleven zero bytes and 'E'.
    QCOMPARE(link.WinchCommand(), QByteArray("S\x0e\0\0\0\0\0\0\0\0\0\0\0E", 14));
    // No head heard yet: treated as an old head. Pulse and gain keep their low byte.
    link.SetScanCommand(true, 9000, 0x12C, 7);
    // 9000 is cut to 6100 because no head version is known yet, and the pulse 0x12C keeps only
    // 0x2C.
    QCOMPARE(link.ScanCommand(), ExpectedScanCommand(true, 6100, 0x2C, 7));
    link.SetScanCommand(false, 3000, 5, 255);
    QCOMPARE(link.ScanCommand(), ExpectedScanCommand(false, 3000, 5, 255));
    // With no beam heard, the version text stays 000000, and a link that was never started reports
    // Stopped and unlinked.
    QCOMPARE(link.HardVersion(), QStringLiteral("000000"));
    QCOMPARE(link.ThreadState(), int(CSonarCtrl::Stopped));
    QVERIFY(!link.IsLinked());
}

void TestLinks::commandScanRadius_data()
{
    QTest::addColumn<int>("radius");
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("commanded");
    // The 6100 cap applies below version 210512, the unknown version 0 included; a radius already
    // at or under 6100 passes unchanged, and from 210512 on the radius is not capped.
    QTest::newRow("unknown head, 9000") << 9000 << 0 << 6100;
    QTest::newRow("210511, 9000") << 9000 << 210511 << 6100;
    QTest::newRow("210511, 6100") << 6100 << 210511 << 6100;
    QTest::newRow("210511, 3000") << 3000 << 210511 << 3000;
    QTest::newRow("210512, 9000") << 9000 << 210512 << 9000;
    QTest::newRow("220101, 12000") << 12000 << 220101 << 12000;
}

void TestLinks::commandScanRadius()
{
    QFETCH(int, radius);
    QFETCH(int, version);
    QFETCH(int, commanded);
    QCOMPARE(SonarWire::CommandScanRadius(radius, version), commanded);
}

void TestLinks::bcdToDec_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("value");
    // Each nibble is taken as a decimal digit, high times 10 plus low; a byte that is not BCD is
    // not refused but computed the same way, so 0xFF gives 15 x 10 + 15 = 165.
    QTest::newRow("00") << 0x00 << 0;
    QTest::newRow("09") << 0x09 << 9;
    QTest::newRow("10") << 0x10 << 10;
    QTest::newRow("59") << 0x59 << 59;
    QTest::newRow("99") << 0x99 << 99;
    QTest::newRow("not BCD") << 0xFF << 165;
}

void TestLinks::bcdToDec()
{
    QFETCH(int, byte);
    QFETCH(int, value);
    QCOMPARE(CSonarCtrl::BcdToDec(static_cast<unsigned char>(byte)), value);
}

void TestLinks::translateDirectionBcd_data()
{
    QTest::addColumn<int>("raw");
    QTest::addColumn<float>("degrees");
    // Three BCD bytes, lowest first: hundreds, then tens and units, then hundredths, so 0x452301
    // reads 1, 23 and 45 as 123.45. A 1 in the lowest byte's high nibble makes the angle negative
    // (0x452311 is -123.45), 0x500000 gives 0.5, and the top byte is ignored.
    QTest::newRow("123.45") << 0x452301 << 123.45f;
    QTest::newRow("negative") << 0x452311 << -123.45f;
    QTest::newRow("0.5") << 0x500000 << 0.5f;
    QTest::newRow("359.99") << 0x995903 << 359.99f;
    QTest::newRow("top byte ignored") << int(0xAB452301) << 123.45f;
}

void TestLinks::translateDirectionBcd()
{
    QFETCH(int, raw);
    QFETCH(float, degrees);
    QCOMPARE(CSonarCtrl::TranslateDirection(raw), degrees);
}

void TestLinks::deviceAddress_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    // The form is HOST:PORT. A missing host or port, a port of 0 or 65536, or trailing non-digits
    // make Parse return false.
    QTest::newRow("ip and port") << "127.0.0.1:2040" << true << "127.0.0.1" << 2040;
    QTest::newRow("name and port") << "localhost:2000" << true << "localhost" << 2000;
    QTest::newRow("no port") << "127.0.0.1" << false << "" << 0;
    QTest::newRow("port 0") << "127.0.0.1:0" << false << "" << 0;
    QTest::newRow("port too big") << "127.0.0.1:65536" << false << "" << 0;
    QTest::newRow("no host") << ":2040" << false << "" << 0;
    QTest::newRow("port not a number") << "127.0.0.1:20x" << false << "" << 0;
}

void TestLinks::deviceAddress()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, host);
    QFETCH(int, port);
    DeviceAddress a;
    QCOMPARE(DeviceAddress::Parse(text, a), ok);
    if (ok) {
        // Host and port are compared only on success; for failing rows the empty host and zero
        // port in the table are not checked.
        QCOMPARE(a.strHost, host);
        QCOMPARE(a.nPort, port);
    }
}

void TestLinks::deviceAddressFromEnvironment()
{
    // The current values are saved first and written back at the end, because qputenv changes the
    // environment that later tests in this process see.
    const QByteArray sonar = qgetenv("ARDVANE_SONAR_ADDR");
    const QByteArray winch = qgetenv("ARDVANE_WINCH_ADDR");
    qputenv("ARDVANE_SONAR_ADDR", "127.0.0.1:3040");
    qputenv("ARDVANE_WINCH_ADDR", "127.0.0.1:3000");
    QCOMPARE(DeviceAddress::SonarHead().strHost, QStringLiteral("127.0.0.1"));
    QCOMPARE(DeviceAddress::SonarHead().nPort, 3040);
    QCOMPARE(DeviceAddress::Winch().nPort, 3000);
    qputenv("ARDVANE_SONAR_ADDR", "broken");
    // A value that does not parse falls back to the default sonar address on port 2040; an unset
    // winch variable gives port 2000.
    QVERIFY(DeviceAddress::SonarHead().strHost != QStringLiteral("broken"));
    QCOMPARE(DeviceAddress::SonarHead().nPort, 2040);
    qunsetenv("ARDVANE_WINCH_ADDR");
    QCOMPARE(DeviceAddress::Winch().nPort, 2000);
    qputenv("ARDVANE_SONAR_ADDR", sonar);
    qputenv("ARDVANE_WINCH_ADDR", winch);
}

void TestLinks::syntheticPipeEchoes_data()
{
    // The fake head's pipe: radius 600 mm, 150 mm of sediment, by default
    // the probe on the axis and the pipe running full.
    QTest::addColumn<int>("beam");
    QTest::addColumn<double>("roll");
    QTest::addColumn<QPointF>("head");
    QTest::addColumn<double>("waterLevel");
    QTest::addColumn<int>("echoSample");
    // 400 beams, 500 samples over a range of 3000 mm, as the station reads
    // them at 1500 m/s: it keeps 500 x 1400 / 1500 = 466 samples for the
    // range, 3.22 mm each.
    const QPointF axis(0, 0);
    // Beam 100 of 400 is a quarter turn on from beam 0, so beams 0, 100, 200 and 300 look down,
    // left, up and right. From the axis the sediment surface is 600 - 150 = 450 mm away, sample
    // 140, and the wall and crown are 600 mm away, sample 186.
    QTest::newRow("beam 0: down to the sediment") << 0 << 0.0 << axis << 0.0 << 140;
    QTest::newRow("beam 100: the wall") << 100 << 0.0 << axis << 0.0 << 186;
    QTest::newRow("beam 200: up to the crown") << 200 << 0.0 << axis << 0.0 << 186;
    // Roll turns every beam by the same angle: a roll of 90 puts beam 100 on the floor and beam 0
    // on a wall.
    QTest::newRow("rolled 90: beam 100 looks down") << 100 << 90.0 << axis << 0.0 << 140;
    QTest::newRow("rolled 90: beam 0 looks sideways") << 0 << 90.0 << axis << 0.0 << 186;
    // Head 200 mm right of the axis: 800 mm to the left wall, 400 to the right.
    QTest::newRow("head right: beam 100 to the far wall") << 100 << 0.0 << QPointF(200, 0) << 0.0 << 249;
    QTest::newRow("head right: beam 300 to the near wall") << 300 << 0.0 << QPointF(200, 0) << 0.0 << 124;
    // Water 900 mm above the floor: its surface 300 mm above the axis.
    QTest::newRow("water: beam 200 up to the surface") << 200 << 0.0 << axis << 900.0 << 93;
    // From 100 mm below the axis, the surface 300 mm above the axis is 400 mm away, sample 124.
    QTest::newRow("water, head 100 below: beam 200 up") << 200 << 0.0 << QPointF(0, -100) << 900.0 << 124;
    // A level beam from the axis meets the wall below a surface that is 300 mm above, so it still
    // hears it at 600 mm.
    QTest::newRow("water: beam 100 still sees the wall") << 100 << 0.0 << axis << 900.0 << 186;
}

void TestLinks::syntheticPipeEchoes()
{
    QFETCH(int, beam);
    QFETCH(double, roll);
    QFETCH(QPointF, head);
    QFETCH(double, waterLevel);
    QFETCH(int, echoSample);
    SyntheticPipe pipe;
    pipe.fProbeOffsetXMm = head.x();
    pipe.fProbeOffsetYMm = head.y();
    pipe.fWaterLevelMm = waterLevel;
    // The arguments follow the table's comment: the beam, 400 beams a turn, 500 samples, a scan
    // radius of 3000 and the roll.
    const int peak = PeakSample(pipe.Samples(beam, 400, 500, 3000, roll));
    QVERIFY2(qAbs(peak - echoSample) <= 1, qPrintable(QString::number(peak)));
}

void TestLinks::syntheticPipeShapes_data()
{
    // The fake head's pipe of radius 600 mm on its own, the probe on the
    // axis unless said; angles from the right towards the floor (90: down,
    // 180: left, 270: up). Beam 0 is rolled to look along the angle, so
    // every row also shows that roll turns the beams and not the pipe.
    QTest::addColumn<double>("angle");
    QTest::addColumn<QPointF>("head");
    QTest::addColumn<QString>("ovality");
    QTest::addColumn<QStringList>("openings");
    QTest::addColumn<double>("sediment");
    QTest::addColumn<double>("waterLevel");
    QTest::addColumn<int>("scanRadius");
    QTest::addColumn<double>("echoMm");
    QTest::addColumn<bool>("heard");
    const QPointF axis(0, 0);
    const QStringList none;
    const QStringList right{"3:30:1.5"};  // 75 to 105 degrees from the crown
    // An opening's echo lies at FACTOR times the wall distance: 600 x 1.5 = 900 mm inside a 30
    // degree span, which reaches 15 degrees either side of 3 o'clock, so 14 degrees off is inside
    // and 16 degrees off hits the plain wall at 600.
    QTest::newRow("opening at 3: the beam to the right") << 0.0 << axis << "0" << right << 0.0 << 0.0 << 3000
                                                         << 900.0 << true;
    QTest::newRow("opening at 3: 14 degrees below, inside") << 14.0 << axis << "0" << right << 0.0 << 0.0 << 3000
                                                            << 900.0 << true;
    QTest::newRow("opening at 3: 16 degrees below, the wall") << 16.0 << axis << "0" << right << 0.0 << 0.0 << 3000
                                                              << 600.0 << true;
    QTest::newRow("opening at 3: 14 degrees above, inside") << -14.0 << axis << "0" << right << 0.0 << 0.0 << 3000
                                                            << 900.0 << true;
    QTest::newRow("opening at 3: 16 degrees above, the wall") << -16.0 << axis << "0" << right << 0.0 << 0.0
                                                              << 3000 << 600.0 << true;
    // Clock 1.5 is 45 degrees from 12 towards 3, which is the direction of angle -45 in these
    // rows.
    QTest::newRow("half past one: up to the right") << -45.0 << axis << "0" << QStringList{"1.5:10:1.5"} << 0.0
                                                    << 0.0 << 3000 << 900.0 << true;
    // 2.5 x 600 = 1500 mm needs the 4000 range; with 3000, the next row's 2.6 x 600 = 1560 mm lies
    // beyond reach and the beam must stay quiet.
    QTest::newRow("shaft at 12 within the range") << 270.0 << axis << "0" << QStringList{"12:30:2.5"} << 0.0 << 0.0
                                                  << 4000 << 1500.0 << true;
    // The range of 3000 reaches 1500 mm.
    QTest::newRow("shaft at 12 past the range: no echo") << 270.0 << axis << "0" << QStringList{"12:30:2.6"} << 0.0
                                                         << 0.0 << 3000 << 1560.0 << false;
    const QStringList both{"3:20:1.5", "9:20:2"};
    // Two openings with different factors: 9 o'clock on the left at 2 x 600 = 1200 mm, and 3
    // o'clock on the right at 1.5 x 600 = 900 mm.
    QTest::newRow("two openings: the left one") << 180.0 << axis << "0" << both << 0.0 << 0.0 << 3000 << 1200.0
                                                << true;
    QTest::newRow("two openings: the right one") << 0.0 << axis << "0" << both << 0.0 << 0.0 << 3000 << 900.0
                                                 << true;
    // Head 200 mm right of the axis, an opening 20 degrees wide at the crown
    // as seen from the axis: straight up the head meets the wall 19.5
    // degrees off the crown, outside it; aimed at the crown, inside.
    const QPointF offRight(200, 0);
    const QStringList crown{"12:20:2"};
    QTest::newRow("head right: straight up, beside the opening")
        << 270.0 << offRight << "0" << crown << 0.0 << 0.0 << 3000 << std::sqrt(600.0 * 600 - 200 * 200) << true;
    // atan(3) is about 71.6 degrees, so 251.6 points up and to the left from (200, 0) with slope
    // 600 / 200 = 3, through the crown at (0, 600); the echo comes at twice that 632.5 mm.
    QTest::newRow("head right: aimed at the crown, through it")
        << 180.0 + std::atan(3.0) * 180.0 / M_PI << offRight << "0" << crown << 0.0 << 0.0 << 3000
        << 2.0 * std::hypot(200.0, 600.0) << true;
    // 150 mm of sediment fills the invert, so a downward beam meets its surface at 450 mm and
    // never reaches the opening.
    QTest::newRow("sediment covers an opening at the invert") << 90.0 << axis << "0" << QStringList{"6:30:2"}
                                                              << 150.0 << 0.0 << 3000 << 450.0 << true;
    // A water level 900 mm above the floor puts the surface 300 mm above the axis, below the shaft
    // at the crown.
    QTest::newRow("water hides a shaft from the head under it") << 270.0 << axis << "0" << QStringList{"12:30:2"}
                                                                << 0.0 << 900.0 << 3000 << 300.0 << true;
    // Ovality 4 on a 1200 mm bore: 1224 mm across, 1176 mm high.
    QTest::newRow("oval: down to the floor") << 90.0 << axis << "4" << none << 0.0 << 0.0 << 3000 << 588.0 << true;
    QTest::newRow("oval: right") << 0.0 << axis << "4" << none << 0.0 << 0.0 << 3000 << 612.0 << true;
    QTest::newRow("oval: up to the crown") << 270.0 << axis << "4" << none << 0.0 << 0.0 << 3000 << 588.0 << true;
    QTest::newRow("oval: left") << 180.0 << axis << "4" << none << 0.0 << 0.0 << 3000 << 612.0 << true;
    // Sediment and water are measured up from the oval's floor, 588 mm below the axis: 588 - 150 =
    // 438 down, and 900 - 588 = 312 up.
    QTest::newRow("oval: sediment up from its floor") << 90.0 << axis << "4" << none << 150.0 << 0.0 << 3000
                                                      << 438.0 << true;
    QTest::newRow("oval: water up from its floor") << 270.0 << axis << "4" << none << 0.0 << 900.0 << 3000 << 312.0
                                                   << true;
    // Ovality 8: semi-axes 624 and 576; at 45 degrees the ellipse's radius.
    QTest::newRow("oval: 45 degrees down to the right")
        << 45.0 << axis << "8" << none << 0.0 << 0.0 << 3000
        << 1.0 / std::sqrt(0.5 / (624.0 * 624.0) + 0.5 / (576.0 * 576.0)) << true;
    // Ovality 8 gives a half-height of 576, so from 100 mm below the axis the crown is 676 mm
    // away.
    QTest::newRow("oval: head below the axis, up") << 270.0 << QPointF(0, -100) << "8" << none << 0.0 << 0.0 << 3000
                                                   << 676.0 << true;
    // The opening scales the oval's own wall distance: 2 x 612 = 1224.
    QTest::newRow("oval with an opening at 3") << 0.0 << axis << "4" << QStringList{"3:20:2"} << 0.0 << 0.0 << 3000
                                               << 1224.0 << true;
}

void TestLinks::syntheticPipeShapes()
{
    QFETCH(double, angle);
    QFETCH(QPointF, head);
    QFETCH(QString, ovality);
    QFETCH(QStringList, openings);
    QFETCH(double, sediment);
    QFETCH(double, waterLevel);
    QFETCH(int, scanRadius);
    QFETCH(double, echoMm);
    QFETCH(bool, heard);
    SyntheticPipe pipe;
    pipe.fProbeOffsetXMm = head.x();
    pipe.fProbeOffsetYMm = head.y();
    pipe.fSedimentDepthMm = sediment;
    pipe.fWaterLevelMm = waterLevel;
    // These are the same parsers that pipeOvalityParse and pipeOpeningParse test, so the rows give
    // the shape in the text form the fake program also accepts.
    QVERIFY(SyntheticPipe::ParseOvality(ovality, &pipe.fOvalityPercent, nullptr));
    for (const QString &text : openings) {
        SyntheticPipe::Opening opening;
        QVERIFY(SyntheticPipe::ParseOpening(text, &opening, nullptr));
        pipe.vecOpenings.append(opening);
    }
    // Every row keeps the head inside the pipe, so the distances are checked in a pipe that can be
    // scanned.
    QVERIFY(pipe.ProbeInside());
    const double distance = pipe.EchoDistanceMm(angle);
    QVERIFY2(qAbs(distance - echoMm) < 0.01, qPrintable(QString::number(distance)));

    // A roll of 90 - angle turns beam 0 to look along the row's angle, so EchoDistanceMm and the
    // sampled beam describe the same direction; quiet 40 bounds the loudest sample where no echo
    // should be heard.
    const QString wrong = EchoCheck(pipe.Samples(0, 400, 500, scanRadius, 90.0 - angle), scanRadius, echoMm, heard, 40);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void TestLinks::pipeOpeningParse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("clock");
    QTest::addColumn<double>("span");
    QTest::addColumn<double>("factor");
    QTest::addColumn<QString>("complaint");
    // CLOCK must lie from 0 to 12, DEG above 0 and at most 360, and FACTOR above 1. Anything but
    // exactly three finite numbers is refused, inf included, and the message names the rule that
    // was broken.
    QTest::newRow("lateral at 2") << "2:15:1.4" << true << 2.0 << 15.0 << 1.4 << "";
    QTest::newRow("shaft at the crown") << "12:30:2.5" << true << 12.0 << 30.0 << 2.5 << "";
    QTest::newRow("fractional clock") << "1.5:10:1.2" << true << 1.5 << 10.0 << 1.2 << "";
    QTest::newRow("the whole wall from 0") << "0:360:3" << true << 0.0 << 360.0 << 3.0 << "";
    QTest::newRow("clock 13") << "13:15:1.4" << false << 0.0 << 0.0 << 0.0 << "CLOCK must lie from 0 to 12";
    QTest::newRow("clock below 0") << "-1:15:1.4" << false << 0.0 << 0.0 << 0.0 << "CLOCK must lie from 0 to 12";
    QTest::newRow("no span") << "2:0:1.4" << false << 0.0 << 0.0 << 0.0 << "DEG must be more than 0";
    QTest::newRow("more than round") << "2:361:1.4" << false << 0.0 << 0.0 << 0.0 << "at most 360";
    QTest::newRow("factor 1: the wall itself") << "2:15:1" << false << 0.0 << 0.0 << 0.0
                                               << "FACTOR must be more than 1";
    QTest::newRow("factor below 1") << "2:15:0.5" << false << 0.0 << 0.0 << 0.0 << "FACTOR must be more than 1";
    QTest::newRow("factor missing") << "2:15" << false << 0.0 << 0.0 << 0.0 << "CLOCK:DEG:FACTOR, three numbers";
    QTest::newRow("span empty") << "2::1.4" << false << 0.0 << 0.0 << 0.0 << "CLOCK:DEG:FACTOR, three numbers";
    QTest::newRow("nothing") << "" << false << 0.0 << 0.0 << 0.0 << "CLOCK:DEG:FACTOR, three numbers";
    QTest::newRow("a fourth part") << "2:15:1.4:1" << false << 0.0 << 0.0 << 0.0 << "three numbers";
    QTest::newRow("a word") << "two:15:1.4" << false << 0.0 << 0.0 << 0.0 << "three numbers";
    QTest::newRow("infinite factor") << "2:15:inf" << false << 0.0 << 0.0 << 0.0 << "three numbers";
}

void TestLinks::pipeOpeningParse()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, clock);
    QFETCH(double, span);
    QFETCH(double, factor);
    QFETCH(QString, complaint);
    SyntheticPipe::Opening opening;
    QString error;
    QCOMPARE(SyntheticPipe::ParseOpening(text, &opening, &error), valid);
    if (valid) {
        QCOMPARE(opening.fClock, clock);
        QCOMPARE(opening.fSpanDeg, span);
        QCOMPARE(opening.fFactor, factor);
    } else {
        // contains() rather than equality, because each row gives only the part of the message
        // that names the rule.
        QVERIFY2(error.contains(complaint), qPrintable(error));
    }
}

void TestLinks::pipeOvalityParse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("percent");
    // 0, 4 and 7.5 are accepted; a negative value, 100, a word, empty text and nan are refused
    // with a message about a percentage of the diameter.
    QTest::newRow("4 %") << "4" << true << 4.0;
    QTest::newRow("round") << "0" << true << 0.0;
    QTest::newRow("a fraction") << "7.5" << true << 7.5;
    QTest::newRow("negative") << "-2" << false << 0.0;
    QTest::newRow("flat") << "100" << false << 0.0;
    QTest::newRow("a word") << "four" << false << 0.0;
    QTest::newRow("nothing") << "" << false << 0.0;
    QTest::newRow("not a number") << "nan" << false << 0.0;
}

void TestLinks::pipeOvalityParse()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, percent);
    // -1 is no valid ovality, so a parse that reported success without writing a value would show
    // here.
    double parsed = -1.0;
    QString error;
    QCOMPARE(SyntheticPipe::ParseOvality(text, &parsed, &error), valid);
    if (valid)
        QCOMPARE(parsed, percent);
    else
        QVERIFY2(error.contains(QLatin1String("percentage of the diameter")), qPrintable(error));
}

void TestLinks::syntheticPipeDipAndLostEchoes_data()
{
    // The fake head's pipe of radius 600 mm with 150 mm of sediment, the
    // head on the axis; angles from the right towards the floor. Beam 0 is
    // rolled to look along the angle, so the lost beams are shown to be
    // those looking that way in the pipe, whatever the roll.
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("dip");
    QTest::addColumn<QStringList>("lost");
    QTest::addColumn<double>("echoMm");
    QTest::addColumn<bool>("heard");
    const QStringList none;
    const double cos15 = std::cos(15.0 * M_PI / 180.0);
    // Pitching by dip stretches vertical distances by 1 / cos(dip) and leaves horizontal ones
    // alone: down 450 / cos 15 = 465.9, up 600 / cos 15 = 621.2, across 600.
    QTest::newRow("pitched 15: down to the sediment") << 90.0 << 15.0 << none << 450.0 / cos15 << true;
    QTest::newRow("pitched 15: up to the crown") << 270.0 << 15.0 << none << 600.0 / cos15 << true;
    QTest::newRow("pitched 15: across, as level") << 0.0 << 15.0 << none << 600.0 << true;
    // A negative dip gives the same section as the positive one.
    QTest::newRow("pitched down 15: the same section") << 270.0 << -15.0 << none << 600.0 / cos15 << true;
    // At 45 degrees the ellipse of half-width 600 and half-height 600 / cos.
    QTest::newRow("pitched 60: up to the left") << 225.0 << 60.0 << none
                                               << 1.0 / std::sqrt(0.5 / (600.0 * 600) + 0.5 / (1200.0 * 1200))
                                               << true;
    const QStringList floor{"6:30"};
    // Lost echoes 6:30 deafen 15 degrees either side of straight down. 104 lies inside; 106 lies
    // outside and meets the sediment surface 450 mm below at 450 / sin 74 = 468.1 mm.
    QTest::newRow("floor lost: straight down") << 90.0 << 0.0 << floor << 450.0 << false;
    // For rows that are not heard the echo distance is never checked, so 0 stands there.
    QTest::newRow("floor lost: 14 degrees aside") << 104.0 << 0.0 << floor << 0.0 << false;
    QTest::newRow("floor lost: 16 degrees aside, heard") << 106.0 << 0.0 << floor << 450.0 / std::sin(74.0 * M_PI / 180.0)
                                                        << true;
    QTest::newRow("floor lost: the wall across is heard") << 0.0 << 0.0 << floor << 600.0 << true;
    const QStringList two{"6:30", "3:10"};
    // 3:10 spans 5 degrees either side of angle 0, and angle 45 lies outside both spans, so it
    // hears the wall.
    QTest::newRow("two lost: the second") << 0.0 << 0.0 << two << 600.0 << false;
    QTest::newRow("two lost: between them") << 45.0 << 0.0 << two << 600.0 << true;
    // 11.9:10 spans 5 degrees either side of 11.9 o'clock and so crosses 12, where the clock angle
    // wraps from 360 to 0.
    QTest::newRow("lost round 12, across 0") << 272.0 << 0.0 << QStringList{"11.9:10"} << 0.0 << false;
}

void TestLinks::syntheticPipeDipAndLostEchoes()
{
    QFETCH(double, angle);
    QFETCH(double, dip);
    QFETCH(QStringList, lost);
    QFETCH(double, echoMm);
    QFETCH(bool, heard);
    SyntheticPipe pipe;
    pipe.fDipDeg = dip;
    for (const QString &text : lost) {
        SyntheticPipe::Opening deaf;
        QVERIFY(SyntheticPipe::ParseLostEchoes(text, &deaf, nullptr));
        pipe.vecLostEchoes.append(deaf);
    }
    // The distance from geometry is checked only for heard rows; for lost ones, only the sampled
    // beam is checked.
    if (heard) {
        const double distance = pipe.EchoDistanceMm(angle);
        QVERIFY2(qAbs(distance - echoMm) < 0.01, qPrintable(QString::number(distance)));
    }
    const int scanRadius = 3000;
    // Beam 40 of 400 turns 36 degrees further than beam 0.
    for (int beam : {0, 40}) {
        // Adding beam x 0.9 degrees to the roll cancels the beam's own turn, so both beams look
        // along the row's angle; the quiet bound of 12 is stricter than the 40 used for shapes.
        const double roll = 90.0 - angle + beam * 360.0 / 400;
        // Lost: noise only, no echo, and no ring behind one either.
        const QString wrong = EchoCheck(pipe.Samples(beam, 400, 500, scanRadius, roll), scanRadius, echoMm, heard, 12);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }
}

void TestLinks::pipeLostEchoesAndDipParse_data()
{
    QTest::addColumn<bool>("dip");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("second");
    QTest::addColumn<QString>("complaint");
    // One table serves two parsers. Dip rows parse a single angle into first, strictly between -90
    // and 90; the other rows parse CLOCK:DEG into first and second, with the opening's range rules
    // and no factor.
    QTest::newRow("floor") << false << "6:30" << true << 6.0 << 30.0 << "";
    QTest::newRow("fraction and the whole turn") << false << "4.5:360" << true << 4.5 << 360.0 << "";
    QTest::newRow("clock 13") << false << "13:30" << false << 0.0 << 0.0 << "CLOCK must lie from 0 to 12";
    QTest::newRow("no span") << false << "6:0" << false << 0.0 << 0.0 << "DEG must be more than 0";
    QTest::newRow("more than round") << false << "6:400" << false << 0.0 << 0.0 << "at most 360";
    QTest::newRow("an opening's form") << false << "6:30:2" << false << 0.0 << 0.0 << "CLOCK:DEG, two numbers";
    QTest::newRow("clock alone") << false << "6" << false << 0.0 << 0.0 << "CLOCK:DEG, two numbers";
    QTest::newRow("dip 15") << true << "15" << true << 15.0 << 0.0 << "";
    QTest::newRow("dip down") << true << "-30.5" << true << -30.5 << 0.0 << "";
    QTest::newRow("dip 90: along the pipe") << true << "90" << false << 0.0 << 0.0 << "less than 90";
    QTest::newRow("dip -90") << true << "-90" << false << 0.0 << 0.0 << "less than 90";
    QTest::newRow("dip a word") << true << "steep" << false << 0.0 << 0.0 << "an angle in degrees";
}

void TestLinks::pipeLostEchoesAndDipParse()
{
    QFETCH(bool, dip);
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, first);
    QFETCH(double, second);
    QFETCH(QString, complaint);
    QString error;
    if (dip) {
        // 99 lies outside every row's expected dip, so a success that wrote nothing would show.
        double degrees = 99.0;
        QCOMPARE(SyntheticPipe::ParseDip(text, &degrees, &error), valid);
        if (valid)
            QCOMPARE(degrees, first);
    } else {
        SyntheticPipe::Opening lost;
        QCOMPARE(SyntheticPipe::ParseLostEchoes(text, &lost, &error), valid);
        if (valid) {
            QCOMPARE(lost.fClock, first);
            QCOMPARE(lost.fSpanDeg, second);
        }
    }
    if (!valid)
        QVERIFY2(error.contains(complaint), qPrintable(error));
}

void TestLinks::headThatCannotScan_data()
{
    // A 600 mm bore.
    QTest::addColumn<double>("sediment");
    QTest::addColumn<QPointF>("head");
    QTest::addColumn<QString>("complaint");
    // With a 300 mm radius the sediment surface lies at depth - 300 from the axis: 150 deep puts
    // it 150 below the axis, 450 deep puts it 150 above. A head exactly on the surface counts as
    // in it, while 151, one above it, can scan.
    QTest::newRow("above 150 mm of sediment") << 150.0 << QPointF(0, 0) << "";
    QTest::newRow("just above its surface") << 450.0 << QPointF(0, 151) << "";
    QTest::newRow("on its surface") << 450.0 << QPointF(0, 150) << "lies in the sediment";
    QTest::newRow("buried: 450 mm, head 200 below the axis") << 450.0 << QPointF(0, -200) << "lies in the sediment";
    QTest::newRow("buried to the side") << 150.0 << QPointF(200, -200) << "lies in the sediment";
    // Silted full puts the surface 300 above the axis, over a head at the axis.
    QTest::newRow("silted full") << 600.0 << QPointF(0, 0) << "lies in the sediment";
    QTest::newRow("clean pipe, head low") << 0.0 << QPointF(0, -290) << "";
    // (250, -200) lies sqrt(250^2 + 200^2) = 320 mm from the axis, beyond the 300 mm radius.
    QTest::newRow("outside the pipe") << 0.0 << QPointF(250, -200) << "inside the pipe";
}

void TestLinks::headThatCannotScan()
{
    QFETCH(double, sediment);
    QFETCH(QPointF, head);
    QFETCH(QString, complaint);
    SyntheticPipe pipe;
    pipe.fPipeRadiusMm = 300.0;
    pipe.fSedimentDepthMm = sediment;
    pipe.fProbeOffsetXMm = head.x();
    pipe.fProbeOffsetYMm = head.y();
    // An empty reason means the head can scan; otherwise the text says why it cannot.
    const QString why = pipe.WhyHeadCannotScan();
    if (complaint.isEmpty())
        QVERIFY2(why.isEmpty(), qPrintable(why));
    else
        QVERIFY2(why.contains(complaint), qPrintable(why));
}

void TestLinks::scanCommandKeepsArriving_data()
{
    QTest::addColumn<int>("headVersion");
    QTest::addColumn<int>("commandedRadius");
    QTest::newRow("old head capped at 6100") << 210511 << 6100;
    QTest::newRow("new head gets 9000") << 210512 << 9000;
}

void TestLinks::scanCommandKeepsArriving()
{
    QFETCH(int, headVersion);
    QFETCH(int, commandedRadius);
    FakeSonarHead head;
    FakeTurn turn;
    turn.nHeadVersion = headVersion;
    head.SetTurn(turn);
    QVERIFY(head.Listen());
    LinkWatch watch;
    auto link = MakeLink(CSonarCtrl::SonarLink, head.Port(), watch);
    link->TStart();

    // Until settings are given the command carries zeros.
    QTRY_VERIFY(head.CommandCount() >= 2);
    // The first command already goes out before any SetScanCommand, carrying all zeros.
    QCOMPARE(head.Commands().first(), ExpectedScanCommand(false, 0, 0, 0));
    // The cap depends on the head the link has heard.
    QTRY_VERIFY(watch.BeamCount() > 0);
    QCOMPARE(link->HardVersion(), QStringLiteral("%1").arg(headVersion, 6, 10, QLatin1Char('0')));

    const QByteArray on = ExpectedScanCommand(true, commandedRadius, 12, 34);
    // Both rows ask for 9000; the head version heard decides whether 6100 or 9000 goes out.
    link->SetScanCommand(true, 9000, 12, 34);
    QTRY_COMPARE(head.LastCommand(), on);
    // Clearing the log after the first matching command means every later entry is a repeat: the
    // link keeps resending the held command, not just once after a change.
    head.ClearLog();
    QTRY_VERIFY(head.CommandCount() >= 5);
    for (const QByteArray &c : head.Commands())
        QCOMPARE(c, on);
    QVERIFY(head.ScanOn());

    const QByteArray off = ExpectedScanCommand(false, 3000, 5, 6);
    // Switching off changes the frame as well, and the off frame then keeps repeating.
    link->SetScanCommand(false, 3000, 5, 6);
    QTRY_COMPARE(head.LastCommand(), off);
    head.ClearLog();
    QTRY_VERIFY(head.CommandCount() >= 3);
    for (const QByteArray &c : head.Commands())
        QCOMPARE(c, off);
}

void TestLinks::productTimingsKeepCommandsComing()
{
    FakeSonarHead head;
    QVERIFY(head.Listen());
    LinkWatch watch;
    // Product timings instead of ShortTimings(); the command is set before TStart, so every logged
    // command must carry it.
    auto link = MakeLink(CSonarCtrl::SonarLink, head.Port(), watch, SonarCtrlTimings());
    link->SetScanCommand(true, 3000, 8, 9);
    link->TStart();
    // A command every 500 ms: several within a few seconds.
    QTRY_VERIFY_WITH_TIMEOUT(head.CommandCount() >= 4, 5000);
    for (const QByteArray &c : head.Commands())
        QCOMPARE(c, ExpectedScanCommand(true, 3000, 8, 9));
    // One connection over several seconds: with these timings, a head that keeps answering is
    // never dropped and reconnected.
    QCOMPARE(head.ConnectionCount(), 1);
}

// How long the head has had the range the command holds, in commands
// written: none before the first, none again from a change of range until
// it is written, while other settings leave the count running.
void TestLinks::writesOfScanRangeCounted()
{
    FakeSonarHead head;
    QVERIFY(head.Listen());
    LinkWatch watch;
    auto link = MakeLink(CSonarCtrl::SonarLink, head.Port(), watch);
    link->SetScanCommand(true, 3000, 8, 9);
    // Before TStart nothing has been written, so the count is 0 even with a command held.
    QCOMPARE(link->WritesOfHeldScanRange(), 0);
    link->TStart();
    QTRY_VERIFY(link->WritesOfHeldScanRange() >= 3);
    QTRY_COMPARE(head.ScanRadius(), 3000);

    // Paused, the link writes nothing while the count is looked at.
    link->TPause();
    QTRY_COMPARE(link->ThreadState(), int(CSonarCtrl::Paused));
    // Changing only pulse and gain keeps the count running.
    link->SetScanCommand(true, 3000, 4, 200);
    QVERIFY(link->WritesOfHeldScanRange() >= 3);
    // A new radius resets the count to 0 at once, before anything is written.
    link->SetScanCommand(true, 4600, 4, 200);
    QCOMPARE(link->WritesOfHeldScanRange(), 0);
    link->TContinue();
    // After TContinue the new range goes out and the count starts again from the first write; the
    // head then holds 4600.
    QTRY_VERIFY(link->WritesOfHeldScanRange() >= 1);
    QCOMPARE(head.ScanRadius(), 4600);
    head.ClearLog();
    QTRY_VERIFY(head.CommandCount() >= 2);
    // Two more commands seen by the head mean at least two writes of the held range.
    QVERIFY(link->WritesOfHeldScanRange() >= 2);
    link->TFinish();
    QVERIFY(link->wait(2000));
}

void TestLinks::beamsReachTheHandler_data()
{
    QTest::addColumn<bool>("split");
    QTest::addColumn<int>("garbage");
    QTest::newRow("clean stream") << false << 0;
    QTest::newRow("packets split across writes") << true << 0;
    QTest::newRow("garbage between packets") << false << 23;
    QTest::newRow("split and garbage") << true << 301;
}

void TestLinks::beamsReachTheHandler()
{
    QFETCH(bool, split);
    QFETCH(int, garbage);
    FakeSonarHead head;
    FakeTurn turn;
    // 360 beams of 500 samples at roll 30 and dip 5; at 2000 beams a second, three turns take
    // about 0.54 s, well inside the 20 s wait.
    turn.nBeamsPerTurn = 360;
    turn.nSamples = 500;
    turn.fRollDeg = 30.0;
    turn.fDipDeg = 5.0;
    turn.nBeamsPerSecond = 2000;
    head.SetTurn(turn);
    // These settings make the fake cut packets across writes or put garbage between them; the link
    // must deliver the same beams either way.
    head.SetSplitPackets(split);
    head.SetGarbageBytes(garbage);
    QVERIFY(head.Listen());
    LinkWatch watch;
    auto link = MakeLink(CSonarCtrl::SonarLink, head.Port(), watch);
    link->TStart();

    // Three full turns, 1080 beams.
    QTRY_VERIFY_WITH_TIMEOUT(watch.BeamCount() >= 3 * 360, 20000);
    // The link is stopped and joined before the lists are read, so they no longer change under the
    // checks.
    link->TFinish();
    QVERIFY(link->wait(1000));

    std::lock_guard<std::mutex> lock(watch.mutex);
    // TCP loses nothing: after the first beam every index follows its
    // predecessor, round and round the turn.
    for (int i = 1; i < watch.beamIndices.size(); ++i)
        QCOMPARE(watch.beamIndices.at(i), (watch.beamIndices.at(i - 1) + 1) % 360);
    // The handler returns true for index 0 only, and each true return must produce exactly one
    // StateChanged.
    QCOMPARE(watch.nStateChanged.load(), int(watch.beamIndices.count(0)));
    for (int i = 0; i < watch.beamIndices.size(); ++i) {
        QCOMPARE(watch.sampleCounts.at(i), 500);
        QCOMPARE(watch.beamsPerTurn.at(i), 360);
        QVERIFY(qAbs(watch.rolls.at(i) - 30.0f) < 0.01f);
        QVERIFY(qAbs(watch.dips.at(i) - 5.0f) < 0.01f);
    }
    const SonarBeamPacket last = link->LastSonarPacket();
    QCOMPARE(last.BeamIndex(), watch.beamIndices.last());
    // Byte for byte what the head sent, but for the two angle fields the
    // link turned into degrees in place.
    QByteArray sent = head.BeamPacket(last.BeamIndex());
    // Offsets 12 and 16 hold roll and dip, which the link overwrites with float degrees, as
    // angleFields shows for roll.
    SonarWire::WriteF32(sent.data() + 12, last.RollAngle());
    SonarWire::WriteF32(sent.data() + 16, last.DipAngle());
    QCOMPARE(last.Bytes(), sent);
}

void TestLinks::winchStatusOverTheWire()
{
    FakeWinch winch;
    LinkWatch watch;
    auto link = StartWinchLink(winch, watch);
    QVERIFY(link);

    // At least three answers reported before the stored packet is inspected.
    QTRY_VERIFY(watch.nStateChanged >= 3);
    const WinchStatusPacket w = link->LastWinchPacket();
    QCOMPARE(w.Counter(), 250000.0f);
    QCOMPARE(w.Latitude(), 30.58);
    QCOMPARE(w.Longitude(), 114.3);
    // Every poll the winch logged is the link's own WinchCommand frame.
    for (const QByteArray &c : winch.Commands())
        QCOMPARE(c, link->WinchCommand());

    winch.SetCounter(250500.0f);
    QTRY_COMPARE(link->LastWinchPacket().Counter(), 250500.0f);
    QTRY_VERIFY(watch.nLinkedChecks >= 1);
    // Against a winch that answers, no check reports unlinked.
    QCOMPARE(watch.nUnlinkedChecks.load(), 0);
    // The winch answers each poll once, and no answer is reported twice.
    // (Two answers that arrive in one read count once: only a chunk's first
    // 32 bytes are looked at, so a loaded machine may report fewer.)
    link->TFinish();
    QVERIFY(link->wait(1000));
    // Lets events still pending on the test thread run before the counts are compared.
    QTest::qWait(100);
    QVERIFY(watch.nStateChanged <= winch.CommandCount());
}

void TestLinks::silentHeadReportsAndReconnects()
{
    FakeSonarHead head;
    QVERIFY(head.Listen());
    LinkWatch watch;
    auto link = MakeLink(CSonarCtrl::SonarLink, head.Port(), watch);
    link->TStart();
    // Linked here means both that a check has reported linked and that IsLinked() agrees.
    QTRY_VERIFY(watch.nLinkedChecks >= 1 && link->IsLinked());
    const int connections = head.ConnectionCount();
    QCOMPARE(connections, 1);

    head.SetSilent(true);
    QTRY_VERIFY(!link->IsLinked());
    // The link drops the silent connection and makes a new one.
    QTRY_VERIFY(head.ConnectionCount() > connections);
    // The silent connection is closed, not left open next to the new one.
    QTRY_COMPARE(head.OpenConnectionCount(), 1);
    // Every check is reported, changed or not.
    const int checks = watch.nChecks;
    // Two more checks while still unlinked: checks are reported even when the state stays the
    // same.
    QTRY_VERIFY(watch.nChecks >= checks + 2);
    QVERIFY(!link->IsLinked());

    head.SetSilent(false);
    QTRY_VERIFY(link->IsLinked());
    const int beams = watch.BeamCount();
    // More than 100 new beams show that data really flows again, not just that a connection
    // exists.
    QTRY_VERIFY(watch.BeamCount() > beams + 100);
}

void TestLinks::droppedConnectionComesBack()
{
    FakeSonarHead head;
    QVERIFY(head.Listen());
    LinkWatch watch;
    auto link = MakeLink(CSonarCtrl::SonarLink, head.Port(), watch);
    link->TStart();
    QTRY_VERIFY(watch.BeamCount() > 50);

    // The fake closes its side; the link must notice and connect again, which makes a second
    // connection.
    head.CloseConnections();
    QTRY_COMPARE(head.ConnectionCount(), 2);
    const int beams = watch.BeamCount();
    QTRY_VERIFY(watch.BeamCount() > beams + 100);
    QTRY_VERIFY(link->IsLinked());
}

void TestLinks::noDeviceStillReportsEveryCheck()
{
    quint16 port;
    {
        // The port was free a moment ago, and nothing listens on it once the server goes out of
        // scope, so every connect attempt fails.
        QTcpServer gone;
        QVERIFY(gone.listen(QHostAddress::LocalHost));
        port = gone.serverPort();
    }
    LinkWatch watch;
    auto link = MakeLink(CSonarCtrl::SonarLink, port, watch);
    link->TStart();
    QTRY_VERIFY(watch.nChecks >= 3);
    // No check ever reports linked.
    QCOMPARE(watch.nLinkedChecks.load(), 0);
    QVERIFY(!link->IsLinked());
    link->TFinish();
    QVERIFY(link->wait(1000));
}

void TestLinks::stopAndStartAgain_data()
{
    QTest::addColumn<int>("pauseMs");
    // -1 starts again at once without waiting, 0 first waits for both threads to end, and 15
    // sleeps 15 ms, so the restart comes while the threads may still be ending.
    QTest::newRow("at once") << -1;
    QTest::newRow("after the thread ended") << 0;
    QTest::newRow("mid-cycle") << 15;
}

void TestLinks::stopAndStartAgain()
{
    QFETCH(int, pauseMs);
    FakeSonarHead head;
    QVERIFY(head.Listen());
    FakeWinch winch;
    QVERIFY(winch.Listen());
    LinkWatch sonarWatch, winchWatch;
    auto sonar = MakeLink(CSonarCtrl::SonarLink, head.Port(), sonarWatch);
    auto winchLink = MakeLink(CSonarCtrl::WinchLink, winch.Port(), winchWatch);

    // Five rounds of start, at least two commands or polls, then finish; each TStart must bring a
    // link back whatever state the previous TFinish left it in.
    for (int round = 0; round < 5; ++round) {
        sonar->TStart();
        winchLink->TStart();
        const int commands = head.CommandCount();
        const int polls = winch.CommandCount();
        QTRY_VERIFY(head.CommandCount() >= commands + 2);
        QTRY_VERIFY(winch.CommandCount() >= polls + 2);
        // Leaving live mode, as the player does, and coming straight back.
        sonar->TFinish();
        winchLink->TFinish();
        if (pauseMs == 0) {
            QVERIFY(sonar->wait(1000));
            QVERIFY(winchLink->wait(1000));
        } else if (pauseMs > 0) {
            QThread::msleep(unsigned(pauseMs));
        }
    }
    sonar->TStart();
    winchLink->TStart();
    const int commands = head.CommandCount();
    const int polls = winch.CommandCount();
    QTRY_VERIFY(head.CommandCount() >= commands + 5);
    QTRY_VERIFY(winch.CommandCount() >= polls + 5);
    // After the rounds, both threads are running and the sonar reports Running.
    QVERIFY(sonar->isRunning());
    QVERIFY(winchLink->isRunning());
    QCOMPARE(sonar->ThreadState(), int(CSonarCtrl::Running));

    // Destroying a running link ends its thread first instead of aborting.
    sonar.reset();
    winchLink.reset();
}

void TestLinks::endRequestCutsConnectWaitShort()
{
    BlackHole hole;
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, hole.Port());
    // If the probe connects, the backlog did not hold, and the link's connect would not block as
    // this test needs.
    if (probe.waitForConnected(300))
        QSKIP("this kernel completes connections beyond the listen backlog");

    LinkWatch watch;
    SonarCtrlTimings product; // the full 5000 ms connect wait
    auto link = MakeLink(CSonarCtrl::SonarLink, hole.Port(), watch, product);
    link->TStart();
    // 300 ms in, the link is still blocked in its connect, inside the 5000 ms connect wait.
    QTest::qWait(300);
    QVERIFY(link->isRunning());
    // TFinish must cut the blocked connect short: wait() allows 1000 ms, far less than the 5000 ms
    // connect wait.
    link->TFinish();
    // Callers wait 1000 ms at most.
    QVERIFY(link->wait(1000));

    // Started again while blocked in a connect, then stopped at once.
    link->TStart();
    QTest::qWait(200);
    // Finish and start again in quick succession: the last call wins, so the thread must still be
    // running afterwards.
    link->TFinish();
    link->TStart();
    QTest::qWait(200);
    QVERIFY(link->isRunning());
    link->TFinish();
    QVERIFY(link->wait(1000));
}

void TestLinks::pauseAndContinue()
{
    FakeSonarHead head;
    QVERIFY(head.Listen());
    LinkWatch watch;
    auto link = MakeLink(CSonarCtrl::SonarLink, head.Port(), watch);
    link->TStart();
    QTRY_VERIFY(head.CommandCount() >= 2);
    link->TPause();
    QTRY_COMPARE(link->ThreadState(), int(CSonarCtrl::Paused));
    // 100 ms lets a command already on its way arrive before the count is taken.
    QTest::qWait(100);
    const int commands = head.CommandCount();
    QTest::qWait(200);
    // No command at all in 200 ms while paused.
    QCOMPARE(head.CommandCount(), commands);
    link->TStart(); // a paused link just continues
    QTRY_VERIFY(head.CommandCount() >= commands + 2);
    QCOMPARE(link->ThreadState(), int(CSonarCtrl::Running));
    link->SetSpeedLevel(3);
}

void TestLinks::fakeDevicesProgram()
{
    QProcess fakes;
    fakes.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // --beams 360 and --counter 250000 are checked later against what the links report.
    fakes.start(QStringLiteral(ARDVANE_FAKE_DEVICES),
                {"--sonar-port", "0", "--winch-port", "0", "--beams", "360", "--counter", "250000", "--quiet"});
    QVERIFY(fakes.waitForStarted());
    QVERIFY(fakes.waitForReadyRead(5000));
    const QString banner = QString::fromLocal8Bit(fakes.readLine());
    // The banner names the head's port first and the winch's port second.
    const auto ports = QRegularExpression(QStringLiteral("127\\.0\\.0\\.1:(\\d+).*127\\.0\\.0\\.1:(\\d+)")).match(banner);
    QVERIFY2(ports.hasMatch(), qPrintable(banner));

    LinkWatch sonarWatch, winchWatch;
    auto sonar = MakeLink(CSonarCtrl::SonarLink, quint16(ports.captured(1).toUInt()), sonarWatch);
    auto winch = MakeLink(CSonarCtrl::WinchLink, quint16(ports.captured(2).toUInt()), winchWatch);
    sonar->TStart();
    winch->TStart();
    // More than one full turn of 360 beams, with the head linked.
    QTRY_VERIFY(sonarWatch.BeamCount() > 360 && sonar->IsLinked());
    QTRY_COMPARE(winch->LastWinchPacket().Counter(), 250000.0f);
    QCOMPARE(sonar->LastSonarPacket().BeamsPerTurn(), 360);

    // Told on its input to go silent, both devices are reported unlinked.
    fakes.write("silent on\n");
    QTRY_VERIFY(!sonar->IsLinked() && !winch->IsLinked());
    // Several commands in one write, one per line; the new counter shows through the winch link,
    // and the head links again.
    fakes.write("silent off\ncounter 300000\nhead 50 -100\nwater 400\n");
    QTRY_COMPARE(winch->LastWinchPacket().Counter(), 300000.0f);
    QTRY_VERIFY(sonar->IsLinked());

    fakes.write("quit\n");
    // quit ends the program with exit code 0.
    QVERIFY(fakes.waitForFinished(5000));
    QCOMPARE(fakes.exitCode(), 0);
}

void TestLinks::fakeDevicesRefuseHeadOutsidePipe()
{
    QProcess fakes;
    fakes.start(QStringLiteral(ARDVANE_FAKE_DEVICES),
                {"--sonar-port", "0", "--winch-port", "0", "--pipe-radius", "300", "--head-x", "250", "--head-y",
                 "-200", "--quiet"});
    // The program refuses to start and exits with 1: (250, -200) is 320 mm from the axis of a 300
    // mm radius. stderr is not forwarded here, so readAllStandardError holds the reason.
    QVERIFY(fakes.waitForFinished(5000));
    QCOMPARE(fakes.exitCode(), 1);
    QVERIFY(fakes.readAllStandardError().contains("inside the pipe"));
}

void TestLinks::fakeDevicesRefuseBadShape_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("complaint");
    // Each complaint begins with the option and value that failed, so when there is a second
    // --opening or --lost, the one named is the bad one.
    QTest::newRow("clock 13") << QStringList{"--opening", "13:15:1.4"}
                              << "--opening 13:15:1.4: the opening's CLOCK must lie from 0 to 12";
    QTest::newRow("the second opening's factor")
        << QStringList{"--opening", "2:15:1.4", "--opening", "2:15:1"} << "--opening 2:15:1: the opening's FACTOR";
    QTest::newRow("factor missing") << QStringList{"--opening", "2:15"} << "--opening 2:15: an opening is CLOCK:DEG:FACTOR";
    QTest::newRow("negative ovality") << QStringList{"--ovality", "-3"} << "--ovality -3: the ovality is a percentage";
    // Ovality 4 on the 600 mm bore leaves 294 mm above the axis.
    QTest::newRow("squashed onto the head") << QStringList{"--ovality", "4", "--head-y", "295"} << "inside the pipe";
    // Sediment 450 in the 300 mm radius puts the surface 150 above the axis, above a head at 100.
    QTest::newRow("head in the sediment") << QStringList{"--sediment", "450", "--head-y", "100"}
                                          << "the head lies in the sediment";
    QTest::newRow("lost echoes without a span") << QStringList{"--lost", "6"} << "--lost 6: lost echoes are CLOCK:DEG";
    QTest::newRow("the second lost echoes") << QStringList{"--lost", "6:30", "--lost", "14:30"}
                                            << "--lost 14:30: the lost echoes' CLOCK";
    QTest::newRow("dip along the pipe") << QStringList{"--dip", "90"} << "--dip 90: the dip is an angle";
}

void TestLinks::fakeDevicesRefuseBadShape()
{
    QFETCH(QStringList, options);
    QFETCH(QString, complaint);
    QProcess fakes;
    fakes.start(QStringLiteral(ARDVANE_FAKE_DEVICES),
                QStringList{"--sonar-port", "0", "--winch-port", "0", "--quiet"} + options);
    QVERIFY(fakes.waitForFinished(5000));
    QCOMPARE(fakes.exitCode(), 1);
    const QString error = QString::fromLocal8Bit(fakes.readAllStandardError());
    QVERIFY2(error.contains(complaint), qPrintable(error));
}

// The fake's 600 mm bore with 150 mm of sediment at its default range of
// 3000 (3.21 mm a sample); beam 0 looks down, beam 100 to the left.
void TestLinks::fakeDevicesLostEchoesDipAndBuriedHead()
{
    QProcess fakes;
    // Lost echoes at 6 deafen the floor, and a dip of 60 doubles vertical distances, since 1 / cos
    // 60 = 2.
    const quint16 port = StartFakeDevices(fakes, {"--lost", "6:30", "--dip", "60"});
    QVERIFY(port != 0);
    BeamTap tap(port);
    // The same conversion as in EchoCheck: 3000 / 2 / 500 = 3 mm, times 1500 / 1400, about 3.214
    // mm per sample.
    const double mmPerSample = 3000 / 2.0 / 500 * 1500 / 1400;
    const auto near = [&](int beam, double mm) { return qAbs(tap.PeakOf(beam) - mm / mmPerSample) <= 1.0; };
    // Deaf means a packet of the beam has arrived and its loudest sample is under 12, the quiet
    // bound used in syntheticPipeDipAndLostEchoes.
    const auto deaf = [&](int beam) { return tap.PeakOf(beam) >= 0 && tap.AmplitudeOf(beam) < 12; };
    const auto lineContaining = [&](const char *text) {
        // Waits up to 5000 ms only when no whole line is buffered; each call consumes one line, so
        // the checks below must follow the order of the commands.
        if (!fakes.canReadLine() && !fakes.waitForReadyRead(5000))
            return false;
        return QString::fromLocal8Bit(fakes.readLine()).contains(QLatin1String(text));
    };

    // The floor hears nothing; pitched 60, the section is twice as tall,
    // the sides as they were.
    QTRY_VERIFY(deaf(0));
    // Beam 100, looking left, stays at 300 mm; beam 200, looking up, reaches 300 / cos 60 = 600.
    QTRY_VERIFY2(near(100, 300.0), qPrintable(QString::number(tap.PeakOf(100))));
    QTRY_VERIFY2(near(200, 600.0), qPrintable(QString::number(tap.PeakOf(200))));
    fakes.write("lost none\ndip 0\n");
    // The floor is back at 300 - 150 = 150 mm and the crown back at 300.
    QTRY_VERIFY2(near(0, 150.0), qPrintable(QString::number(tap.PeakOf(0))));
    QTRY_VERIFY2(near(200, 300.0), qPrintable(QString::number(tap.PeakOf(200))));
    fakes.write("lost 9:20\n");
    QTRY_VERIFY(deaf(100));
    // Only the new span is deaf; the floor is heard straight away.
    QVERIFY(near(0, 150.0));

    // Put in the sediment, or out of the pipe, the head refuses and keeps
    // scanning the pipe it had.
    fakes.write("head 0 -200\nsediment 350\nhead 0 400\ndip 90\nlost 6\n");
    // One reply line per refused command, in order: head 0 -200 lies under the surface at -150;
    // sediment 350 raises the surface to 50, over a head at 0; head 0 400 lies outside the 300 mm
    // radius; then come the bad dip and lost texts.
    QVERIFY(lineContaining("refused, nothing changed: the head lies in the sediment"));
    QVERIFY(lineContaining("refused, nothing changed: the head lies in the sediment"));
    QVERIFY(lineContaining("refused, nothing changed: the head must lie inside the pipe"));
    QVERIFY(lineContaining("dip 90: the dip is an angle"));
    QVERIFY(lineContaining("lost 6: lost echoes are CLOCK:DEG"));
    // Forget, then wait for a fresh beam 0, so the check sees a packet made after the refusals.
    tap.Forget(0);
    QTRY_VERIFY(tap.PeakOf(0) >= 0);
    QVERIFY(near(0, 150.0));
    // head 0 -100 is accepted with the old sediment; sediment 190 then raises the surface to -110,
    // 10 mm under the head.
    fakes.write("head 0 -100\nsediment 190\n");
    tap.Forget(0);
    QTRY_VERIFY2(near(0, 10.0), qPrintable(QString::number(tap.PeakOf(0))));

    fakes.write("help\n");
    QByteArray help;
    // readAll is appended on every retry until the text contains "quit".
    QTRY_VERIFY((help += fakes.readAll()).contains("quit"));
    for (const char *command : {"lost C:D", "dip D", "sediment MM"})
        QVERIFY2(help.contains(command), command);
    fakes.write("quit\n");
    QVERIFY(fakes.waitForFinished(5000));
    QCOMPARE(fakes.exitCode(), 0);

    QProcess described;
    described.start(QStringLiteral(ARDVANE_FAKE_DEVICES), {"--help"});
    QVERIFY(described.waitForFinished(5000));
    // simplified() collapses newlines and runs of spaces, so phrases that wrap across lines in the
    // help output still match.
    const QByteArray options = described.readAllStandardOutput().simplified();
    for (const char *option : {"--lost <CLOCK:DEG>", "hear noise only", "--dip <value>", "1/cos as tall"})
        QVERIFY2(options.contains(option), option);
}

void TestLinks::fakeDevicesShapeOptionsAndCommands()
{
    // The fake's 600 mm bore, bare, at its default range of 3000: 3.21 mm
    // a sample. Beam 0 looks down, beam 100 to the left.
    QProcess fakes;
    // No sediment, ovality 20 and an opening at 9 o'clock with factor 2.
    const quint16 port = StartFakeDevices(fakes, {"--sediment", "0", "--ovality", "20", "--opening", "9:20:2"});
    QVERIFY(port != 0);
    BeamTap tap(port);
    const double mmPerSample = 3000 / 2.0 / 500 * 1500 / 1400;
    const auto near = [&](int beam, double mm) { return qAbs(tap.PeakOf(beam) - mm / mmPerSample) <= 1.0; };

    // Squashed by 20 %: 330 mm across and 270 mm high; the far side of the
    // opening on the left at twice the wall.
    QTRY_VERIFY2(near(0, 270.0), qPrintable(QString::number(tap.PeakOf(0))));
    QTRY_VERIFY2(near(100, 660.0), qPrintable(QString::number(tap.PeakOf(100))));
    fakes.write("opening none\n");
    QTRY_VERIFY2(near(100, 330.0), qPrintable(QString::number(tap.PeakOf(100))));
    fakes.write("ovality 0\n");
    // Round again, so the floor lies at 300.
    QTRY_VERIFY2(near(0, 300.0), qPrintable(QString::number(tap.PeakOf(0))));
    fakes.write("opening 6:30:2\n");
    // An opening at 6 with factor 2 puts the floor echo at 600.
    QTRY_VERIFY2(near(0, 600.0), qPrintable(QString::number(tap.PeakOf(0))));

    // Told a shape it cannot take, it says why and keeps the one it has.
    fakes.write("opening 13:30:2\novality 100\n");
    // Both refusals come back as separate lines, in the order they were sent.
    QVERIFY(fakes.waitForReadyRead(5000));
    QTRY_VERIFY(fakes.canReadLine());
    QVERIFY(QString::fromLocal8Bit(fakes.readLine()).contains(QLatin1String("opening 13:30:2: the opening's CLOCK")));
    QTRY_VERIFY(fakes.canReadLine());
    QVERIFY(QString::fromLocal8Bit(fakes.readLine()).contains(QLatin1String("ovality 100: the ovality is a percentage")));
    // A fresh beam 0 still sees the floor opening at 600, so neither refused command changed the
    // pipe.
    tap.Forget(0);
    QTRY_VERIFY(tap.PeakOf(0) >= 0);
    QVERIFY(near(0, 600.0));

    fakes.write("quit\n");
    QVERIFY(fakes.waitForFinished(5000));
    QCOMPARE(fakes.exitCode(), 0);
}

// Runs the tests under a QCoreApplication with no GUI; the moc include below is needed because
// TestLinks, a Q_OBJECT class, is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestLinks)
#include "tst_links.moc"
