#ifndef REPORTSURVEY_H
#define REPORTSURVEY_H

#include <QString>
#include <QVector>

class CSonarFrame;
struct SyntheticPipe;

// A defect as the operator judged it on one frame.
struct Judgement
{
    int frame = 0;
    int code = -1; // defect code, -1 normal
    int grade = 0; // 0 = grade 1
    int ringStart = 0;
    int ringEnd = 0;
};

// The survey a report is made of, put into the document as a loaded
// recording leaves it: the project and pipeline records (section Y01-Y02,
// a pipe of the given diameter), the playback state, and the frames.
class ReportSurvey
{
public:
    static const QString kProjectName;
    static const QString kTester;
    static const QString kTestUnit;
    static const QString kTestSite;
    static const QString kTestDate;

    // Records and playback state, with an empty frame list.
    static void SetRecords(int diameter, float testLength);
    // A 600 mm pipe as the head sees it (5 mm a sample), with a flat
    // sediment of the given depth; 0 for none.
    static SyntheticPipe Pipe(double sedimentMm);
    // A frame at the distance, its wall and sediment measured as the
    // recording stores them.
    static CSonarFrame *MeasuredFrame(float distance, double sedimentMm);
    // A frame at the distance whose stored sediment depth is depthMm.
    static CSonarFrame *StoredFrame(float distance, int depthMm);
    static void Judge(CSonarFrame *frame, const Judgement &judgement);
    // Into the document's frame list, which owns the frames from then on.
    static void Insert(const QVector<CSonarFrame *> &frames);
    static QVector<CSonarFrame *> Frames();
    static void Clear();
};

#endif
