/*
 * Test fixture over the global document g_SonarDoc. The constructor fills project and pipeline
 * parameters with text containing <, >, &, quotes and non-ASCII characters. Append adds synthetic
 * frames, DocumentTexts serializes the parameters and every frame to JSON with a given uuid, and
 * Texts equality compares those snapshots. The destructor releases the frames and resets the
 * parameters; all access to m_SonarVideo happens under LockSonarVideo.
 */
#include "DocumentRecording.h"

#include "CSonarFrame.h"
#include "CSonarModelDoc.h"
#include "SyntheticFrame.h"

DocumentRecording::DocumentRecording()
{
    SonarProjectParam &project = g_SonarDoc.m_ProjectParam;
    project.strProjectName = QStringLiteral("城东<干管>&复测");
    project.strTester = QStringLiteral("张工");
    project.strTestUnit = QStringLiteral("检测单位 <A&B>");
    project.strTestSite = QStringLiteral("人民路");
    SonarPipelineParam &pipeline = g_SonarDoc.m_PipelineParam;
    pipeline.startWell.strID = "Y01";
    pipeline.endWell.strID = "Y02";
    pipeline.startWell.strListDefect = QStringList{QStringLiteral("破损"), QStringLiteral("沉降")};
    pipeline.nPipeDiameter = 800;
    pipeline.strRemark = QStringLiteral("雨后 \"积水\" <0.3m> & 淤泥");
}

DocumentRecording::~DocumentRecording()
{
    {
        // The inner block drops the video lock before the parameters are reset.
        auto lock = g_SonarDoc.LockSonarVideo();
        g_SonarDoc.m_SonarVideo.Release();
    }
    g_SonarDoc.m_ProjectParam.SetDefault();
    g_SonarDoc.m_PipelineParam.SetDefault();
}

CSonarFrame *DocumentRecording::BuildFrame(int i)
{
    // Small frames: what is checked is which frames travel and whole, not
    // how large one is.
    SyntheticPipe pipe;
    pipe.beamCount = 24;
    pipe.sampleCount = 48;
    pipe.centre = QPointF(-2.0, 3.0);
    pipe.radius = 30.0;
    // Roll cycles 0 to 6 and echo rises with the index, so frame 5 gets roll 5 and echo 155.
    pipe.roll = static_cast<float>(i % 7);
    pipe.echo = static_cast<short>(150 + i);
    CSonarFrame *frame = SyntheticFrame::Build(pipe);
    frame->nFrameIndex = i;
    frame->fDistance = 0.25f * static_cast<float>(i);
    frame->fProbeDip = -1.5f;
    // Every seventeenth frame normal, the others through the sixteen codes.
    frame->m_defectParam.SetDefectName(i % 17 - 1);
    frame->m_defectParam.DefectLevel = i % 4;
    // The ring end sits three past the start modulo 12, so frame 10 spans ring 10 to ring 1.
    frame->m_defectParam.nRingStart = i % 12;
    frame->m_defectParam.nRingEnd = (i + 3) % 12;
    // Only frames 3, 13, 23 and so on carry a remark.
    if (i % 10 == 3)
        frame->m_defectParam.strRemark = QStringLiteral("接口<错位>&渗漏 %1").arg(i);
    return frame;
}

void DocumentRecording::Append(int n)
{
    auto lock = g_SonarDoc.LockSonarVideo();
    // Numbering from the current count continues indices across calls: with 5 frames, Append(3)
    // builds frames 5, 6 and 7.
    const int first = g_SonarDoc.m_SonarVideo.SonarFrameCount();
    for (int i = first; i < first + n; ++i)
        g_SonarDoc.m_SonarVideo.InsertFrame(BuildFrame(i), false);
}

DocumentRecording::Texts DocumentRecording::DocumentTexts(const QString &uuid)
{
    Texts texts;
    texts.project = g_SonarDoc.m_ProjectParam.toJson(uuid);
    texts.pipeline = g_SonarDoc.m_PipelineParam.toJson(uuid);
    // The frame count and each frame are read under one lock, so the list cannot change mid-loop.
    auto lock = g_SonarDoc.LockSonarVideo();
    for (int i = 0; i < g_SonarDoc.m_SonarVideo.SonarFrameCount(); ++i) {
        const CSonarFrame *frame = g_SonarDoc.m_SonarVideo.SonarFrame(i);
        texts.frames << frame->toJson(uuid);
        texts.defects << frame->m_defectParam.toJson(uuid);
    }
    return texts;
}

bool DocumentRecording::Texts::operator==(const Texts &other) const
{
    return project == other.project && pipeline == other.pipeline && frames == other.frames
           && defects == other.defects;
}
