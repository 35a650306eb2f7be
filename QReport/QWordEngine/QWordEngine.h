#ifndef QWORDENGINE_H
#define QWORDENGINE_H

#include "AutomationObject.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// The report's word-processor automation: a thin layer of member strings
// over the word processor's object model. It asks for WPS first and for Word
// second, and the one that answers picks the template and the way the chart
// is filled. One engine writes one report: Open, the writing operations,
// save, close.
class QWordEngine : public QObject
{
    Q_OBJECT

public:
    explicit QWordEngine(QObject *parent = nullptr);
    ~QWordEngine() override;

    // A new document from the template of the word processor that answers.
    // False when none answers, or its template is missing, damaged or too
    // large (the operator is told each), or when no document could be made
    // from the template.
    bool Open(QString strWordDot, QString strWpsDot, bool bVisible);
    // True when the document was written to the file.
    bool save(const QString &strSavePath);
    // Whether the last save wrote the file: known even when the memory ran
    // out before save returned.
    bool Saved() const { return m_bSaved; }
    void close(bool bSaveChanges);
    bool replaceText(QString strLabel, QString strText);
    bool replacePic(QString strLabel, QString strPicPath);

    // Tables
    void SetTableCellString(int nTable, int nRow, int nColumn, QString strText);
    bool SetTableCellPic(int nTable, int nRow, int nColumn, QString strPicPath, int nWidth, int nHeight);
    void SetTableCellString(AutomationObject *table, int nRow, int nColumn, QString strText);
    void setColumnWidth(AutomationObject *table, int nColumn, int nWidth);
    void SetTableRowHeight(int nTable, int nRow, float fHeight);
    void SetTableRowString(int nTable, int nRow, int nStartColumn, QStringList &strList, int nColumnStep);
    void SetTableString(int nTable, int nStartRow, int nStartColumn, QList<QStringList> &strTable, int nColumnStep,
                        int nRowStep);
    bool InsertTableRow(int nTable, int nRow, int nCount);
    AutomationObject *insertTable(QString strLabel, int nRows, int nColumns, QStringList headList);
    AutomationObject *insertTable(QString strLabel, int nColumns, QList<QStringList> rows);

    // Chart
    bool SetChartData(int nShape, QStringList strLabels, QStringList strValues);
    bool GeneratePieChart(AutomationObject *chartApplication, QStringList strNames, QStringList strValues);
    bool setPieChartData(AutomationObject *worksheet, QStringList strNames, QStringList strValues);

    // Fields, bookmark copy, page count and formatting
    bool UpdateContent(QString strLabel);
    bool CopyTableFromBookmark(QString strLabel, int nCount);
    int GetTotalPages();
    bool AutoAdjust(int nTable, int nMode);
    void SetTableCellColor(int nTable, int nRow, int nColumn, int nColor);
    void InsertPageBreak();
    void TableCellSelect(int nTable, int nRow, int nColumn);
    void SetFont(QString strName, float fSize, bool bBold);

    // Pictures and shapes (sizes in points)
    bool InsertPictureOnBookMark(QString strLabel, QString strPicPath, int nWidth, int nHeight);
    bool InsertInlineShapeOnRange(AutomationObject *range, QString strPicPath, int nWidth, int nHeight);
    bool SetCellPictureWrapFront(int nTable, int nRow, int nColumn, QString strPicPath, int nWidth, int nHeight);
    bool InsertShapeOnRange(AutomationObject *range, QString strPicPath, int nWidth, int nHeight);

    // Which word processor answered Open: false for WPS, true for Word.
    bool IsWord() const { return m_bIsWord; }

private:
    // The word processor raised code making a document from the template.
    static void TellTemplateRefused(const QString &strDot, int code);
    AutomationObject *selectedBookmark(const QString &strLabel);
    AutomationObject *cellOf(int nTable, int nRow, int nColumn, const char *cellSignature);
    AutomationObject *activeSelection(const QString &strLabel);
    void writeCellText(AutomationObject *cell, const QString &strText);
    void writeRow(AutomationObject *table, int nRow, int nStartColumn, const QStringList &strList, int nColumnStep);
    AutomationObject *startTableAtBookmark(AutomationObject *bookmark, int nRows, int nColumns);
    void finishNewTable(AutomationObject *table);
    bool fillChart(AutomationObject *chartObject, AutomationObject *chartApplication, const QStringList &strLabels,
                   const QStringList &strValues);

    AutomationObject *m_pWord = nullptr;
    AutomationObject *m_pWorkDocument = nullptr;
    AutomationObject *m_pSelection = nullptr;
    bool m_bOpened = false;
    bool m_bIsWord = true;
    bool m_bSaved = false;
};

#endif
