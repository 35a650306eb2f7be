// Firmware update figures: the CRC over a data packet, and a whole image
// sent over loopback to a fake head that has just been switched on, with the
// program's own waits: the update command, the head's readiness and the
// transfer. Each run has a head of its own, ready at once, so that a run
// measures the transfer and not the fake's resend timer.
//
// Anchors, run in the same iteration, the ratios printed at the end: for
// the CRC, Qt's own CRC-16 (qChecksum) over the same bytes; for the
// update, the same packets (1024 bytes of the image each, with their
// header and CRC) sent over a plain loopback socket pair, each answered by
// one byte before the next goes, as the protocol waits for every packet.
#include "BenchFigures.h"
#include "Crc16.h"
#include "FakeUpdateHead.h"
#include "QtBenchmarkMain.h"
#include "TcpCom.h"
#include "Xymodem.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <thread>
#include <vector>

namespace {
const int kPacket = 1024 + 5;  // STX, block number and its complement, data, CRC

bool SendAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

bool ReceiveAll(int fd, char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::recv(fd, data, size, 0);
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// The update's anchor: the image's packets over loopback, each answered by
// one byte, with plain sockets and nothing else.
BenchFigures::Times PacketsOverLoopback(int imageSize)
{
    const int packets = (imageSize + 1023) / 1024;
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address);
    ::listen(listener, 1);
    ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length);

    BenchFigures::Clock clock;
    std::thread head([listener, packets] {
        const int fd = ::accept(listener, nullptr, nullptr);
        std::vector<char> packet(kPacket);
        const char ack = 0x06;
        for (int i = 0; i < packets && ReceiveAll(fd, packet.data(), packet.size()); ++i)
            SendAll(fd, &ack, 1);
        ::close(fd);
    });
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int noDelay = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0) {
        const std::vector<char> packet(kPacket, 0x5A);
        char ack = 0;
        for (int i = 0; i < packets && SendAll(fd, packet.data(), packet.size()) && ReceiveAll(fd, &ack, 1); ++i) {
        }
    }
    ::close(fd);
    head.join();
    const BenchFigures::Times times = clock.Elapsed();
    ::close(listener);
    return times;
}

// An iteration is 100 packets: one alone is too short for the clock. Its
// time is the CRCs' own, so that Google Benchmark's count of iterations
// for the minimum time is not thrown by the anchor's share.
void BM_Crc16DataPacket(benchmark::State &state)
{
    const int kPackets = 100;
    const QByteArray packet(1027, '\x5A');
    BenchFigures::Ratios &ratios =
        BenchFigures::Named("CRC over 100 data packets", "CRC", "qChecksum of the same bytes");
    for (auto _ : state) {
        BenchFigures::Clock subject;
        for (int k = 0; k < kPackets; ++k)
            benchmark::DoNotOptimize(Crc16(packet, packet.size()));
        const BenchFigures::Times subjectTimes = subject.Elapsed();
        BenchFigures::Clock anchor;
        for (int k = 0; k < kPackets; ++k)
            benchmark::DoNotOptimize(qChecksum(packet.constData(), uint(packet.size())));
        ratios.Add(subjectTimes, anchor.Elapsed());
        state.SetIterationTime(subjectTimes.wall);
    }
    state.SetItemsProcessed(state.iterations() * kPackets);
    state.SetBytesProcessed(state.iterations() * kPackets * packet.size());
    state.counters["x_anchor"] = ratios.MedianWall();
}
BENCHMARK(BM_Crc16DataPacket)->UseManualTime();

void BM_UpdateOverLoopback(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fw.bin"));
    QByteArray image(int(state.range(0)), '\0');
    QRandomGenerator random(1);
    for (char &b : image)
        b = char(random.bounded(256));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(image);
    file.close();

    BenchFigures::Ratios &ratios =
        BenchFigures::Named("update over loopback", "update", "the packets over a plain socket pair");
    FakeUpdateHead::Script script;
    script.nReadyDelayMs = 0;
    for (auto _ : state) {
        auto head = std::make_unique<FakeUpdateHead>(script);
        TcpCom com;
        com.SetPeer(QStringLiteral("127.0.0.1"), head->Port());
        Xymodem modem(&com);
        modem.SetFile(path);
        BenchFigures::Clock subject;
        const int result = modem.start(true);
        const BenchFigures::Times subjectTimes = subject.Elapsed();
        if (result != 0 || head->ReceivedImage() != image)
            state.SkipWithError("update failed");
        head.reset();
        state.SetIterationTime(subjectTimes.wall);
        ratios.Add(subjectTimes, PacketsOverLoopback(image.size()));
    }
    state.SetBytesProcessed(state.iterations() * image.size());
    state.counters["x_anchor"] = ratios.MedianWall();
}
BENCHMARK(BM_UpdateOverLoopback)->Arg(300000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
} // namespace

int main(int argc, char **argv)
{
    return RunQtBenchmarks<QCoreApplication>(
        argc, argv, [] { QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false")); });
}
