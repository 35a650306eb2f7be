/*
 * Serves upload texts by forwarding each call to the document it refers to. Project and pipeline
 * texts come from the document's parameter records. Each frame's texts are rendered from a local
 * copy obtained through CopySonarFrame.
 */
#include "CSonarDocUploadSource.h"

#include "CSonarModelDoc.h"

CSonarDocUploadSource::CSonarDocUploadSource(const CSonarModelDoc &doc)
    : m_Doc(doc)
{
}

QString CSonarDocUploadSource::GetUploadUUID() const
{
    return m_Doc.GetUploadUUID();
}

QString CSonarDocUploadSource::ProjectJson(const QString &uuid) const
{
    return m_Doc.m_ProjectParam.toJson(uuid);
}

QString CSonarDocUploadSource::PipelineJson(const QString &uuid) const
{
    return m_Doc.m_PipelineParam.toJson(uuid);
}

int CSonarDocUploadSource::SonarFrameCount() const
{
    return m_Doc.SonarFrameCount();
}

bool CSonarDocUploadSource::SonarFrameJson(int i, const QString &uuid,
                                           QString &frameJson, QString &defectJson) const
{
    CSonarFrame frame;
    // When the copy fails, both output texts are left as they were.
    if (!m_Doc.CopySonarFrame(i, frame))
        return false;
    frameJson = frame.toJson(uuid);
    defectJson = frame.m_defectParam.toJson(uuid);
    return true;
}
