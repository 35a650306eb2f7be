#include "CReportValueDictionary.h"

#include "CSonarFrame.h"
#include "CSonarModelDoc.h"

#include <QDebug>
#include <QtMath>

#include <algorithm>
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
    // The measured frames in order of distance, whatever order they were
    // recorded in: a recording merged after another over the same stretch
    // steps back to its start, and each metre of pipe must count once.
    // Each span runs from its frame to the next larger distance, the last
    // to the tested length, so a frame left out is bridged by the one
    // before it. Frames at the same distance share its span equally: the
    // stretch holds the mean of their sections, whichever pass they came
    // from. A span that would run backwards (frames beyond the tested
    // length) or is not a number covers no pipe.
    const int n = vecFrames.size();
    std::vector<int> order;
    for (int i = 0; i < n; ++i) {
        pSpans[i] = 0.0f;
        if (IsMeasuredFrame(vecFrames.at(i)))
            order.push_back(i);
    }
    auto distance = [&vecFrames](int i) { return static_cast<double>(vecFrames.at(i)->fDistance); };
    std::stable_sort(order.begin(), order.end(), [&distance](int a, int b) { return distance(a) < distance(b); });
    const size_t count = order.size();
    for (size_t first = 0; first < count;) {
        const double here = distance(order[first]);
        size_t end = first;
        while (end < count && distance(order[end]) == here)
            ++end;
        const double next = end < count ? distance(order[end]) : static_cast<double>(fTestLen);
        const double span = next - here;
        const double share = qIsFinite(span) && span > 0.0 ? span / static_cast<double>(end - first) : 0.0;
        for (size_t k = first; k < end; ++k)
            pSpans[order[k]] = static_cast<float>(share);
        first = end;
    }
}

float CReportValueDictionary::CalculateMudVolume(QVector<CSonarFrame *> vecFrames, int nPipeDiameter, float fTestLen)
{
    std::vector<float> spans(static_cast<size_t>(vecFrames.size()));
    FillDistanceSpanArray(vecFrames, spans.data(), fTestLen);
    double volume = 0.0;
    for (int i = 0; i < vecFrames.size(); ++i) {
        if (!IsMeasuredFrame(vecFrames.at(i)))
            continue;
        const double area = CalculateArea(nPipeDiameter, vecFrames.at(i)->m_wallContourParam.nMudDepth);
        volume += spans[static_cast<size_t>(i)] * area;
    }
    return static_cast<float>(volume);
}

double CReportValueDictionary::CalculateAvgMud(QVector<CSonarFrame *> vecFrames)
{
    qint64 sum = 0;
    int count = 0;
    for (const CSonarFrame *frame : vecFrames) {
        if (!IsMeasuredFrame(frame))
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
    // Without a figure the depth fields hold 0 or what was stored before:
    // neither may be read as a clean pipe.
    return IsPlacedFrame(pFrame) && pFrame->m_wallContourParam.bMudFigure;
}

bool CReportValueDictionary::IsPlacedFrame(const CSonarFrame *pFrame)
{
    return pFrame && qIsFinite(pFrame->fDistance);
}

int CReportValueDictionary::CountLeftOutFrames(const QVector<CSonarFrame *> &vecFrames)
{
    return static_cast<int>(std::count_if(vecFrames.begin(), vecFrames.end(),
                                          [](const CSonarFrame *frame) { return !IsMeasuredFrame(frame); }));
}

QString CReportValueDictionary::NoFigureText()
{
    return QStringLiteral("—");
}

QString CReportValueDictionary::FixedText(double value, int decimals)
{
    return qIsFinite(value) ? QStringLiteral("%1").arg(value, 0, 'f', decimals) : QString();
}
