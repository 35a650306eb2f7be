#include "CReportValueDictionary.h"

#include "CSonarFrame.h"
#include "CSonarModelDoc.h"

#include <QDebug>
#include <QtMath>

#include <vector>

CReportValueDictionary::CReportValueDictionary(QObject *parent)
    : QObject(parent)
{
}

void CReportValueDictionary::FillDictionary()
{
    const SonarProjectParam &project = g_SonarDoc.m_ProjectParam;
    const SonarPipelineParam &pipeline = g_SonarDoc.m_PipelineParam;
    m_mapValues.clear();
    m_mapValues.insert(QStringLiteral("工程名称"), project.strProjectName);
    m_mapValues.insert(QStringLiteral("工程地点"), project.strTestSite);
    m_mapValues.insert(QStringLiteral("检测单位"), project.strTestUnit);
    m_mapValues.insert(QStringLiteral("检测日期"), project.strTestDate);
    m_mapValues.insert(QStringLiteral("建设日期"), pipeline.strBuildDate);
    m_mapValues.insert(QStringLiteral("检测人员"), project.strTester);
    m_mapValues.insert(QStringLiteral("管段编号"), pipeline.GetStrWellID());
    m_mapValues.insert(QStringLiteral("管道类型"), pipeline.strPipeType);
    m_mapValues.insert(QStringLiteral("管道材质"), pipeline.strPipeMaterial);
    // The burial depths are kept in millimetres already (the parameter
    // panel asks for mm).
    const QString depth = FixedText(pipeline.fEndBuriedDepth, 0);
    const QString buried = depth.isEmpty() ? depth : depth + QStringLiteral("mm");
    m_mapValues.insert(QStringLiteral("埋设深度"), buried);
    m_mapValues.insert(QStringLiteral("管道埋深"), buried);
    m_mapValues.insert(QStringLiteral("管道直径"), QStringLiteral("%1mm").arg(pipeline.nPipeDiameter));
    auto metres = [](float value) {
        const QString text = FixedText(value, 2);
        return text.isEmpty() ? text : text + QStringLiteral("m");
    };
    m_mapValues.insert(QStringLiteral("管段长度"), metres(pipeline.fPipeLen));
    m_mapValues.insert(QStringLiteral("检测长度"), metres(pipeline.fTestLen));
    m_mapValues.insert(QStringLiteral("权属单位"), pipeline.strOwnUnit);
    // Values are document text, in the template's language whatever the
    // station's.
    const QString longitude = FixedText(pipeline.startWell.fLongitude, 5);
    const QString latitude = FixedText(pipeline.startWell.fLatitude, 5);
    m_mapValues.insert(QStringLiteral("井口坐标"), longitude.isEmpty() || latitude.isEmpty()
                                                   ? QString()
                                                   : QStringLiteral("经度:%1，纬度:%2").arg(longitude, latitude));
    m_mapValues.insert(QStringLiteral("井口高程"), metres(pipeline.startWell.fElevation));
}

QString CReportValueDictionary::FindValue(const QString &strKey, const QString &strDefaultValue) const
{
    return m_mapValues.value(strKey, strDefaultValue);
}

QString CReportValueDictionary::DefectLevelString(int nDefectName, int nDefectLevel)
{
    const QStringList levels = SonarDefectParam::strDefectLevelFromName(nDefectName);
    if (nDefectLevel < 0 || nDefectLevel >= levels.size())
        return QString();
    return levels.at(nDefectLevel);
}

double CReportValueDictionary::CalculateArea(int nPipeDiameter, int nMudDepth)
{
    // A circular segment of height h in a circle of radius r. Depths
    // outside the pipe are held to it: no pipe or no sediment is no area, a
    // depth beyond the diameter fills the pipe (the arc cosine would give
    // "not a number" there).
    if (nPipeDiameter <= 0 || nMudDepth <= 0)
        return 0.0;
    const float r = nPipeDiameter / 2.0f;
    const double h = qMin(nMudDepth, nPipeDiameter);
    const double theta = qAcos((r - h) / r);
    return (r * theta * r - qSin(theta) * r * (r - h)) * 1e-6;
}

