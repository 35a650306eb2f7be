/*
 * Drives a word processor through its automation object to fill a report template. Open starts the
 * application under one of two control names and makes a new document from the template. It keeps
 * the application, the document and its selection in m_pWord, m_pWorkDocument and m_pSelection.
 * The filling methods look up bookmarks, tables, cells and inline shapes from m_pWorkDocument and
 * mostly select something first, then work on the selection or its range, so the order of calls
 * decides where text, fonts and breaks land. close quits the application and clears all three
 * pointers, after which methods that check m_pWorkDocument return at once. m_bIsWord records which
 * control answered and picks both the template and the chart path.
 */
#include "QWordEngine.h"

#include "myHelper.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

QWordEngine::QWordEngine(QObject *parent)
    : QObject(parent)
{
    // The automation server runs in this process: there is no object
    // linking runtime to start for the thread.
}

QWordEngine::~QWordEngine()
{
    // An engine left open still owns its application object; the server
    // lives in this process and cannot outlive it, so it goes now.
    delete m_pWord;
}

bool QWordEngine::Open(QString strWordDot, QString strWpsDot, bool bVisible)
{
    // The first control name is tried first, and m_bIsWord becomes true only when the second one
    // answers; it then picks strWordDot over strWpsDot below.
    m_pWord = new AutomationObject();
    m_bIsWord = false;
    if (!m_pWord->setControl(QStringLiteral("Kwps.Application"))) {
        if (!m_pWord->setControl(QStringLiteral("word.Application"))) {
            myHelper::ShowMessageBoxInfo(QObject::tr("Please to check that the word or wps is installed !"));
            return false;
        }
        m_bIsWord = true;
    }
    // The templates come with the installation; without the one of the
    // word processor that answered there is no report to make, and the
    // operator learns which file is missing.
    const QString strDot = m_bIsWord ? strWordDot : strWpsDot;
    if (!QFileInfo(strDot).isFile()) {
        qDebug() << "report template missing:" << strDot;
        // close quits the started application and clears m_pWord, so a missing template leaves no
        // server behind.
        close(false);
        myHelper::ShowMessageBoxInfo(tr("报告模板不存在：") + QDir::toNativeSeparators(strDot));
        return false;
    }
    m_pWord->setProperty("Visible", bVisible);
    AutomationObject *documents = m_pWord->querySubObject("Documents");
    if (!documents)
        return false;
    // A template that is there but cannot be used is told as a missing one
    // is: the word processor says why it made no document.
    int refusal = 0;
    {
        // The lambda holds a reference to the local refusal. The scope guard disconnects it when
        // the block ends, so an exception raised later on documents never writes to that variable
        // after it is gone. Only the last code raised during Add is kept.
        const QMetaObject::Connection watch =
            connect(documents, &AutomationObject::exception, this, [&refusal](int code) { refusal = code; });
        const auto unwatch = qScopeGuard([&watch] { disconnect(watch); });
        documents->dynamicCall("Add(QString)", strDot);
    }
    // ActiveDocument is the document Add made; when Add made none it is null and Open returns
    // false.
    m_pWorkDocument = m_pWord->querySubObject("ActiveDocument");
    m_bOpened = m_pWorkDocument != nullptr;
    m_pSelection = m_pWord->querySubObject("Selection");
    // Alerts stay off while the report is filled; close turns them back on.
    m_pWord->setProperty("DisplayAlerts", false);
    // A refusal is told only when Add made no document and raised a code; a failure without an
    // exception shows no message here.
    if (!m_bOpened && refusal != 0)
        TellTemplateRefused(strDot, refusal);
    return m_bOpened;
}

void QWordEngine::TellTemplateRefused(const QString &strDot, int code)
{
    const QString where = QDir::toNativeSeparators(strDot);
    // kFileTooLarge gets its own message; every other code is told as a damaged template.
    if (code == AutomationException::kFileTooLarge)
        myHelper::ShowMessageBoxInfo(tr("报告模板太大，无法使用：") + where);
    else
        myHelper::ShowMessageBoxInfo(tr("报告模板已损坏，无法读取：") + where);
}

bool QWordEngine::save(const QString &strSavePath)
{
    // Reset first, so a call with no open document, or a failed SaveAs, reports false.
    m_bSaved = false;
    if (m_bOpened && m_pWorkDocument)
        m_bSaved = m_pWorkDocument->dynamicCall("SaveAs (const QString&)", strSavePath).toBool();
    qDebug() << "save Done.";
    return m_bSaved;
}

