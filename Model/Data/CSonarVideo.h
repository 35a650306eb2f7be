#ifndef CSONARVIDEO_H
#define CSONARVIDEO_H

#include <QObject>
#include <QVector>

class CSonarFrame;

// The frames of one recording in order, with the smallest and largest
// distance seen. Both extremes start at 0 and only widen, so the span they
// give always contains 0. The list owns its frames.
class CSonarVideo : public QObject
{
    Q_OBJECT
public:
    explicit CSonarVideo(QObject *parent = nullptr);
    ~CSonarVideo() override;

    void Release();
    int SonarFrameCount() const;
    CSonarFrame *SonarFrame(int i) const;
    void InsertFrame(CSonarFrame *frame, bool copy);
    // Exchanges the frames and distances of two lists: a recording is read
    // into a list of its own and handed over only when it loaded whole.
    void Swap(CSonarVideo &other);

    float GetFirstDistance() const;
    float GetLastDistance() const;
    float GetMinDistance() const;
    float GetMaxDistance() const;
    float GetTestDistance() const;
    // The extremes afresh from the frames, after their distances changed.
    void RecalcDistanceRange();

    void CalcWallContour();
    bool SaveWallContourToAllFrame(CSonarFrame *source);
    QVector<int> GetDefectsList() const;

private:
    void WidenDistanceRange(float d);

    QVector<CSonarFrame *> m_vecSonarFrame;
    float m_fMinDistance;
    float m_fMaxDistance;
};

#endif