void CReportValueDictionary::FillDistanceSpanArray(QVector<CSonarFrame *> vecFrames, float *pSpans, float fTestLen)
{
    // A span runs from a frame to the next one (to the tested length for the
    // last). One that would run backwards, from distances out of order or a
    // recording not starting at 0 m, or that is not a number, covers no pipe.
    const int n = vecFrames.size();
    for (int i = 0; i < n; ++i) {
        float span = 0.0f;
        if (IsMeasuredFrame(vecFrames.at(i))) {
            if (i < n - 1) {
                if (IsMeasuredFrame(vecFrames.at(i + 1)))
                    span = vecFrames.at(i + 1)->fDistance - vecFrames.at(i)->fDistance;
            } else {
                span = fTestLen - vecFrames.at(i)->fDistance;
            }
        }
        pSpans[i] = qIsFinite(span) && span > 0.0f ? span : 0.0f;
    }
}

float CReportValueDictionary::CalculateMudVolume(QVector<CSonarFrame *> vecFrames, int nPipeDiameter, float fTestLen)
{
    std::vector<float> spans(static_cast<size_t>(vecFrames.size()));
    FillDistanceSpanArray(vecFrames, spans.data(), fTestLen);
    float volume = 0.0f;
    for (int i = 0; i < vecFrames.size(); ++i) {
        if (!vecFrames.at(i))
            continue;
        const float area = static_cast<float>(CalculateArea(nPipeDiameter, vecFrames.at(i)->m_wallContourParam.nMudDepth));
        volume += spans[static_cast<size_t>(i)] * area;
    }
    return volume;
}

double CReportValueDictionary::CalculateAvgMud(QVector<CSonarFrame *> vecFrames)
{
    qint64 sum = 0;
    int count = 0;
    for (const CSonarFrame *frame : vecFrames) {
        if (!frame)
            continue;
        sum += frame->m_wallContourParam.nMudDepth;
        ++count;
    }
    return count > 0 ? static_cast<double>(sum) / count : 0.0;
}

void CReportValueDictionary::ResetAllFramesMudDepth(QVector<CSonarFrame *> vecFrames, int nPipeDiameter,
                                                    bool bCorrectFromCorner, float fValue)
{
    for (CSonarFrame *frame : vecFrames)
        ResetOneFrameMudDepth(frame, nPipeDiameter, bCorrectFromCorner, fValue);
}

void CReportValueDictionary::ResetOneFrameMudDepth(CSonarFrame *pFrame, int nPipeDiameter, bool bCorrectFromCorner,
                                                   float fValue)
{
    // The sediment of each frame is the one stored with the recording; this
    // only tells in the log which frames have no samples to measure on.
    Q_UNUSED(nPipeDiameter)
    Q_UNUSED(bCorrectFromCorner)
    Q_UNUSED(fValue)
    if (!pFrame || pFrame->WaveBeamCount() < 1) {
        qDebug() << "ResetOneFrameMudDepth---1";
        return;
    }
    const CSonarWaveBeam *beam = pFrame->WaveBeam(0);
    if (!beam) {
        qDebug() << "ResetOneFrameMudDepth---2";
        return;
    }
    if (beam->nDataLen <= 0)
        qDebug() << "ResetOneFrameMudDepth---3";
}

bool CReportValueDictionary::IsMeasuredFrame(const CSonarFrame *pFrame)
{
    return pFrame && qIsFinite(pFrame->fDistance);
}

QString CReportValueDictionary::FixedText(double value, int decimals)
{
    return qIsFinite(value) ? QStringLiteral("%1").arg(value, 0, 'f', decimals) : QString();
}
