// Wall geometry and beam texts of one frame as the head sends it at a long
// range: 400 beams of 500 samples, an off-centre pipe with sediment.
#include "CSonarFrame.h"
#include "SyntheticFrame.h"

#include <benchmark/benchmark.h>

#include <QtGlobal>

#include <memory>

namespace {
SyntheticPipe LongRangePipe()
{
    SyntheticPipe pipe;
    pipe.beamCount = 400;
    pipe.sampleCount = 500;
    pipe.centre = QPointF(-30.0, 40.0);
    pipe.radius = 180.0;
    SyntheticFrame::SetSedimentDepth(pipe, 150.0);
    return pipe;
}

// The sediment measure writes debug lines on every call; printing them
// would be measured instead of the geometry.
void Quiet(QtMsgType, const QMessageLogContext &, const QString &)
{
}

void BM_WallContourCircleMud(benchmark::State &state)
{
    qInstallMessageHandler(Quiet);
    std::unique_ptr<CSonarFrame> frame(SyntheticFrame::Build(LongRangePipe()));
    for (auto _ : state) {
        frame->CalcWallContour();
        frame->CalcCirle(true);
        frame->CalcWallMud(true, true);
        benchmark::DoNotOptimize(frame->m_wallContourParam.nMudDepth);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["beams"] = frame->WaveBeamCount();
}
BENCHMARK(BM_WallContourCircleMud);

void BM_ToJsonByteArray(benchmark::State &state)
{
    std::unique_ptr<CSonarFrame> frame(SyntheticFrame::Build(LongRangePipe()));
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray text = frame->toJsonByteArray();
        bytes += text.size();
        benchmark::DoNotOptimize(text.constData());
    }
    state.SetBytesProcessed(bytes);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ToJsonByteArray);

// speckled: every sample a different amplitude, as in a turbid pipe,
// rather than a quiet background with one echo.
void BM_FromJsonByteArray(benchmark::State &state)
{
    std::unique_ptr<CSonarFrame> source(SyntheticFrame::Build(LongRangePipe()));
    if (state.range(0))
        SyntheticFrame::Speckle(*source, 5, 64);
    QByteArray text = source->toJsonByteArray();
    CSonarFrame frame;
    frame.nScanRadius = source->nScanRadius;
    for (auto _ : state) {
        frame.fromJsonByteArray(text);
        benchmark::DoNotOptimize(frame.WaveBeamCount());
        frame.Release();
    }
    state.SetBytesProcessed(state.iterations() * text.size());
    state.SetItemsProcessed(state.iterations());
    state.counters["json_bytes"] = text.size();
}
BENCHMARK(BM_FromJsonByteArray)->ArgName("speckled")->Arg(0)->Arg(1);
} // namespace

BENCHMARK_MAIN();
