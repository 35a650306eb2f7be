#include "WallPlanSnapshot.h"

#include "CSonarFrame.h"

WallPlanSnapshot::WallPlanSnapshot(int frameCount, const FrameAt &frameAt, int currentIndex)
{
    m_Bands.reserve(frameCount);
    for (int i = 0; i < frameCount; ++i) {
        const CSonarFrame *frame = frameAt(i);
        if (!frame)
            continue;  // a missing frame leaves a gap, never a crash
        // The last frame, and one followed by a missing frame, is given a
        // tenth of a metre so that it still shows.
        const CSonarFrame *next = i + 1 < frameCount ? frameAt(i + 1) : nullptr;
        AddBand(*frame, next ? next->fDistance : frame->fDistance + 0.1f);
    }
    PlaceBar(frameCount, frameAt, currentIndex);
}

int WallPlanSnapshot::ColumnBeam(int column, int contourCount)
{
    const int beam = column * contourCount / kColumns;
    return beam >= contourCount ? contourCount - 1 : beam;
}

void WallPlanSnapshot::AddBand(const CSonarFrame &frame, float to)
{
    Band band;
    band.fFrom = frame.fDistance;
    band.fTo = to;
    const int contourCount = frame.m_wallContourParam.vecWallContour.size();
    for (int c = 0; c < kColumns; ++c)
        band.values[c] = frame.GetWallContourValue(ColumnBeam(c, contourCount));
    m_Bands.append(band);
}

void WallPlanSnapshot::PlaceBar(int frameCount, const FrameAt &frameAt, int currentIndex)
{
    if (frameCount < 1)
        return;
    if (currentIndex >= 0 && currentIndex < frameCount) {
        const CSonarFrame *current = frameAt(currentIndex);
        if (!current)
            return;  // nothing to mark where the frame is missing
        m_fBarDistance = current->fDistance;
    } else {
        // An index that names no frame still gets its bar, at the distance
        // equal to the index.
        m_fBarDistance = static_cast<float>(currentIndex);
    }
    m_bHasBar = true;
}
