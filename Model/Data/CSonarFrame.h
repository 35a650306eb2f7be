#ifndef CSONARFRAME_H
#define CSONARFRAME_H

#include "CSonarWaveBeam.h"
#include "SonarDefectParam.h"
#include "SonarVideoParam.h"
#include "UnreadRowValues.h"
#include "WallContourParam.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

class CSonarAlgorithm;
class QImage;
class QPainter;
class QRect;

// One full turn of the sonar head at one place in the pipe: its beams (the
// frame owns them), where and how it was taken, the defect judged on it and
// its wall contour with the fitted pipe circle and the sediment measure.
// Lengths in millimetres, angles in degrees, distance in metres.
class CSonarFrame : public QObject
{
    Q_OBJECT
public:
    explicit CSonarFrame(QObject *parent = nullptr);
    ~CSonarFrame() override;

    void Release();
    // Frees the beams and keeps everything else: a row whose beams are
    // too few for a turn loads without them.
    void ReleaseBeams();
    void Copy(CSonarFrame *source);

    void InsertWaveBeam(CSonarWaveBeam *beam);
    int WaveBeamCount() const;
    CSonarWaveBeam *WaveBeam(int i) const;
    qint16 WaveBeamValue(int i, int j) const;

    void CalcWallContour();
    void CalcWallContourMaxMin();
    qint16 GetWallContourValue(int i) const;
    void CalcCirle(bool refit = true);
    bool CalcWallMud(bool useFittedCentre, bool correctFromCorner);
    bool EditWallContour(int i, int j, bool useFittedCentre, bool correctFromCorner);
    // The operator's contour for this frame: its row takes it from now on.
    bool SetWallContourParam(CSonarFrame *other);
    bool SetWallCustomCenter(CSonarFrame *other);
    // The operator's judgement of the frame. It goes into the frame's row
    // in place of whatever the row held, a judgement that could not be
    // read included.
    void TakeJudgement(const SonarDefectParam &judgement);

    // The most the live assembly puts into one turn and one beam: a beam
    // packet carries at most 1024 samples, stretched for an old head by
    // 12000 / 6100 when shown at the largest range. A recording holding
    // more is damaged; such a frame would take gigabytes to hold and
    // minutes to draw.
    static const int kMaxBeams;
    static const int kMaxSamplesPerBeam;
    // The fewest beams a turn is made of: frame assembly completes none
    // with fewer, so a recorded frame holding fewer is not whole.
    static constexpr int kMinBeams = 17;
    // Longer than any beam text of a frame within the limits, blanks
    // between the numbers included.
    static const int kLongestBeamText;

    // What reading a recording's beam text came to. Only Taken adds beams.
    // Damaged: JSON, but a beam in it cannot be read whole (its samples or
    // members lost, something other than a beam in its place).
    enum class BeamText { Taken, NotJson, Damaged, TooLong, TooManyBeams, TooManySamples };
    // Appends the beams of the text unless the frame would then hold more
    // than the limits allow; nothing changes when they are not taken.
    // notJson, when given, hears the parser's words for why a text that
    // is no JSON (cut short, damaged, nested too deep) could not be read,
    // and where: for the log.
    BeamText ReadBeamText(const QByteArray &bytes, QString *notJson = nullptr);
    static QString BeamTextRefusal(BeamText result);

    QString toXMLString() const;
    // False too where a number element holds no finite number of its type:
    // that field keeps its value, the others are read, and the elements
    // are named in unparsed, when given.
    bool fromXMLString(QString &text, QStringList *unparsed = nullptr);
    QByteArray toJsonByteArray() const;
    // ReadBeamText, true when the beams were taken.
    bool fromJsonByteArray(QByteArray &bytes);
    QString toJson(QString uuid) const;

