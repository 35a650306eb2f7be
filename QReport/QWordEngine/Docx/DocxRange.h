#ifndef DOCXRANGE_H
#define DOCXRANGE_H

#include <QDomElement>
#include <QString>

// A place in the document body that members act on: what a bookmark
// encloses (found again by name each time, so edits elsewhere never leave it
// stale), one table cell, a whole table, or the insertion point at the start
// of a paragraph.
struct DocxRange
{
    enum Kind { Nowhere, Bookmark, Cell, Table, Caret };

    Kind kind = Nowhere;
    QString bookmark;    // Bookmark
    QDomElement element; // Cell: w:tc, Table: w:tbl, Caret: w:p

    static DocxRange ofBookmark(const QString &name) { return {Bookmark, name, QDomElement()}; }
    static DocxRange ofElement(Kind kind, const QDomElement &element) { return {kind, QString(), element}; }
    bool isNull() const { return kind == Nowhere; }
};

#endif
