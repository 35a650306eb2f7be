// Firmware update figures: the CRC over a data packet, and a whole image
// sent over loopback to a fake head that has just been switched on, with the
// program's own waits: the update command, the head's readiness and the
// transfer. Each run has a head of its own, ready at once, so that a run
// measures the transfer and not the fake's resend timer.
#include "Crc16.h"
#include "FakeUpdateHead.h"
#include "TcpCom.h"
#include "Xymodem.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

static void BM_Crc16DataPacket(benchmark::State &state)
{
    const QByteArray packet(1027, '\x5A');
    for (auto _ : state)
        benchmark::DoNotOptimize(Crc16(packet, packet.size()));
    state.SetBytesProcessed(state.iterations() * packet.size());
}
BENCHMARK(BM_Crc16DataPacket);

static void BM_UpdateOverLoopback(benchmark::State &state)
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

    FakeUpdateHead::Script script;
    script.nReadyDelayMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto head = std::make_unique<FakeUpdateHead>(script);
        TcpCom com;
        com.SetPeer(QStringLiteral("127.0.0.1"), head->Port());
        Xymodem modem(&com);
        modem.SetFile(path);
        state.ResumeTiming();
        const int result = modem.start(true);
        state.PauseTiming();
        if (result != 0 || head->ReceivedImage() != image)
            state.SkipWithError("update failed");
        head.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * image.size());
}
BENCHMARK(BM_UpdateOverLoopback)->Arg(300000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