void QWordEngine::close(bool bSaveChanges)
{
    // Alerts are restored before the document is closed and the application quits.
    if (m_pWord)
        m_pWord->setProperty("DisplayAlerts", true);
    if (m_pWorkDocument)
        m_pWorkDocument->dynamicCall("Close(bool)", bSaveChanges);
    if (m_pWord) {
        qDebug() << "Quit before......";
        m_pWord->dynamicCall("Quit()");
        qDebug() << "Quit after......";
    }
    // Deleting and nulling every pointer means a second close only resets fields, and later calls
    // find no document.
    delete m_pWord;
    m_pWord = nullptr;
    m_pWorkDocument = nullptr;
    m_pSelection = nullptr;
    m_bOpened = false;
}

// The bookmark, selected; null when the document lacks it.
AutomationObject *QWordEngine::selectedBookmark(const QString &strLabel)
{
    // m_pWorkDocument must be set here; both callers check it first.
    AutomationObject *bookmark = m_pWorkDocument->querySubObject("Bookmarks(QString)", strLabel);
    if (bookmark)
        bookmark->dynamicCall("Select(void)");
    return bookmark;
}

bool QWordEngine::replaceText(QString strLabel, QString strText)
{
    if (!m_pWorkDocument)
        return false;
    AutomationObject *bookmark = selectedBookmark(strLabel);
    // A template without the bookmark is not an error: true means there was nothing to replace,
    // and false comes only when no document is open.
    if (!bookmark)
        return true;
    AutomationObject *range = bookmark->querySubObject("Range");
    // Setting Text on the bookmark's range replaces whatever the bookmark covered.
    if (range)
        range->setProperty("Text", strText);
    delete bookmark;
    return true;
}

bool QWordEngine::replacePic(QString strLabel, QString strPicPath)
{
    if (!m_pWorkDocument)
        return false;
    // The bookmark is selected before the picture is added; a missing bookmark counts as done, as
    // in replaceText.
    if (!selectedBookmark(strLabel))
        return true;
    AutomationObject *shapes = m_pWorkDocument->querySubObject("InlineShapes");
    if (shapes) {
        shapes->dynamicCall("AddPicture(const QString&)", strPicPath);
        delete shapes;
    }
    return true;
}

// Tables --------------------------------------------------------------------

AutomationObject *QWordEngine::cellOf(int nTable, int nRow, int nColumn, const char *cellSignature)
{
    if (!m_pWorkDocument)
        return nullptr;
    AutomationObject *table = m_pWorkDocument->querySubObject("Tables(int)", nTable);
    if (!table)
        return nullptr;
    // Callers pass the cell signature both with and without a space after the comma; it goes
    // through unchanged.
    return table->querySubObject(cellSignature, nRow, nColumn);
}

void QWordEngine::writeCellText(AutomationObject *cell, const QString &strText)
{
    cell->dynamicCall("Select(void)");
    AutomationObject *range = cell->querySubObject("Range");
    // Setting Text on the cell's range replaces the cell's whole content.
    if (range)
        range->setProperty("Text", strText);
}

void QWordEngine::SetTableCellString(int nTable, int nRow, int nColumn, QString strText)
{
    AutomationObject *cell = cellOf(nTable, nRow, nColumn, "Cell(int,int)");
    if (cell)
        writeCellText(cell, strText);
}

bool QWordEngine::SetTableCellPic(int nTable, int nRow, int nColumn, QString strPicPath, int nWidth, int nHeight)
{
    if (!m_pWorkDocument)
        return false;
    AutomationObject *table = m_pWorkDocument->querySubObject("Tables(int)", nTable);
    if (!table)
        return false;
    AutomationObject *cell = table->querySubObject("Cell(int, int)", nRow, nColumn);
    AutomationObject *range = cell ? cell->querySubObject("Range") : nullptr;
    if (!range)
        return false;
    // The picture goes into the cell's range as an inline shape of the given width and height;
    // false when the table, cell or range is missing.
    return InsertInlineShapeOnRange(range, strPicPath, nWidth, nHeight);
}

void QWordEngine::SetTableCellString(AutomationObject *table, int nRow, int nColumn, QString strText)
{
    if (!table)
        return;
    AutomationObject *cell = table->querySubObject("Cell(int,int)", nRow, nColumn);
    if (cell)
        writeCellText(cell, strText);
}

