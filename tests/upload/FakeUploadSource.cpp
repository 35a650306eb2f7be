/*
 * Serves a made-up recording to the upload client through the ISonarUploadSource interface: fixed
 * project and pipeline texts, and frame and defect texts computed from the list position. A test
 * can rebuild the exact text for any position by calling FrameJson and DefectJson itself.
 * SonarFrameJson refuses positions beyond the count and positions marked missing. When the
 * position just read equals the one set by GrowAfter, it raises the count, so a walk over the list
 * sees the list grow mid-walk.
 */
#include "FakeUploadSource.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// QJsonDocument::toJson writes its indented form by default, so every text holds newlines and
// spaces, and the wire test compares these byte for byte.
QString Indented(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson());
}
}

FakeUploadSource::FakeUploadSource(int nFrames)
    : m_nFrames(nFrames)
{
}

void FakeUploadSource::GrowAfter(int nAt, int nTotal)
{
    m_nGrowAt = nAt;
    m_nGrowTo = nTotal;
}

QString FakeUploadSource::GetUploadUUID() const
{
    return QStringLiteral("城东<干管>&复测-Y01-Y02");
}

QString FakeUploadSource::ProjectJson(const QString &uuid) const
{
    QJsonObject project;
    project.insert("uuid", uuid);
    project.insert("tester", QStringLiteral("张工"));
    project.insert("testUnit", QStringLiteral("检测单位 <A&B>"));
    project.insert("testDevice", "SN-2040");
    project.insert("testSite", QStringLiteral("人民路"));
    project.insert("testDate", "2026-12-12");
    project.insert("projectName", QStringLiteral("城东<干管>&复测"));
    return Indented(project);
}

QString FakeUploadSource::PipelineJson(const QString &uuid) const
{
    QJsonObject pipeline;
    pipeline.insert("uuid", uuid);
    pipeline.insert("start_strID", "Y01");
    pipeline.insert("end_strID", "Y02");
    pipeline.insert("start_strListDefect", QStringLiteral("破损,沉降"));
    pipeline.insert("start_fLatitude", 31.2304);
    pipeline.insert("nPipeDiameter", 800);
    pipeline.insert("fTestLen", 42.5);
    pipeline.insert("nTestDirction", 1);
    pipeline.insert("strRemark", QStringLiteral("雨后 \"积水\" <0.3m> & 淤泥"));
    return Indented(pipeline);
}

int FakeUploadSource::SonarFrameCount() const
{
    return m_nFrames;
}

bool FakeUploadSource::SonarFrameJson(int i, const QString &uuid,
                                      QString &frameJson, QString &defectJson) const
{
    // Out-of-range and missing positions return false and leave both outputs untouched. The growth
    // below happens only after a successful read, and the default m_nGrowAt of -1 is never read.
    if (i < 0 || i >= m_nFrames || m_Missing.contains(i))
        return false;
    frameJson = FrameJson(i, uuid);
    defectJson = DefectJson(i, uuid);
    // Example: 3 frames and GrowAfter(1, 5). Reading position 1 raises the count to 5, so
    // positions 3 and 4 become readable. m_nFrames is mutable because this const method changes
    // it.
    if (i == m_nGrowAt)
        m_nFrames = m_nGrowTo;
    return true;
}

QString FakeUploadSource::FrameJson(int i, const QString &uuid) const
{
    QJsonArray beams;
    for (int b = 0; b < 3; ++b) {
        QJsonArray samples;
        for (int s = 0; s < 8; ++s)
            samples.append((i * 7 + b * 13 + s * 31) % 256 - (s == 7 ? 300 : 0));
        QJsonObject beam;
        beam.insert("nWaveBeamIndex", b);
        beam.insert("nDataLen", samples.size());
        beam.insert("Data", samples);
        beams.append(beam);
    }
    beams.append(QJsonObject()); // a beam without samples
    QJsonObject frame;
    frame.insert("nFrameIndex", i);
    frame.insert("uuid", uuid);
    // bNormal is the string "false" or "true", not a JSON boolean. Positions 0, 3, 6 and so on are
    // the abnormal ones.
    frame.insert("bNormal", i % 3 == 0 ? "false" : "true");
    frame.insert("fDistance", i * 0.25);
    frame.insert("nScanRadius", 1000);
    frame.insert("frameData", beams);
    return Indented(frame);
}

QString FakeUploadSource::DefectJson(int i, const QString &uuid) const
{
    QJsonObject defect;
    defect.insert("uuid", uuid);
    // The same every-third positions get DefectName 10 and the others get -1. DefectLevel cycles
    // through 0 to 3.
    defect.insert("DefectName", i % 3 == 0 ? 10 : -1);
    defect.insert("DefectLevel", i % 4);
    defect.insert("fDistance", i * 0.25);
    defect.insert("strRemark", QStringLiteral("第%1帧 <淤积> & 结垢").arg(i));
    return Indented(defect);
}
