#ifndef SONARVIDEOLOADER_H
#define SONARVIDEOLOADER_H

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

class CSonarFrame;
class QSqlQuery;
class QSqlRecord;

// Turns the rows of a recording's SonarVideo table into frames, for
// CFileSNR. Columns are found by name, so a table whose columns stand in
// another order reads the same, and one lacking a column the frames need is
// refused with that column's name. A frame beyond what the live assembly
// can make (CSonarFrame::kMaxBeams, kMaxSamplesPerBeam) is refused and
// named; the rest of the recording loads.
//
// Decoding a row (its XML texts, its beams, the contour and sediment) is
// most of a load, so the calling thread, which owns the connection, reads
// the rows while the other cores decode them. Time and memory grow with the
// rows and their bytes, never faster; the raw rows waiting to be decoded
// stay a bounded part of it.
class SonarVideoLoader
{
public:
    explicit SonarVideoLoader(int pipeDiameter);

    // Finds the columns of the selected rows. False, with the missing
    // column named in Error(), when one the frames need is absent; the
    // wall contour is optional (files of the first format lack it).
    bool FindColumns(const QSqlRecord &record);

    // Reads every remaining row of the query in order into new frames (the
    // caller owns them) with the distance rule applied, skipping refused
    // frames. False when reading the rows failed; nothing is then handed
    // over.
    bool LoadAll(QSqlQuery &query, QVector<CSonarFrame *> &frames);

    // Decodes the query's current row into a released frame; false, the
    // reason in Refusals(), when the frame is refused. The distance rule is
    // the caller's (SpreadSameDistance).
    bool LoadOne(const QSqlQuery &query, CSonarFrame &frame);

    // The frame-number rule: a frame whose stored distance equals the first
    // frame's (within 0.00001 m) is placed at (n - 1) x 0.6 m, so that a
    // recording made without a cable counter spreads along the pipe.
    static void SpreadSameDistance(CSonarFrame &frame, double firstDistance);

    QString Error() const { return m_strError; }
    // One "Frame n: reason" per refused frame, in frame order.
    QStringList Refusals() const { return m_Refusals; }

private:
    // One SonarVideo row as stored.
    struct Row
    {
        qint64 frameNo = 0;
        QString frameXml;
        QString normal;
        QString defectXml;
        QByteArray beams;
        QString wallContourXml;  // empty in files of the first format

        qint64 Bytes() const;  // held in memory
    };

    Row Read(const QSqlQuery &query) const;
    QString Decode(Row &row, CSonarFrame &frame) const;
    void Refuse(qint64 frameNo, const QString &reason);

    const int m_nPipeDiameter;
    int m_nFrameNo = -1;
    int m_nFrameXml = -1;
    int m_nNormal = -1;
    int m_nDefectXml = -1;
    int m_nBeams = -1;
    int m_nWallContourXml = -1;
    QString m_strError;
    QStringList m_Refusals;
};

#endif