void QWordEngine::setColumnWidth(AutomationObject *table, int nColumn, int nWidth)
{
    if (!table)
        return;
    AutomationObject *column = table->querySubObject("Columns(int)", nColumn);
    // nWidth goes straight to the column's Width property; the table is not refitted.
    if (column)
        column->setProperty("Width", nWidth);
}

void QWordEngine::SetTableRowHeight(int nTable, int nRow, float fHeight)
{
    if (!m_pWorkDocument)
        return;
    AutomationObject *table = m_pWorkDocument->querySubObject("Tables(int)", nTable);
    AutomationObject *row = table ? table->querySubObject("Rows(int)", nRow) : nullptr;
    // A missing table or row does nothing, and there is no return value to report it.
    if (row)
        row->setProperty("Height", fHeight);
}

void QWordEngine::writeRow(AutomationObject *table, int nRow, int nStartColumn, const QStringList &strList,
                           int nColumnStep)
{
    // Example: nStartColumn 2, nColumnStep 2 and three strings fill columns 2, 4 and 6 of nRow.
    int column = nStartColumn;
    for (const QString &text : strList) {
        AutomationObject *cell = table->querySubObject("Cell(int,int)", nRow, column);
        if (!cell)
            continue; // the string is dropped and the column stays
        writeCellText(cell, text);
        column += nColumnStep;
    }
}

void QWordEngine::SetTableRowString(int nTable, int nRow, int nStartColumn, QStringList &strList, int nColumnStep)
{
    // An empty list writes nothing and skips the table lookup.
    if (strList.isEmpty() || !m_pWorkDocument)
        return;
    AutomationObject *table = m_pWorkDocument->querySubObject("Tables(int)", nTable);
    if (table)
        writeRow(table, nRow, nStartColumn, strList, nColumnStep);
}

void QWordEngine::SetTableString(int nTable, int nStartRow, int nStartColumn, QList<QStringList> &strTable,
                                 int nColumnStep, int nRowStep)
{
    if (strTable.isEmpty() || !m_pWorkDocument)
        return;
    AutomationObject *table = m_pWorkDocument->querySubObject("Tables(int)", nTable);
    if (!table)
        return;
    // Example: nStartRow 3, nRowStep 2 and two string lists write rows 3 and 5, each through
    // writeRow with the same start column and step.
    int row = nStartRow;
    for (const QStringList &strings : strTable) {
        writeRow(table, row, nStartColumn, strings, nColumnStep);
        row += nRowStep;
    }
}

bool QWordEngine::InsertTableRow(int nTable, int nRow, int nCount)
{
    // A zero or negative count is refused.
    if (nCount <= 0 || !m_pWorkDocument)
        return false;
    AutomationObject *cell = cellOf(nTable, nRow, 1, "Cell(int,int)");
    if (!cell)
        return false;
    // The new rows go below the selection, so the cell in column 1 of nRow is selected to aim
    // InsertRowsBelow at that row.
    cell->dynamicCall("Select(void)");
    AutomationObject *window = m_pWorkDocument->querySubObject("ActiveWindow");
    if (!window) {
        qDebug() << "activeWindow is NULL.";
        return false;
    }
    AutomationObject *selection = window->querySubObject("Selection");
    if (!selection)
        return false;
    // true once the call is made; its outcome is not read back.
    selection->dynamicCall("InsertRowsBelow(int)", nCount);
    return true;
}

// Steps 2 to 6 of making a table at a bookmark, shared by both forms.
AutomationObject *QWordEngine::startTableAtBookmark(AutomationObject *bookmark, int nRows, int nColumns)
{
    bookmark->dynamicCall("Select(void)");
    AutomationObject *selection = m_pWord->querySubObject("Selection");
    if (!selection)
        return nullptr;
    QString lineEnd = QStringLiteral("\r\n");
    selection->dynamicCall("InsertAfter(QString&)", lineEnd);
    AutomationObject *format = selection->querySubObject("ParagraphFormat");
    if (format)
        format->dynamicCall("Alignment", "wdAlignParagraphCenter");
    AutomationObject *range = selection->querySubObject("Range");
    AutomationObject *tables = m_pWorkDocument->querySubObject("Tables");
    if (!range || !tables)
        return nullptr;
    // The table is made on the selection's range with nRows by nColumns cells, then given
    // AutoFitBehavior 2, which DocxTables::autoFit lists as fitting the window.
    AutomationObject *table = tables->querySubObject("Add(QVariant,int,int)", range->asVariant(), nRows, nColumns);
    if (table)
        table->dynamicCall("AutoFitBehavior(WdAutoFitBehavior)", 2);
    return table;
}