    // The frame as a picture: the polar image, probe-state boxes and, when
    // the options say so, the wall contour and sediment. The drawing lives
    // in CSonarFramePainter; the colour map is the document's.
    void toImage(QImage &image, SonarVideoParam &options);
    void Draw(QPainter &painter, QRect &rect);
    void DrawSonarImage(QPainter &painter, QRect rect);
    void DrawWallContour(QPainter &painter, QRect rect);
    void DrawProbeStateInfo(QPainter &painter, QRect rect);
    void DrawCompass(QPainter &painter, QRect &box, float angle);
    // Conversions at the scale of the last contour drawing (image radius
    // pixels for nScanRadius / 2 mm); 0 where the scale is undefined.
    float PhysicalLengthToPixel(float mm) const;
    int PixelToPhysicalLength(float pixels) const;

    // A recording made without a cable counter holds one distance in every
    // row; its frames are shown spread along the pipe. The spread moves
    // fDistance only: the row keeps the distance it was read with, and that
    // is what toXMLString writes back, so the recording spreads the same
    // way at every opening.
    void SpreadDistance(float shown);
    // fDistance back to the distance the frame's row holds.
    void KeepStoredDistance();
    // The distance the frame's row holds, or is to hold.
    float StoredDistance() const;

    // The sample where the wall search of a beam of this frame starts: its
    // range's, or the beam's own where the frame has no range.
    int SearchStartOf(const CSonarWaveBeam &beam) const;
    // Millimetres of radius spanned by one sample of beam 0; 1.0 when the
    // frame has no samples to scale by.
    float MmPerSample() const;
    // Samples of beam 0, which sets the frame's scale; 0 without any.
    int SamplesPerBeam() const;
    // The entered bore's radius in samples of this frame; 0 when unknown.
    double EnteredRadiusSamples() const;
    // Whether the range reaches the entered bore's wall from the head.
    bool BoreFitsRange() const;

    int nWaveBeamCount;
    // The frame's number in its recording: SQLite's 64-bit key of its row,
    // which may be any integer in a file another program has touched.
    qint64 nFrameIndex;
    // Set when nFrameIndex is the key of the row the frame was read from or
    // written to, so that an edit goes back to exactly that row. A frame of
    // the live list has no such row of its own and is numbered by its place.
    bool bRowKnown;
    // Cleared where the row the frame was read from could not be read
    // whole (its beams, or its range and distance): the scale or the place
    // of its sediment is unknown, so it has no sediment figure.
    bool bReadWhole;
    // What of that row the frame could not read, as the row held it.
    UnreadRowValues m_unreadRowValues;
    int nPipeDiameter;
    int nClearWallContourD;  // blind radius around the head
    int nScanRadius;         // a diameter: one sample spans nScanRadius / 2 / nDataLen
    int nSonicVelocity;      // m/s
    int nAdjustScanLen;      // added to every sample radius when drawn
    float fDistance;
    float fProbeCorner;  // roll of the head
    float fProbeDip;
    float m_fImageRadius;  // pixels of the last drawing
    SonarVideoParam m_videoParam;
    SonarDefectParam m_defectParam;
    WallContourParam m_wallContourParam;

private:
    friend class CSonarVideo;

    // The measure in the plane the picture shows, roll-corrected or not,
    // told which contour points are echoes.
    void PrepareMeasure(CSonarAlgorithm &algorithm, bool correctFromCorner) const;
    void ReadContourEchoes(float rotation, QVector<bool> &heard, QVector<bool> &nearer) const;

    BeamText ReadGeneralBeamText(const QByteArray &bytes, QString *notJson);
    bool ReadXml(const QString &text);
    bool ReadWrittenXml(const QString &text);

    QVector<CSonarWaveBeam *> m_vecWaveBeam;
    // Set while fDistance is a spread one; m_fStoredDistance is then the
    // row's own. A frame assembled live is never spread.
    bool m_bDistanceSpread = false;
    float m_fStoredDistance = 0.0f;
    // Set once a frame list owns the frame, so that it is never taken twice
    // (and freed twice) without searching the list.
    bool m_bInList = false;
};

#endif
