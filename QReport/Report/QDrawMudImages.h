#ifndef QDRAWMUDIMAGES_H
#define QDRAWMUDIMAGES_H

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

class CSonarFrame;
class QPainter;

// The pictures the report puts into its document: the sediment depth curve
// along the pipe, the sediment table (drawn turned by 90 degrees so that its
// columns follow the pipe) and the sonar picture of a defect frame. Each is
// saved as a PNG in a temporary folder of the program's own and handed back
// by path; the report empties the folder when it is done.
//
// Both sediment pictures show only sample frames more than a sampling gap
// apart: the pipe length that 0.6 cm of picture covers at p pixels per
// metre. Entries of a frame list may be null (missing frames); a frame at a
// distance that is not a finite number counts as missing. A frame without
// a sediment figure keeps its place along the pipe, but nothing is drawn
// for it: its table band reads "—" and the curve has a gap there.
class QDrawMudImages : public QObject
{
    Q_OBJECT
public:
    explicit QDrawMudImages(QObject *parent = nullptr);

    // "" when no picture was made: too few frames, none beyond the gap,
    // frame 0 missing, no diameter, or the file could not be saved.
    static QString GenerateMudCurve(QVector<CSonarFrame *> vecFrames, int nPipeDiameter, float fTestLen, int nWidth,
                                    int nHeight, double dPixelsPerMeter);
    static QString GenerateMudTableGraph(QVector<CSonarFrame *> vecFrames, int nPipeDiameter, float fTestLen,
                                         int nWidth, int nHeight, double dPixelsPerMeter);
    static QString GeneraterDefectImage(CSonarFrame *pFrame, int nWidth, int nHeight);
    // The defect picture's steps, for a caller that encodes pictures on
    // other threads while it draws the next: the drawing (null when there
    // is none), the PNG bytes as every picture is saved (empty when the
    // picture cannot be encoded; any thread), and saving them as a new
    // picture of the kind the suffix names ("" when not saved).
    static QImage DrawDefectImage(CSonarFrame *pFrame, int nWidth, int nHeight);
    static QByteArray EncodePicture(const QImage &image);
    static QString SavePicture(const QByteArray &png, const QString &strSuffix);
    static QString DefectPictureSuffix();

    // The next frame after start lying more than the gap beyond it, with
    // or without a figure; the number of entries when there is none.
    static int GetNextFrameIndex(QVector<CSonarFrame *> vecFrames, int nStart, float fGap);
    // Sample frames after frame 0; 0 for an empty list or a missing frame 0.
    static int MudTableRowsCount(QVector<CSonarFrame *> vecFrames, double dPixelsPerMeter);

    static void WriteOneRowText(QPainter *painter, QStringList strTexts, int x, int y, int w, int h);
    static void DrawHalfRect(QPainter *painter, int x, int y, int w, int h, bool bTopLeft);

    static QString GetPicPath(QString strSuffix);
    static void EmptyTempDirectory();
    // Deletes the folder's content, and the folder when asked. Links are
    // removed as links: nothing they point to is touched.
    static bool DeleteDirectory(const QString &strPath, bool bRemoveSelf);
    // The folder the pictures go to; "" when none could be made.
    static QString TempDirectory();

private:
    static float SamplingGap(double dPixelsPerMeter);
    static bool CanDrawSediment(const QVector<CSonarFrame *> &vecFrames, int nPipeDiameter);
    static QString Save(const QImage &image, const QString &strSuffix);
};

#endif
