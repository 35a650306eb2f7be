#ifndef CREPORTVALUEDICTIONARY_H
#define CREPORTVALUEDICTIONARY_H

#include <QMap>
#include <QObject>
#include <QString>
#include <QVector>

class CSonarFrame;

// The report's texts keyed by the captions its tables carry, made from the
// document's project and pipeline records, and the sediment measures of the
// report. Captions are the untranslated Chinese ones: a translation of the
// program changes what the operator reads, never what the report finds.
//
// Units: diameter and sediment depth in mm, distances and lengths in m,
// areas in m², volumes in m³. Frame lists may hold null entries (missing
// frames). Only a measured frame, one with a sediment figure at a finite
// distance, counts in the sediment measures; every other frame is left out
// and its neighbours bridge it.
class CReportValueDictionary : public QObject
{
    Q_OBJECT
public:
    explicit CReportValueDictionary(QObject *parent = nullptr);

    void FillDictionary();
    QString FindValue(const QString &strKey, const QString &strDefaultValue) const;
    static QString DefectLevelString(int nDefectName, int nDefectLevel);

    static float CalculateMudVolume(QVector<CSonarFrame *> vecFrames, int nPipeDiameter, float fTestLen);
    static double CalculateAvgMud(QVector<CSonarFrame *> vecFrames);
    static double CalculateArea(int nPipeDiameter, int nMudDepth);
    static void FillDistanceSpanArray(QVector<CSonarFrame *> vecFrames, float *pSpans, float fTestLen);

    // A check of the frames before the report reads them; it changes nothing.
    static void ResetAllFramesMudDepth(QVector<CSonarFrame *> vecFrames, int nPipeDiameter, bool bCorrectFromCorner,
                                       float fValue);
    static void ResetOneFrameMudDepth(CSonarFrame *pFrame, int nPipeDiameter, bool bCorrectFromCorner, float fValue);

    // A frame the sediment measures can use: present, with a sediment
    // figure, at a finite distance.
    static bool IsMeasuredFrame(const CSonarFrame *pFrame);
    // A frame that can be placed along the pipe: present, at a finite
    // distance, with or without a sediment figure.
    static bool IsPlacedFrame(const CSonarFrame *pFrame);
    // The entries the sediment measures leave out.
    static int CountLeftOutFrames(const QVector<CSonarFrame *> &vecFrames);
    // What a sediment cell shows for a frame without a figure.
    static QString NoFigureText();
    // A number for a report cell; "" when it is not finite, so a damaged
    // recording never writes "nan" or "inf" into the report.
    static QString FixedText(double value, int decimals);

private:
    QMap<QString, QString> m_mapValues;
};

#endif
