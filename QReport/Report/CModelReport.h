#ifndef CMODELREPORT_H
#define CMODELREPORT_H

#include "CReportValueDictionary.h"
#include "QWordEngine.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <future>

class CSonarFrame;

// Writes the inspection report of the open recording into a document made
// from the report template: home page, project table, defect counts with
// their chart, the sediment section, the wall-plan and 3D pictures, one
// detail table per defect, the contents and the page count. One report
// object writes one report, on the GUI thread.
//
// The template ("Report-Modal" beside the program) holds, in document
// order: the home-page bookmarks, the contents bookmark "contents", table 1
// (project), table 2 (defect counts, rows 3 to 8 in the order of the offered
// defect types), the chart as inline shape 1, table 3 (sediment) with the
// bookmark "lbMudLeftOut" under it, the bookmarks "bmpExpand2D" and
// "bmpExpand3D", and table 4 inside the bookmark "tbDefectDetail", copied
// once per further defect. A template without "lbMudLeftOut" still makes a
// report, without the note of the frames the sediment measures left out.
class CModelReport : public QObject
{
    Q_OBJECT
public:
    explicit CModelReport(QObject *parent = nullptr);

    // True when the report was written to reportPath. False, with nothing
    // to open, when no word processor answered or its template is missing,
    // damaged or too large (the engine told the operator), when the file
    // could not be saved, or when the memory ran out on the way (the
    // operator is shown why; no report file is left half written).
    bool GenerateReport(const QString &strReportPath, const QString &strWallPlanGraphPath,
                        const QString &strPipe3DPicPath);
    // Asks whether to open the saved report and opens it with the desktop's
    // handler for the file; without one, shows where the report is.
    static void OpenWord(const QString &strReportPath);
    // Tells the operator that the report was not made for want of memory.
    static void TellOutOfMemory(const QString &strReportPath);

    static const int kTypeCount = 16;
    static const int kLevelCount = 4;
    // The side of a defect's picture, as its cell in the template is laid out.
    static constexpr float kDefectPictureCm = 11.64f;
    // The paragraph under the sediment table that tells how many frames
    // the sediment measures left out.
    static const QString kLeftOutBookmark;

private:
    void PrepareDatas();
    void EmptyDefectCountDatas();
    bool GetDotPath(QString &strWordDot, QString &strWpsDot);
    void WriteHomePage();
    void UpdateContents();

    void WriteProjectInfoTable(int nTable);
    void WritePipelineDefectCountTable(int nTable);
    void WritePipelineDefectCountChart(int nShape);
    void WritePipelineDefectDetailsTable(int nFirstTable);
    // One defect's detail table: its picture drawn (and being encoded),
    // then the table filled once the picture is ready.
    struct DefectDetail
    {
        int table;
        int frameIndex;
        CSonarFrame *frame;  // null: the table stays as the template has it
        std::future<QByteArray> png;
    };
    DefectDetail DrawDefectDetail(int nTable, int nFrameIndex, CSonarFrame *pFrame);
    void WriteDefectDetail(DefectDetail &detail);

    void WritePipelineMudProfileDiagram(int nTable);
    QStringList GetMudDepthTableHeaderValues() const;
    void InsertMudGraphsToCell(int nTable, int nRow, int nColumn);
    void WriteLeftOutFrames(const QVector<CSonarFrame *> &frames);
    void WritePipeShellPanoramaExpand();
    void WritePipeline3DSimulatedDiagram();

    // GenerateReport without its answer to running out of memory.
    bool WriteReport(const QString &strReportPath, const QString &strWallPlanGraphPath,
                     const QString &strPipe3DPicPath);
    // The word processor quit and the temporary pictures gone, whatever
    // memory is left.
    void CloseAndTidy();
    void InsertOverviewPicture(const QString &strBookmark, const QString &strPath, const char *logName);
    QString Value(const QString &strCaption) const;
    // A measure for a table cell, "/" when it is not a number.
    QString Number(double value, int decimals) const;
    static QVector<CSonarFrame *> Frames();

    QString m_strNoValue;
    QString m_strEmptyValue;
    QWordEngine m_wordEngine;
    CReportValueDictionary m_valueDictionary;
    int m_nTableIndex = 1;
    int m_nShapeIndex = 1;
    int m_nDefectCount[kTypeCount][kLevelCount];
    int m_nTypeCount[kTypeCount];
    int m_nLevelCount[kLevelCount];
    QVector<int> m_vecDefectFrameIndex;
    int m_nDefectTotal = 0;
    QString m_strWallPlanGraphPath;
    QString m_strPipe3DPicPath;
};

#endif
