#ifndef DOCXCHART_H
#define DOCXCHART_H

#include <QDomDocument>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

class DocxPackage;

// A chart part (c:chartSpace) with its data sheet, the first worksheet of
// the workbook embedded beside it. The data block has a header row; below it
// the categories stand in one column and the values in the next. Writes go
// to the sheet; the chart's caches, which readers draw from, follow the
// sheet when the chart is updated or stored.
class DocxChart
{
public:
    bool load(const DocxPackage &package, const QString &chartPart);
    // Writes the chart part and the workbook back into the package.
    void store(DocxPackage &package);

    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString &value);
    // An explicit data block (from "B2:C5"): header row, category column,
    // value column, last row. Without one the block runs down to the last
    // row the sheet uses.
    void setSource(int headerRow, int categoryColumn, int valueColumn, int lastRow);
    // Caches (categories, values, slice colours) from the sheet.
    void refresh();

    QStringList categories() const;
    QStringList values() const;

    // "B3" to (3, 2); "B3:C5" to its corners. False for anything else.
    static bool parseCell(const QString &reference, int &row, int &column);
    static bool parseBlock(const QString &reference, int &top, int &left, int &bottom, int &right);
    static QString columnName(int column);

private:
    int lastUsedRow() const;
    QStringList blockColumn(int column) const;
    void readSheet(const QByteArray &workbook);
    QByteArray writeWorkbook(const QByteArray &original) const;
    void readBlockFromFormulas();
    QDomElement series() const;
    void writeCache(QDomElement reference, const QString &formula, const QStringList &points, bool numeric);

    QDomDocument m_xml;
    QString m_part;
    QString m_workbookPart;
    QMap<QPair<int, int>, QString> m_sheet; // (row, column) from 1
    int m_headerRow = 1;
    int m_categoryColumn = 1;
    int m_valueColumn = 2;
    int m_lastRow = 1;
    bool m_explicitSource = false;
};

#endif
