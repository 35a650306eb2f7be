#include "CSonarVideo.h"

#include "CSonarFrame.h"

#include <cmath>
#include <utility>

CSonarVideo::CSonarVideo(QObject *parent) : QObject(parent), m_fMinDistance(0.0f), m_fMaxDistance(0.0f)
{
}

CSonarVideo::~CSonarVideo()
{
    Release();
}

void CSonarVideo::Release()
{
    // The list owns its frames; a recording closed or reloaded frees them.
    qDeleteAll(m_vecSonarFrame);
    m_vecSonarFrame.clear();
    m_fMinDistance = 0.0f;
    m_fMaxDistance = 0.0f;
}

void CSonarVideo::Swap(CSonarVideo &other)
{
    m_vecSonarFrame.swap(other.m_vecSonarFrame);
    std::swap(m_fMinDistance, other.m_fMinDistance);
    std::swap(m_fMaxDistance, other.m_fMaxDistance);
}

int CSonarVideo::SonarFrameCount() const
{
    return m_vecSonarFrame.size();
}

CSonarFrame *CSonarVideo::SonarFrame(int i) const
{
    if (i < 0 || i >= m_vecSonarFrame.size())
        return nullptr;
    return m_vecSonarFrame.at(i);
}

void CSonarVideo::InsertFrame(CSonarFrame *frame, bool copy)
{
    if (!frame)
        return;
    if (copy) {
        auto *own = new CSonarFrame();
        own->Copy(frame);
        own->m_bInList = true;
        m_vecSonarFrame.append(own);
    } else {
        // Held twice, the frame would be freed twice when the list is
        // released. The mark answers without a search, which over a
        // recording of many frames made loading quadratic.
        if (frame->m_bInList)
            return;
        frame->m_bInList = true;
        m_vecSonarFrame.append(frame);
    }
    WidenDistanceRange(frame->fDistance);
}

void CSonarVideo::WidenDistanceRange(float d)
{
    if (m_fMinDistance > d)
        m_fMinDistance = d;
    if (d > m_fMaxDistance)
        m_fMaxDistance = d;
}

void CSonarVideo::RecalcDistanceRange()
{
    m_fMinDistance = 0.0f;
    m_fMaxDistance = 0.0f;
    for (const CSonarFrame *frame : qAsConst(m_vecSonarFrame))
        WidenDistanceRange(frame->fDistance);
}

float CSonarVideo::GetFirstDistance() const
{
    return m_vecSonarFrame.isEmpty() ? 0.0f : m_vecSonarFrame.first()->fDistance;
}

float CSonarVideo::GetLastDistance() const
{
    return m_vecSonarFrame.isEmpty() ? 0.0f : m_vecSonarFrame.last()->fDistance;
}

float CSonarVideo::GetMinDistance() const
{
    return m_fMinDistance;
}

float CSonarVideo::GetMaxDistance() const
{
    return m_fMaxDistance;
}

float CSonarVideo::GetTestDistance() const
{
    const float a = std::fabs(GetLastDistance() - GetFirstDistance());
    const float b = std::fabs(m_fMaxDistance - m_fMinDistance);
    return b > a ? b : a;
}

void CSonarVideo::CalcWallContour()
{
    // A contour found anew is measured anew, as its picture shows it: its
    // sediment figure from the old contour would no longer be its own.
    for (CSonarFrame *frame : qAsConst(m_vecSonarFrame)) {
        frame->CalcWallContour();
        frame->CalcWallMud(frame->m_videoParam.bAutoSetCenter, frame->m_videoParam.bCorrectImageFromCorner);
    }
}

bool CSonarVideo::SaveWallContourToAllFrame(CSonarFrame *source)
{
    bool taken = false;
    for (CSonarFrame *frame : qAsConst(m_vecSonarFrame))
        taken = frame->SetWallCustomCenter(source) || taken;
    return taken;
}

QVector<int> CSonarVideo::GetDefectsList() const
{
    QVector<int> defects;
    defects.reserve(m_vecSonarFrame.size());
    for (const CSonarFrame *frame : qAsConst(m_vecSonarFrame))
        defects.append(frame ? frame->m_defectParam.DefectName : -1);
    return defects;
}
