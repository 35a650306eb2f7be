#ifndef DOCXTABLES_H
#define DOCXTABLES_H

#include "DocxRange.h"

#include <QDomElement>

class DocxDocument;

// Table members over w:tbl: rows and cells counted from 1 as the object model
// counts them (a merged cell is one cell of its row), sizes in points.
class DocxTables
{
public:
    static QDomElement row(const QDomElement &table, int row);
    static QDomElement cell(const QDomElement &table, int row, int column);
    // Sets the grid column and the cell of every row at that place.
    static bool setColumnWidth(DocxDocument &document, const QDomElement &table, int column, double points);
    static bool setRowHeight(DocxDocument &document, const QDomElement &table, int row, double points);
    // Copies of the cell's row below it, their texts emptied.
    static bool insertRowsBelow(DocxDocument &document, const QDomElement &cell, int count);
    // A new table of empty cells after the paragraph where the range ends.
    static QDomElement add(DocxDocument &document, const DocxRange &range, int rows, int columns);
    // 0 fixed widths, 1 fit the content, 2 fit the window.
    static bool autoFit(DocxDocument &document, QDomElement table, int behaviour);
    // which: -1 top, -2 left, -3 bottom, -4 right, -5 inside horizontal,
    // -6 inside vertical; style 0 none, otherwise a single line.
    static bool setBorder(DocxDocument &document, QDomElement table, int which, int style);
    // Colours in the object model's encoding (red + 256 green + 65536 blue),
    // -16777216 for automatic.
    static void setShading(DocxDocument &document, QDomElement cell, const QString &property, int value);

    static QString colourHex(int colour);
};

#endif
