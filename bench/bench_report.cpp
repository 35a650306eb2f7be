// The inspection report of a rolling head's 1,000-frame recording (400
// beams x 500 samples) with 50 judged defects, written through the DOCX
// server from the report's own templates as the report command writes it
// once the wall plan and the 3D picture are saved, without the office's
// layout pass (the page numbers estimated): the report's own work. Beside
// it, the same report with the office's layout pass, as the operator waits
// for it, the office's CPU time counted. The anchor, run right after each
// report without the pass: the report's 50 defect pictures alone, drawn by
// CSonarFrame::toImage at the report's size, which the report must draw
// in any case.
#include "BenchFigures.h"
#include "CModelReport.h"
#include "CSonarFrame.h"
#include "CSonarModelDoc.h"
#include "LibreOfficeLayout.h"
#include "MyImageUnitConverter.h"
#include "QtBenchmarkMain.h"
#include "ReportSurvey.h"
#include "RollingSurvey.h"
#include "WallPlanDlg.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLinearGradient>
#include <QLoggingCategory>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {
const int kFrames = 1000;
const int kDefects = 50;
const int kBeams = 400;
const int kSamples = 500;

// The office the station's report would run, found before the benchmark
// hides it; empty when there is none, the reason in g_noOffice.
QString g_office;
QString g_noOffice;

// Without an office the report leaves the layout pass out and estimates
// the page numbers.
void UseOffice(bool use)
{
    qputenv("ARDVANE_SOFFICE", use ? g_office.toLocal8Bit() : QByteArray("/nonexistent/soffice"));
}

QTemporaryDir &Folder()
{
    static QTemporaryDir folder;
    return folder;
}

// The recording as loaded, every 20th frame judged with one of the offered
// defect codes at a grade of its own.
void RecordSurvey()
{
    const std::unique_ptr<CSonarFrame> first(RollingSurvey::Frame(0, kBeams, kSamples));
    ReportSurvey::SetRecords(first->nPipeDiameter, 0.05f * (kFrames - 1));
    const int codes[] = {10, 11, 2, 7, 1, 0};
    QVector<CSonarFrame *> frames;
    for (int n = 0; n < kFrames; ++n) {
        CSonarFrame *frame = RollingSurvey::Frame(n, kBeams, kSamples);
        if (n % (kFrames / kDefects) == kFrames / kDefects / 2) {
            const int k = n / (kFrames / kDefects);
            ReportSurvey::Judge(frame, {n, codes[k % 6], k % 4, 1 + k % 12, 1 + (k + 3) % 12});
        }
        frames << frame;
    }
    ReportSurvey::Insert(frames);
}

// The two pictures the report command saves before it writes the report:
// the wall plan as the main dialog draws it, and a capture of the 3D view's
// size (dark, with a lit pipe across it).
void SaveOverviewPictures(QString &plan, QString &model)
{
    plan = Folder().filePath(QStringLiteral("WallPlanGraph.png"));
    WallPlanDlg wallPlan;
    wallPlan.UpdateGraph();
    wallPlan.SavePng(plan, 600, 1600);
    model = Folder().filePath(QStringLiteral("Pipe3DPic.png"));
    QImage picture(1024, 768, QImage::Format_RGB888);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    QLinearGradient pipe(0, 300, 0, 460);
    pipe.setColorAt(0, QColor(155, 255, 255));
    pipe.setColorAt(0.5, QColor(255, 255, 55));
    pipe.setColorAt(1, QColor(0, 80, 255));
    painter.setBrush(pipe);
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(QPolygonF({QPointF(0, 320), QPointF(700, 310), QPointF(700, 450), QPointF(0, 400)}));
    painter.end();
    picture.save(model);
}

BenchFigures::Times DefectPictures()
{
    const int side = MyImageUnitConverter::CentimetersToPixel(CModelReport::kDefectPictureCm);
    BenchFigures::Clock clock;
    for (int i = 0; i < g_SonarDoc.m_SonarVideo.SonarFrameCount(); ++i) {
        CSonarFrame *frame = g_SonarDoc.m_SonarVideo.SonarFrame(i);
        if (frame->m_defectParam.bNormal())
            continue;
        QImage image(side, side, QImage::Format_RGB32);
        frame->toImage(image, g_SonarDoc.m_VideoParam);
        benchmark::DoNotOptimize(image.constBits());
    }
    return clock.Elapsed();
}

void BM_Report(benchmark::State &state)
{
    RecordSurvey();
    QString plan, model;
    SaveOverviewPictures(plan, model);
    const QString report = Folder().filePath(QStringLiteral("report.doc"));
    const auto cpu = BenchFigures::Clock::Cpu::WithPrograms;
    BenchFigures::Ratios &ratios =
        BenchFigures::Named("report of 1,000 frames with 50 defects, without the office's layout pass", "report",
                            "the 50 defect pictures alone");
    BenchFigures::Ratios &waits =
        BenchFigures::Named("the operator's whole wait: the same report with the office's layout pass "
                            "(CPU: the office's processes counted)",
                            "report and layout pass", "the 50 defect pictures alone");
    for (auto _ : state) {
        UseOffice(false);
        BenchFigures::Clock clock(cpu);
        CModelReport builder;
        if (!builder.GenerateReport(report, plan, model))
            state.SkipWithError("the report was not written");
        const BenchFigures::Times made = clock.Elapsed();
        state.PauseTiming();
        const BenchFigures::Times anchor = DefectPictures();
        ratios.Add(made, anchor);
        if (!g_office.isEmpty()) {
            UseOffice(true);
            BenchFigures::Clock waiting(cpu);
            CModelReport whole;
            if (!whole.GenerateReport(report, plan, model))
                state.SkipWithError("the report with the layout pass was not written");
            waits.Add(waiting.Elapsed(), anchor);
        }
        state.ResumeTiming();
    }
    state.counters["frames"] = kFrames;
    state.counters["defects"] = kDefects;
    state.counters["x_anchor"] = ratios.MedianWall();
    if (!waits.Empty())
        state.counters["x_anchor_whole_wait"] = waits.MedianWall();
}
BENCHMARK(BM_Report)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // Picture sizes are given in centimetres at 96 dots an inch.
    qputenv("QT_FONT_DPI", "96");
    if (LibreOfficeLayout::available(&g_noOffice))
        g_office = LibreOfficeLayout::officeProgram();
    UseOffice(false);
    const int result = RunQtBenchmarks<QApplication>(
        argc, argv, [] { QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false")); });
    if (g_office.isEmpty())
        std::printf("\nThe operator's whole wait was not measured: %s\n", qPrintable(g_noOffice));
    return result;
}
