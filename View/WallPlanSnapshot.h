#ifndef WALLPLANSNAPSHOT_H
#define WALLPLANSNAPSHOT_H

#include <QVector>
#include <QtGlobal>

#include <array>
#include <functional>

class CSonarFrame;

// What one paint of the wall plan shows, copied out of the frame list in
// one go: while recording, the sonar link's thread appends frames, so the
// copy is taken under the document's lock and painted after it is let go.
//
// Each frame gives one band from its distance to the next frame's (metres)
// and, across the band, the wall echo of one beam per column.
class WallPlanSnapshot
{
public:
    // Columns once round the pipe: 3 degrees each.
    static constexpr int kColumns = 120;

    struct Band
    {
        float fFrom;  // m, the frame's distance
        float fTo;    // m, where the next band starts
        std::array<qint16, kColumns> values;  // wall echo per column
    };

    using FrameAt = std::function<const CSonarFrame *(int)>;

    WallPlanSnapshot() = default;
    // frameAt(i) for i in 0 .. frameCount - 1 may be null (a missing frame);
    // currentIndex is the display record's current frame.
    WallPlanSnapshot(int frameCount, const FrameAt &frameAt, int currentIndex);

    const QVector<Band> &Bands() const { return m_Bands; }
    bool HasBar() const { return m_bHasBar; }
    float BarDistance() const { return m_fBarDistance; }  // m

    // The beam that column c shows for a contour of m entries; -1 (whose
    // wall value is 0) when there is no contour.
    static int ColumnBeam(int column, int contourCount);

private:
    void AddBand(const CSonarFrame &frame, float to);
    void PlaceBar(int frameCount, const FrameAt &frameAt, int currentIndex);

    QVector<Band> m_Bands;
    bool m_bHasBar = false;
    float m_fBarDistance = 0.0f;
};

#endif
