// Beam packets parsed per second on one core, fed from memory: one turn of
// 400 beams x 500 samples (545-byte packets) as the sonar head sends it;
// and parsed and assembled into frames by the document, as the sonar link's
// thread does while the operator previews.
//
// Anchors, run in the same iteration, the ratios printed at the end: for
// the scan, the same bytes copied into the receive buffer read by read and
// dropped, the least any reader of the socket does with them; for the
// assembly, the same packets scanned without being assembled.
#include "BenchFigures.h"
#include "CSonarModelDoc.h"
#include "FakePackets.h"
#include "SonarBeamPacket.h"
#include "SonarWire.h"
#include "SyntheticPipe.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const int BeamsPerTurn = 400;
const int Samples = 500;

QByteArray MakeTurn(int garbageBetween)
{
    SyntheticPipe pipe;
    QByteArray turn;
    for (int i = 0; i < BeamsPerTurn; ++i) {
        FakePackets::BeamFields f;
        f.nBeamIndex = i;
        f.nBeamsPerTurn = BeamsPerTurn;
        f.samples = pipe.Samples(i, BeamsPerTurn, Samples, 3000, 0.0);
        turn.append(QByteArray(garbageBetween, char(0x5A)));
        turn.append(FakePackets::BeamPacket(f));
    }
    return turn;
}

// The turn in reads of readSize bytes, each handed to the scan as the link
// hands what its socket received.
qint64 Scan(const QByteArray &turn, int readSize, const SonarWire::BeamPacketFn &onPacket)
{
    QByteArray buf;
    qint64 removed = 0;
    for (int at = 0; at < turn.size(); at += readSize) {
        buf.append(turn.constData() + at, qMin(readSize, turn.size() - at));
        removed += SonarWire::ScanBeamPackets(buf, onPacket);
    }
    return removed;
}

// The scan's anchor: the same reads copied into the buffer and dropped.
qint64 CopyOnly(const QByteArray &turn, int readSize)
{
    QByteArray buf;
    buf.reserve(readSize);
    qint64 copied = 0;
    for (int at = 0; at < turn.size(); at += readSize) {
        buf.append(turn.constData() + at, qMin(readSize, turn.size() - at));
        benchmark::DoNotOptimize(buf.constData());
        copied += buf.size();
        buf.resize(0);
    }
    return copied;
}

// Feeds the turn in reads of the given size, as bursts arrive from the socket.
void ScanTurn(benchmark::State &state, int garbageBetween)
{
    const QByteArray turn = MakeTurn(garbageBetween);
    const int readSize = int(state.range(0));
    BenchFigures::Ratios &ratios = BenchFigures::Named(
        "scan, reads of " + std::to_string(readSize) + " bytes" + (garbageBetween ? ", garbage between packets" : ""),
        "scan", "the same reads copied and dropped");
    qint64 accepted = 0;
    for (auto _ : state) {
        BenchFigures::Clock subject;
        Scan(turn, readSize, [&](const SonarBeamPacket &p) { accepted += p.SampleCount() > 0; });
        const BenchFigures::Times subjectTimes = subject.Elapsed();
        BenchFigures::Clock anchor;
        benchmark::DoNotOptimize(CopyOnly(turn, readSize));
        ratios.Add(subjectTimes, anchor.Elapsed());
        state.SetIterationTime(subjectTimes.wall);
    }
    if (accepted != qint64(state.iterations()) * BeamsPerTurn)
        state.SkipWithError("not every beam packet was accepted");
    state.SetItemsProcessed(accepted);
    state.SetBytesProcessed(qint64(state.iterations()) * turn.size());
    state.counters["x_anchor"] = ratios.MedianWall();
}

// The frame assembly of a live preview: 1500 m/s (466 samples kept), a
// 3064 mm range, every completed turn copied into the live frame.
void BM_BeamScanAndAssemble(benchmark::State &state)
{
    const QByteArray turn = MakeTurn(0);
    const int readSize = int(state.range(0));
    CSonarModelDoc doc;
    doc.m_ControlParam.nSonicVelocity = 1500;
    doc.m_ControlParam.SetScanRadiusLevel(7);
    doc.m_VideoParam.nCurVideoState = 3;
    doc.m_VideoParam.nCurSampleState = 1;
    doc.SonarIOCtrlChanged();
    BenchFigures::Ratios &ratios = BenchFigures::Named("scan and assembly, reads of " + std::to_string(readSize) + " bytes",
                                                       "scan and assembly", "the same packets scanned alone");
    qint64 beams = 0;
    qint64 frames = 0;
    qint64 scanned = 0;
    for (auto _ : state) {
        BenchFigures::Clock subject;
        Scan(turn, readSize, [&](const SonarBeamPacket &p) {
            ++beams;
            frames += doc.SonarStateChanged(p) ? 1 : 0;
        });
        const BenchFigures::Times subjectTimes = subject.Elapsed();
        BenchFigures::Clock anchor;
        Scan(turn, readSize, [&](const SonarBeamPacket &p) { scanned += p.SampleCount() > 0; });
        ratios.Add(subjectTimes, anchor.Elapsed());
        state.SetIterationTime(subjectTimes.wall);
    }
    // Every turn but the first is completed by the next one's first beam.
    if (frames != qint64(state.iterations()) - 1)
        state.SkipWithError("not every turn became a frame");
    state.SetItemsProcessed(beams);
    state.counters["frames"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["x_anchor"] = ratios.MedianWall();
}

void BM_BeamScan(benchmark::State &state) { ScanTurn(state, 0); }
void BM_BeamScanWithGarbage(benchmark::State &state) { ScanTurn(state, 16); }

} // namespace

// 545 bytes: one packet per read; 64 KiB: a 500 ms burst; 1 MiB: whole turns.
BENCHMARK(BM_BeamScan)->Arg(545)->Arg(64 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_BeamScanWithGarbage)->Arg(64 * 1024)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_BeamScanAndAssemble)->Arg(545)->Arg(64 * 1024)->Unit(benchmark::kMicrosecond)->UseManualTime();

int main(int argc, char **argv)
{
    return BenchFigures::RunAndPrint(argc, argv);
}
