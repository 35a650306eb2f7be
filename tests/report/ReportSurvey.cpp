/*
 * Sets up the global sonar document as a loaded recording would leave it, so the report tests have
 * a survey to work on. SetRecords clears the frame list and fills the project, pipeline, defect
 * and video records. Pipe, MeasuredFrame and StoredFrame build synthetic frames, and Judge writes
 * an operator's defect onto one. Insert hands frames to the document's list under its lock, Frames
 * reads them back, and Clear releases them. Call SetRecords before Insert, because it empties the
 * list.
 */
#include "ReportSurvey.h"

#include "CSonarFrame.h"
#include "CSonarModelDoc.h"
#include "SyntheticFrame.h"

const QString ReportSurvey::kProjectName = QStringLiteral("城东排水管网声纳检测");
const QString ReportSurvey::kTester = QStringLiteral("李明");
const QString ReportSurvey::kTestUnit = QStringLiteral("市政管道检测中心");
const QString ReportSurvey::kTestSite = QStringLiteral("滨江路");
const QString ReportSurvey::kTestDate = QStringLiteral("2024-05-18");

void ReportSurvey::SetRecords(int diameter, float testLength)
{
    // Empties the list first, so frames left by an earlier test never sit beside the new records.
    Clear();
    SonarProjectParam &project = g_SonarDoc.m_ProjectParam;
    project.SetDefault();
    project.strProjectName = kProjectName;
    project.strTester = kTester;
    project.strTestUnit = kTestUnit;
    project.strTestSite = kTestSite;
    project.strTestDate = kTestDate;

    SonarPipelineParam &pipeline = g_SonarDoc.m_PipelineParam;
    pipeline.SetDefault();
    pipeline.startWell.strID = QStringLiteral("Y01");
    pipeline.endWell.strID = QStringLiteral("Y02");
    pipeline.startWell.fLongitude = 120.1234567;
    pipeline.startWell.fLatitude = 30.7654321;
    pipeline.startWell.fElevation = 5.5f;
    pipeline.strPipeType = QStringLiteral("污水管");
    pipeline.strPipeMaterial = QStringLiteral("钢筋混凝土");
    pipeline.strOwnUnit = QStringLiteral("市排水公司");
    pipeline.strBuildDate = QStringLiteral("2010-06-01");
    pipeline.nPipeDiameter = diameter;
    pipeline.fPipeLen = 62.5f;
    pipeline.fTestLen = testLength;
    pipeline.fEndBuriedDepth = 1500.0f;

    g_SonarDoc.m_DefectParam.SetDefault();
    SonarVideoParam &video = g_SonarDoc.m_VideoParam;
    video.SetDefault();
    video.nCurVideoState = 1;
    video.nPipeDiameter = diameter;
}

SyntheticPipe ReportSurvey::Pipe(double sedimentMm)
{
    SyntheticPipe pipe;
    pipe.beamCount = 200;
    pipe.sampleCount = 100;
    pipe.scanRadius = 1000;
    pipe.centre = QPointF(-5.0, 6.0);
    pipe.radius = 60.0;
    // Zero or a negative depth leaves the pipe with no sediment.
    if (sedimentMm > 0.0)
        SyntheticFrame::SetSedimentDepth(pipe, sedimentMm);
    return pipe;
}

CSonarFrame *ReportSurvey::MeasuredFrame(float distance, double sedimentMm)
{
    CSonarFrame *frame = SyntheticFrame::Build(Pipe(sedimentMm));
    frame->fDistance = distance;
    // Contour first, then sediment, as the recording measures them.
    frame->CalcWallContour();
    frame->CalcWallMud(true, true);
    return frame;
}

CSonarFrame *ReportSurvey::StoredFrame(float distance, int depthMm)
{
    CSonarFrame *frame = SyntheticFrame::Build(Pipe(0.0));
    frame->fDistance = distance;
    frame->CalcWallContour();
    // CalcWallMud is not called here, so the written depth is the figure the frame carries into
    // the report.
    frame->m_wallContourParam.nMudDepth = depthMm;
    return frame;
}

void ReportSurvey::Judge(CSonarFrame *frame, const Judgement &judgement)
{
    frame->m_defectParam.SetDefectName(judgement.code);
    frame->m_defectParam.DefectLevel = judgement.grade;
    frame->m_defectParam.nRingStart = judgement.ringStart;
    frame->m_defectParam.nRingEnd = judgement.ringEnd;
}

void ReportSurvey::Insert(const QVector<CSonarFrame *> &frames)
{
    // One lock spans the whole batch; once inserted, the document's list owns each frame.
    auto lock = g_SonarDoc.LockSonarVideo();
    for (CSonarFrame *frame : frames)
        g_SonarDoc.m_SonarVideo.InsertFrame(frame, false);
}

QVector<CSonarFrame *> ReportSurvey::Frames()
{
    QVector<CSonarFrame *> frames;
    for (int i = 0; i < g_SonarDoc.m_SonarVideo.SonarFrameCount(); ++i)
        frames << g_SonarDoc.m_SonarVideo.SonarFrame(i);
    return frames;
}

void ReportSurvey::Clear()
{
    auto lock = g_SonarDoc.LockSonarVideo();
    // Takes the same lock as Insert, so a release never overlaps an insertion.
    g_SonarDoc.m_SonarVideo.Release();
}
