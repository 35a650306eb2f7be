#ifndef CSONARWAVEBEAM_H
#define CSONARWAVEBEAM_H

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <memory>

struct BeamJsonFields;

// One echo profile of the sonar head: the samples of one ping along one
// angle, with the index taken as the pipe wall (strongest echo) and of the
// weakest sample. Sample 0 lies nearest the head; one sample spans
// range / 2 / nDataLen millimetres of radius.
class CSonarWaveBeam : public QObject
{
    Q_OBJECT
public:
    explicit CSonarWaveBeam(QObject *parent = nullptr);
    CSonarWaveBeam(int count, const qint16 *samples, QObject *parent = nullptr);
    ~CSonarWaveBeam() override;

    void SetDefault();
    void Release();
    void Copy(CSonarWaveBeam *source);

    qint16 GetValue(int i) const;
    // Samples actually held: a beam read from a damaged text may announce a
    // count without carrying the samples, and nothing may read past them.
    int SampleCount() const;
    const qint16 *Data() const { return m_pData.get(); }

    void SetCalcFromIndex(int i);
    int CalcFromIndex() const { return m_nCalcFromIndex; }
    void ReCalc(int from);

    QJsonObject toJson() const;
    // The compact text of toJson() appended to out, byte for byte what
    // QJsonDocument writes, without building the object: a recording's
    // frames are all written this way and number formatting dominates.
    void AppendCompactJson(QByteArray &out) const;
    // The indented text of toJson() as an element at the given depth of an
    // indented document, written at `at` without building the object (an
    // upload sends the beams of every frame this way); returns where it
    // ended. IndentedJsonRoom is the most it can take.
    QChar *WriteIndentedJson(QChar *at, int level) const;
    int IndentedJsonRoom(int level) const;
    // False where the object gives no positive sample count, or is no beam
    // as the station writes it (a member missing, of another type or under
    // another name; "Data" no array of whole numbers, or empty): its
    // samples or members cannot be read whole.
    bool fromJson(QJsonObject &object, int range);
    // The same as fromJson, from members already read off the text; the
    // beam takes the samples over.
    bool fromFields(BeamJsonFields &&fields, int range);
    static bool GetJsonValue(QJsonObject &object, QString key, int &value);

    // Sample index lying 80 mm from the head: where the wall search starts,
    // so the ring-down of the transducer is never taken as the wall. Range
    // is a diameter in millimetres; -1 for a range of 0, which gives no scale.
    static int CalcFromIndexFor(int sampleCount, int range);

    int nDataLen;
    int m_nMaxIndex;
    int m_nMinIndex;
    int nSampleInterval;
    int nWaveBeamDip;
    int nWaveBeamIndex;

private:
    void Allocate(int count);
    // GetJsonValue, true only where the member held a whole number of int.
    static bool TakeWholeMember(QJsonObject &object, const QString &key, int &value);
    // Stored wall and minimum indexes are kept only when both lie strictly
    // inside the samples; otherwise the wall is searched again from 80 mm.
    void KeepOrFindIndexes(int range);

    // The beam's own array, or its part of a piece that the beams of a
    // loaded frame share (SampleBlock); either way no other beam uses it.
    std::shared_ptr<qint16[]> m_pData;
    int m_nAllocated;
    int m_nCalcFromIndex;
};

#endif
