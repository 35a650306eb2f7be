// One scene of the 3D pipe over a 1,000-frame recording of a rolling head
// (400 beams x 500 samples) at the report's 1024 x 768, in line and in fill
// mode, drawn to the end (glFinish) by the renderer at hand: Mesa's
// software renderer under Xvfb. The anchor, run right after each scene: one
// glDrawArrays of the same triangles, made once beforehand, under the same
// camera and polygon mode. Also the report's capture, which draws the scene
// once more offscreen and reads it back. Run under xvfb-run.
#include "BenchFigures.h"
#include "CSonarModelDoc.h"
#include "Pipe3DModelView.h"
#include "PipeMesh.h"
#include "QtBenchmarkMain.h"
#include "RollingSurvey.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLoggingCategory>
#include <QTest>

#include <string>
#include <vector>

namespace {
const int kFrames = 1000;
const int kBeams = 400;
const int kSamples = 500;
const QSize kReportSize(1024, 768);

void RecordPipe()
{
    auto lock = g_SonarDoc.LockSonarVideo();
    if (g_SonarDoc.m_SonarVideo.SonarFrameCount() == kFrames)
        return;
    g_SonarDoc.m_SonarVideo.Release();
    for (int n = 0; n < kFrames; ++n)
        g_SonarDoc.m_SonarVideo.InsertFrame(RollingSurvey::Frame(n, kBeams, kSamples), false);
}

class BenchView : public Pipe3DModelView
{
public:
    using Pipe3DModelView::paintGL;

    // The anchor: the scene's strip, made once into arrays of its own and
    // drawn alone in one call under the scene's camera and polygon mode.
    void KeepStrip()
    {
        PipeMesh mesh;
        mesh.Fill(g_SonarDoc.m_SonarVideo, m_ColorMap);
        m_positions = mesh.Positions();
        m_colours = mesh.Colours();
    }
    void DrawStripAlone()
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        glTranslatef(xTrans, yTrans, zTrans);
        glRotatef(xRot / 16.0f, 1.0f, 0.0f, 0.0f);
        glRotatef(yRot / 16.0f, 0.0f, 1.0f, 0.0f);
        glRotatef(zRot / 16.0f, 0.0f, 0.0f, 1.0f);
        glPolygonMode(GL_FRONT_AND_BACK, GLenum(nPolygonMode));
        glPointSize(2.0f);
        glLineWidth(1.2f);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, m_positions.data());
        glColorPointer(3, GL_FLOAT, 0, m_colours.data());
        glDrawArrays(GL_TRIANGLE_STRIP, 0, GLsizei(m_positions.size() / 3));
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    }

private:
    std::vector<GLfloat> m_positions;
    std::vector<GLfloat> m_colours;
};

void Scene(benchmark::State &state, int mode, const char *name)
{
    RecordPipe();
    BenchView view;
    view.setGeometry(QRect(QPoint(0, 0), kReportSize));
    view.show();
    if (!QTest::qWaitForWindowExposed(&view)) {
        state.SkipWithError("the view was never shown");
        return;
    }
    view.SetDrawMode(mode);
    view.makeCurrent();
    view.KeepStrip();
    BenchFigures::Ratios &ratios =
        BenchFigures::Named(std::string(name) + ", 1,000 frames", "scene", "one glDrawArrays of the same triangles");
    for (auto _ : state) {
        BenchFigures::Clock scene;
        view.paintGL();
        glFinish();
        const BenchFigures::Times sceneTimes = scene.Elapsed();
        state.PauseTiming();
        BenchFigures::Clock anchor;
        view.DrawStripAlone();
        glFinish();
        ratios.Add(sceneTimes, anchor.Elapsed());
        state.ResumeTiming();
    }
    state.counters["vertices"] = 2.0 * kBeams * (kFrames - 1);
    state.counters["x_anchor"] = ratios.MedianWall();
}

void BM_SceneLines(benchmark::State &state)
{
    Scene(state, GL_LINE, "scene, line mode");
}
BENCHMARK(BM_SceneLines)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_SceneFill(benchmark::State &state)
{
    Scene(state, GL_FILL, "scene, fill mode");
}
BENCHMARK(BM_SceneFill)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

void BM_ReportCapture(benchmark::State &state)
{
    RecordPipe();
    Pipe3DModelView view;
    view.setGeometry(QRect(QPoint(0, 0), kReportSize));
    view.show();
    for (auto _ : state) {
        const QImage picture = view.CatchPic();
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(BM_ReportCapture)->Unit(benchmark::kMillisecond)->UseRealTime();
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    // The sediment measure logs every frame it measures.
    return RunQtBenchmarks<QApplication>(
        argc, argv, [] { QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false")); });
}