void QWordEngine::finishNewTable(AutomationObject *table)
{
    // Border indexes -1 to -6 each get line style 1. DocxTables::setBorder reads the same codes as
    // top, left, bottom, right, inside horizontal and inside vertical, and any style but 0 as a
    // single line.
    for (int n = 1; n <= 6; ++n) {
        AutomationObject *borders = table->querySubObject(QStringLiteral("Borders(-%1)").arg(n).toLatin1().constData());
        if (borders)
            borders->dynamicCall("SetLineStyle(int)", 1);
    }
}

AutomationObject *QWordEngine::insertTable(QString strLabel, int nRows, int nColumns, QStringList headList)
{
    if (!m_pWorkDocument)
        return nullptr;
    AutomationObject *bookmark = m_pWorkDocument->querySubObject("Bookmarks(QVariant)", strLabel);
    // The heading list must hold one string per column; a mismatch or a missing bookmark makes no
    // table.
    if (headList.size() != nColumns || !bookmark)
        return nullptr;
    AutomationObject *table = startTableAtBookmark(bookmark, nRows, nColumns);
    if (!table)
        return nullptr;
    for (int i = 0; i < headList.size(); ++i) {
        // Headings fill row 1, each cell's range given its text and then set bold.
        AutomationObject *cell = table->querySubObject("Cell(int,int)", 1, i + 1);
        if (!cell)
            continue;
        AutomationObject *text = cell->querySubObject("Range");
        if (text)
            text->dynamicCall("SetText(QString)", headList.at(i));
        AutomationObject *bold = cell->querySubObject("Range");
        if (bold)
            bold->dynamicCall("SetBold(int)", true);
    }
    finishNewTable(table);
    // The table is returned so that callers can fill further rows through SetTableCellString with
    // the table object.
    return table;
}

AutomationObject *QWordEngine::insertTable(QString strLabel, int nColumns, QList<QStringList> rows)
{
    if (!m_pWorkDocument)
        return nullptr;
    AutomationObject *bookmark = m_pWorkDocument->querySubObject("Bookmarks(QVariant)", strLabel);
    if (!bookmark)
        return nullptr;
    // The table gets one row per string list, and row 1 doubles as the heading row.
    AutomationObject *table = startTableAtBookmark(bookmark, rows.size(), nColumns);
    if (!table)
        return nullptr;
    for (int i = 0; i < rows.size(); ++i) {
        for (int j = 0; j < rows.at(i).size(); ++j) {
            AutomationObject *cell = table->querySubObject("Cell(int,int)", i + 1, j + 1);
            AutomationObject *text = cell ? cell->querySubObject("Range") : nullptr;
            if (text)
                text->dynamicCall("SetText(QString)", rows.at(i).at(j));
            // Row 1's cell in column j is made bold whenever any row reaches column j, so a column
            // that no row fills keeps a plain heading.
            AutomationObject *head = table->querySubObject("Cell(int,int)", 1, j + 1);
            AutomationObject *bold = head ? head->querySubObject("Range") : nullptr;
            if (bold)
                bold->dynamicCall("SetBold(int)", true);
        }
    }
    finishNewTable(table);
    return table;
}

// Chart -----------------------------------------------------------------------

