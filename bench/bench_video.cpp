// Export speed: 100 pictures of 1024x768 through QFFmpegUtil, and the same
// pictures through the ffmpeg command-line tool with the same encoder
// settings (libx264 superfast/zerolatency, every frame intra, AVI), so the
// two figures come from one run on one machine.
#include "FfmpegToolRun.h"
#include "QFFmpegUtil.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace {
const int kPictures = 100;
const int kWidth = 1024;
const int kHeight = 768;

// Sonar-like content: a dark disc with speckled echo rings that move from
// picture to picture, so every frame costs the encoder real work.
QImage makePicture(int index, std::mt19937 &random)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB888);
    image.fill(QColor(240, 240, 240));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(kWidth / 2.0, kHeight / 2.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 60));
    painter.drawEllipse(centre, 370, 370);

    std::uniform_int_distribution<int> level(0, 255);
    std::normal_distribution<double> wobble(0.0, 6.0);
    for (int angle = 0; angle < 360; angle += 2) {
        const double radians = angle * M_PI / 180.0;
        const double wall = 250 + 40 * std::sin(radians * 3 + index * 0.1) + wobble(random);
        for (int k = 0; k < 12; ++k) {
            const double r = wall + k * 6 + wobble(random);
            const int v = level(random);
            painter.setBrush(QColor(v, 255 - v / 2, 255 - v));
            painter.drawEllipse(centre + QPointF(r * std::cos(radians), r * std::sin(radians)), 3, 3);
        }
    }
    painter.setPen(Qt::white);
    painter.drawText(20, 30, QString("%1 m").arg(index * 0.05, 0, 'f', 2));
    return image;
}

const QList<QImage> &pictures()
{
    static const QList<QImage> all = [] {
        std::mt19937 random(20260705);
        QList<QImage> list;
        for (int i = 0; i < kPictures; ++i)
            list << makePicture(i, random);
        return list;
    }();
    return all;
}

void setFramesPerSecond(benchmark::State &state)
{
    state.counters["fps"] =
        benchmark::Counter(kPictures, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_QFFmpegUtil(benchmark::State &state)
{
    QList<QImage> input = pictures();
    QTemporaryDir dir;
    const QString path = dir.filePath("bench.mp4");
    for (auto _ : state) {
        QFFmpegUtil encoder;
        bool ok = encoder.SaveVideoHeader(path);
        for (QImage &picture : input)
            ok = encoder.SaveVideoFrame(picture) && ok;
        ok = encoder.SaveVideoTrail() && ok;
        if (!ok) {
            state.SkipWithError("export failed");
            break;
        }
    }
    setFramesPerSecond(state);
}

// The tool reads the same RGB24 pictures from a raw file, written before
// the measurement; its start-up is part of what an operator would wait
// for, so it is inside.
void BM_FfmpegTool(benchmark::State &state)
{
    const QList<QImage> &input = pictures();
    QTemporaryDir dir;
    const QString raw = dir.filePath("pictures.rgb");
    if (!FfmpegToolRun::WriteRawFile(raw, input.size(), [&input](int i) -> const QImage & { return input[i]; })) {
        state.SkipWithError("raw file not written");
        return;
    }
    const QStringList arguments =
        FfmpegToolRun::InputArguments(raw)
        + QStringList{"-c:v", "libx264", "-preset", "superfast", "-tune", "zerolatency", "-g", "1",
                      "-pix_fmt", "yuv420p", "-f", "avi", dir.filePath("bench.mp4")};
    for (auto _ : state) {
        if (!FfmpegToolRun::Run(arguments)) {
            state.SkipWithError("ffmpeg failed");
            break;
        }
    }
    setFramesPerSecond(state);
}
} // namespace

BENCHMARK(BM_QFFmpegUtil)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_FfmpegTool)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The encoder's per-frame debug lines would be measured too.
    QLoggingCategory::setFilterRules("default.debug=false");
    pictures();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
