// Wall geometry and beam texts of one frame as the head sends it at a long
// range: 400 beams of 500 samples, an off-centre pipe with sediment.
//
// The beam texts run against an anchor in the same iteration, and the
// ratios are printed at the end: writing the samples with the standard
// library's std::to_chars, comma after comma, into one buffer; reading every
// number of the same text with std::from_chars. The wall geometry has no
// anchor.
#include "BenchFigures.h"
#include "CSonarFrame.h"
#include "CSonarWaveBeam.h"
#include "SyntheticFrame.h"

#include <benchmark/benchmark.h>

#include <QtGlobal>

#include <charconv>
#include <memory>
#include <string>
#include <vector>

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

// speckled: every sample a different amplitude, as in a turbid pipe,
// rather than a quiet background with one echo.
std::unique_ptr<CSonarFrame> LongRangeFrame(bool speckled)
{
    std::unique_ptr<CSonarFrame> frame(SyntheticFrame::Build(LongRangePipe()));
    if (speckled)
        SyntheticFrame::Speckle(*frame, 5, 64);
    return frame;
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
        frame->CalcWallMud(true, true);  // fits the centre, then measures
        benchmark::DoNotOptimize(frame->m_wallContourParam.nMudDepth);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["beams"] = frame->WaveBeamCount();
}
BENCHMARK(BM_WallContourCircleMud);

// The anchor of the writing: every sample with std::to_chars and a comma.
size_t SamplesToChars(const CSonarFrame &frame, std::vector<char> &out)
{
    char *p = out.data();
    char *const end = out.data() + out.size();
    for (int b = 0; b < frame.WaveBeamCount(); ++b) {
        const CSonarWaveBeam *beam = frame.WaveBeam(b);
        for (int i = 0; i < beam->SampleCount(); ++i) {
            p = std::to_chars(p, end, beam->Data()[i]).ptr;
            *p++ = ',';
        }
    }
    return size_t(p - out.data());
}

// The anchor of the reading: every number of the text with std::from_chars.
long long NumbersFromChars(const QByteArray &text)
{
    long long sum = 0;
    const char *p = text.constData();
    const char *const end = p + text.size();
    while (p < end) {
        int value = 0;
        const auto read = std::from_chars(p, end, value);
        if (read.ptr == p) {
            ++p;
            continue;
        }
        sum += value;
        p = read.ptr;
    }
    return sum;
}

void BM_ToJsonByteArray(benchmark::State &state)
{
    const std::unique_ptr<CSonarFrame> frame = LongRangeFrame(state.range(0));
    std::vector<char> anchorText(8 * 400 * 500);
    BenchFigures::Ratios &ratios = BenchFigures::Named(std::string("beam text written, speckled ") + (state.range(0) ? "1" : "0"),
                                                       "frame", "std::to_chars of the samples");
    qint64 bytes = 0;
    for (auto _ : state) {
        BenchFigures::Clock subject;
        const QByteArray text = frame->toJsonByteArray();
        benchmark::DoNotOptimize(text.constData());
        const BenchFigures::Times subjectTimes = subject.Elapsed();
        BenchFigures::Clock anchor;
        benchmark::DoNotOptimize(SamplesToChars(*frame, anchorText));
        ratios.Add(subjectTimes, anchor.Elapsed());
        state.SetIterationTime(subjectTimes.wall);
        bytes += text.size();
    }
    state.SetBytesProcessed(bytes);
    state.SetItemsProcessed(state.iterations());
    state.counters["x_anchor"] = ratios.MedianWall();
}
BENCHMARK(BM_ToJsonByteArray)->ArgName("speckled")->Arg(0)->Arg(1)->UseManualTime();

void BM_FromJsonByteArray(benchmark::State &state)
{
    const std::unique_ptr<CSonarFrame> source = LongRangeFrame(state.range(0));
    QByteArray text = source->toJsonByteArray();
    CSonarFrame frame;
    frame.nScanRadius = source->nScanRadius;
    BenchFigures::Ratios &ratios = BenchFigures::Named(std::string("beam text read, speckled ") + (state.range(0) ? "1" : "0"),
                                                       "frame", "std::from_chars of the text");
    for (auto _ : state) {
        BenchFigures::Clock subject;
        frame.fromJsonByteArray(text);
        benchmark::DoNotOptimize(frame.WaveBeamCount());
        frame.Release();
        const BenchFigures::Times subjectTimes = subject.Elapsed();
        BenchFigures::Clock anchor;
        benchmark::DoNotOptimize(NumbersFromChars(text));
        ratios.Add(subjectTimes, anchor.Elapsed());
        state.SetIterationTime(subjectTimes.wall);
    }
    state.SetBytesProcessed(state.iterations() * text.size());
    state.SetItemsProcessed(state.iterations());
    state.counters["json_bytes"] = text.size();
    state.counters["x_anchor"] = ratios.MedianWall();
}
BENCHMARK(BM_FromJsonByteArray)->ArgName("speckled")->Arg(0)->Arg(1)->UseManualTime();
} // namespace

int main(int argc, char **argv)
{
    return BenchFigures::RunAndPrint(argc, argv);
}