bool QWordEngine::SetChartData(int nShape, QStringList strLabels, QStringList strValues)
{
    if (strLabels.isEmpty() || !m_pWorkDocument)
        return false;
    // nShape indexes the document's inline shapes; the chart must be one of them, not a floating
    // shape.
    AutomationObject *shape = m_pWorkDocument->querySubObject("InlineShapes(int)", nShape);
    if (!shape) {
        qDebug() << "shape is NULL";
        return false;
    }
    qDebug() << "shape's type:" << shape->property("Type").toInt();
    AutomationObject *oleFormat = shape->querySubObject("OLEFormat");
    if (!oleFormat) {
        qDebug() << "oleFormat is NULL";
        delete shape;
        return false;
    }
    qDebug() << "DoVerb..";
    // The embedded object's default verb is run before its Object is asked for.
    oleFormat->dynamicCall("DoVerb()");
    AutomationObject *chartObject = oleFormat->querySubObject("Object");
    if (!chartObject) {
        qDebug() << "worksheet is NULL";
        delete shape;
        return false;
    }
    AutomationObject *chartApplication = chartObject->querySubObject("Application");
    if (!chartApplication) {
        qDebug() << "chartApp is NULL";
        delete shape;
        return false;
    }
    const bool filled = fillChart(chartObject, chartApplication, strLabels, strValues);
    // The chart's application is let go on every path once it was reached.
    chartApplication->dynamicCall("Update()");
    chartApplication->dynamicCall("Quit()");
    delete shape;
    return filled;
}

bool QWordEngine::fillChart(AutomationObject *chartObject, AutomationObject *chartApplication,
                            const QStringList &strLabels, const QStringList &strValues)
{
    // When the first control answered, the chart is filled through the chart application's active
    // sheet; otherwise through the data sheet of the chart's parent.
    if (!m_bIsWord)
        return GeneratePieChart(chartApplication, strLabels, strValues);
    AutomationObject *parent = chartObject->querySubObject("Parent");
    if (!parent) {
        qDebug() << "parent is NULL";
        return false;
    }
    AutomationObject *dataSheet = parent->querySubObject("DataSheet");
    if (!dataSheet) {
        qDebug() << "workbooks is NULL";
        return false;
    }
    // One row per label that has a value.
    const int count = qMin(strLabels.size(), strValues.size());
    for (int i = 0; i < count; ++i) {
        // Row 1 is left alone and data starts at row 2, labels in column 1 and values in column 2.
        // Example: three labels and two values fill rows 2 and 3.
        const int row = i + 2;
        AutomationObject *label = dataSheet->querySubObject("Cells(int,int)", row, 1);
        if (label)
            label->setProperty("Value", strLabels.at(i));
        AutomationObject *value = dataSheet->querySubObject("Cells(int,int)", row, 2);
        if (value)
            value->setProperty("Value", strValues.at(i));
    }
    return true;
}

bool QWordEngine::GeneratePieChart(AutomationObject *chartApplication, QStringList strNames, QStringList strValues)
{
    AutomationObject *worksheet = chartApplication ? chartApplication->querySubObject("ActiveSheet") : nullptr;
    if (!worksheet) {
        qDebug() << "worksheet is null";
        return false;
    }
    // The data is written first, its result unchecked, and the chart is then pointed at it.
    setPieChartData(worksheet, strNames, strValues);
    AutomationObject *chartObject = worksheet->querySubObject("ChartObjects(int)", 1);
    if (!chartObject) {
        qDebug() << "chartObject is null";
        return false;
    }
    AutomationObject *chart = chartObject->querySubObject("Chart");
    if (!chart) {
        qDebug() << "pieChart is null";
        return false;
    }
    // The source spans row 2 down to the last data row. Example: three values give B2:C5, while
    // setPieChartData wrote B3:C5, so row 2 is included above the data.
    const QString source = QStringLiteral("B2:C%1").arg(strValues.size() + 2);
    AutomationObject *range = worksheet->querySubObject("Range(const QString&)", source);
    QList<QVariant> arguments = {range ? range->asVariant() : QVariant(), 2};
    chart->dynamicCall("SetSourceData(QAxObject*, int)", arguments);
    return true;
}

bool QWordEngine::setPieChartData(AutomationObject *worksheet, QStringList strNames, QStringList strValues)
{
    if (strNames.isEmpty() || strValues.isEmpty() || !worksheet)
        return false;
    const int count = qMin(strNames.size(), strValues.size());
    // Rows start at 3 and stop at the shorter list: four names and three values give B3:C5.
    AutomationObject *range = worksheet->querySubObject("Range(const QString&)", QStringLiteral("B3:C%1").arg(count + 2));
    if (!range) {
        qDebug() << "cellrange is null";
        return false;
    }
    QList<QVariant> rows;
    // Each row is a name and value pair; the list of lists is set on the range as one block.
    for (int i = 0; i < count; ++i)
        rows.append(QVariant(QList<QVariant>{strNames.at(i), strValues.at(i)}));
    range->dynamicCall("SetValue(const QVariant&)", QVariant(rows));
    return true;
}

// Fields, bookmark copy, page count, formatting ---------------------------------

// The selection after selecting the bookmark, through the document's window.
AutomationObject *QWordEngine::activeSelection(const QString &strLabel)
{
    AutomationObject *bookmark = m_pWorkDocument->querySubObject("Bookmarks(QVariant)", strLabel);
    if (!bookmark)
        return nullptr;
    bookmark->dynamicCall("Select(void)");
    // The selection comes from the document's active window, not the cached m_pSelection;
    // m_pWorkDocument must be set, which every caller checks.
    AutomationObject *window = m_pWorkDocument->querySubObject("ActiveWindow");
    if (!window) {
        qDebug() << "activeWindow is NULL.";
        return nullptr;
    }
    return window->querySubObject("Selection");
}

bool QWordEngine::UpdateContent(QString strLabel)
{
    if (!m_pWorkDocument)
        return false;
    AutomationObject *selection = activeSelection(strLabel);
    AutomationObject *fields = selection ? selection->querySubObject("Fields") : nullptr;
    if (!fields)
        return false;
    // Only the fields inside the bookmark's selection are updated.
    fields->dynamicCall("Update(void)");
    return true;
}

bool QWordEngine::CopyTableFromBookmark(QString strLabel, int nCount)
{
    if (nCount < 1 || !m_pWorkDocument)
        return false;
    AutomationObject *selection = activeSelection(strLabel);
    if (!selection)
        return false;
    selection->dynamicCall("Copy(void)");
    selection->dynamicCall("MoveDown(wdLine,2)");
    // Each copy is preceded by a new paragraph, so nCount 2 gives two pasted copies, each starting
    // a paragraph of its own after the cursor's new place.
    for (int i = 0; i < nCount; ++i) {
        selection->dynamicCall("TypeParagraph(void)");
        selection->dynamicCall("PasteAndFormat (wdPasteDefault)");
    }
    return true;
}

int QWordEngine::GetTotalPages()
{
    // The application is made visible before the count is asked for, and it stays visible.
    if (m_pWord)
        m_pWord->setProperty("Visible", true);
    if (!m_pWorkDocument)
        return -1;
    int pages = m_pWorkDocument->dynamicCall("ComputeStatistics(wdStatisticPages)").toInt();
    qDebug() << "GetTotalPages:" << pages;
    // -1 means no document; a negative count from the statistics reads as 0.
    return pages < 0 ? 0 : pages;
}

bool QWordEngine::AutoAdjust(int nTable, int nMode)
{
    if (!m_pWorkDocument)
        return false;
    AutomationObject *table = m_pWorkDocument->querySubObject("Tables(int)", nTable);
    if (!table)
        return false;
    static const char *const behaviours[] = {"AutoFitBehavior(wdAutoFitFixed)", "AutoFitBehavior(wdAutoFitContent)",
                                             "AutoFitBehavior(wdAutoFitWindow)"};
    // nMode indexes behaviours as 0 fixed, 1 fit content, 2 fit window; any other value does
    // nothing and returns false.
    if (nMode < 0 || nMode > 2)
        return false;
    table->dynamicCall(behaviours[nMode]);
    return true;
}

void QWordEngine::SetTableCellColor(int nTable, int nRow, int nColumn, int nColor)
{
    AutomationObject *cell = cellOf(nTable, nRow, nColumn, "Cell(int,int)");
    if (!cell)
        return;
    cell->dynamicCall("Select(void)");
    AutomationObject *shading = cell->querySubObject("Shading");
    if (!shading)
        return;
    // No texture and an automatic foreground (-16777216, as DocxTables::setShading takes it) leave
    // the background colour as the cell's fill. nColor is red + 256 green + 65536 blue, so 255 is
    // red and 65280 green.
    shading->setProperty("Texture", 0);
    shading->setProperty("ForegroundPatternColor", -16777216);
    shading->setProperty("BackgroundPatternColor", nColor);
}

void QWordEngine::InsertPageBreak()
{
    if (!m_pSelection)
        return;
    // The break goes in at the cached selection taken at Open, after it moves one line down.
    m_pSelection->dynamicCall("MoveDown(wdLine,1)");
    m_pSelection->dynamicCall("InsertBreak(wdPageBreak)");
}

void QWordEngine::TableCellSelect(int nTable, int nRow, int nColumn)
{
    AutomationObject *cell = cellOf(nTable, nRow, nColumn, "Cell(int,int)");
    // Nothing else is done; a later call that works on the selection, such as SetFont, then acts
    // on this cell.
    if (cell)
        cell->dynamicCall("Select(void)");
}

void QWordEngine::SetFont(QString strName, float fSize, bool bBold)
{
    // Works on whatever the selection covers, so the target must be chosen by an earlier call that
    // selects.
    if (!m_pSelection || m_pSelection->isNull())
        return;
    AutomationObject *font = m_pSelection->querySubObject("Font");
    if (!font)
        return;
    font->setProperty("Name", strName);
    font->setProperty("Size", fSize);
    font->setProperty("Bold", bBold);
}

// Pictures and shapes -----------------------------------------------------------

bool QWordEngine::InsertInlineShapeOnRange(AutomationObject *range, QString strPicPath, int nWidth, int nHeight)
{
    AutomationObject *shapes = range ? range->querySubObject("InlineShapes") : nullptr;
    if (!shapes || shapes->isNull())
        return false;
    // AddPicture takes the file, not linked to it, and saved with the document.
    QList<QVariant> arguments = {strPicPath, false, true};
    AutomationObject *picture =
        shapes->querySubObject("AddPicture(const QString&, const QVariant&, const QVariant&)", arguments);
    if (!picture)
        return false;
    picture->setProperty("Width", nWidth);
    picture->setProperty("Height", nHeight);
    picture->setProperty("LockAspectRatio", true);
    return true;
}

bool QWordEngine::InsertPictureOnBookMark(QString strLabel, QString strPicPath, int nWidth, int nHeight)
{
    if (!m_pWorkDocument)
        return false;
    AutomationObject *bookmark = m_pWorkDocument->querySubObject("Bookmarks(QString)", strLabel);
    if (!bookmark || bookmark->isNull())
        return false;
    bookmark->dynamicCall("Select(void)");
    AutomationObject *range = bookmark->querySubObject("Range");
    if (!range || range->isNull())
        return false;
    return InsertInlineShapeOnRange(range, strPicPath, nWidth, nHeight);
}

bool QWordEngine::InsertShapeOnRange(AutomationObject *range, QString strPicPath, int nWidth, int nHeight)
{
    // A floating picture is added to the document's Shapes at offset 0, 0 with the given size and
    // the range as its anchor; each missing step returns false.
    AutomationObject *shapes = m_pWorkDocument ? m_pWorkDocument->querySubObject("Shapes") : nullptr;
    if (!shapes || shapes->isNull()) {
        qDebug() << "wdShapes is null";
        return false;
    }
    QList<QVariant> arguments = {strPicPath, false, true, 0, 0, nWidth, nHeight,
                                 range ? range->asVariant() : QVariant()};
    AutomationObject *shape = shapes->querySubObject(
        "AddPicture(const QString&, const QVariant&, const QVariant&,const QVariant&, const QVariant&,"
        "const QVariant&, const QVariant&,const QVariant&)",
        arguments);
    if (!shape || shape->isNull()) {
        qDebug() << "wdShape is null";
        return false;
    }
    AutomationObject *wrap = shape->querySubObject("WrapFormat");
    if (!wrap || wrap->isNull()) {
        qDebug() << "wrapFormat is null";
        return false;
    }
    wrap->setProperty("Type", 3);
    shape->setProperty("RelativeHorizontalPosition", 1);
    shape->setProperty("RelativeVerticalPosition", 1);
    shape->setProperty("RelativeHorizontalSize", 1);
    shape->setProperty("RelativeVerticalSize", 1);
    shape->setProperty("Left", 0.0f);
    shape->setProperty("LeftRelative", -999999);
    shape->setProperty("Top", 0.0f);
    shape->setProperty("TopRelative", -999999);
    return true;
}

bool QWordEngine::SetCellPictureWrapFront(int nTable, int nRow, int nColumn, QString strPicPath, int nWidth,
                                          int nHeight)
{
    // The cell's range is the anchor, so the picture is placed by the cell rather than in its
    // text.
    AutomationObject *cell = cellOf(nTable, nRow, nColumn, "Cell(int, int)");
    if (!cell)
        return false;
    AutomationObject *range = cell->querySubObject("Range");
    if (!range || range->isNull())
        return false;
    return InsertShapeOnRange(range, strPicPath, nWidth, nHeight);
}
