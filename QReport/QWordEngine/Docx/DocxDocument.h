#ifndef DOCXDOCUMENT_H
#define DOCXDOCUMENT_H

#include "DocxLayout.h"
#include "DocxPackage.h"
#include "DocxRange.h"

#include <QDomDocument>
#include <QList>
#include <QMap>
#include <QString>

#include <memory>

class DocxChart;

// One open word-processing document: the package and its main part as a
// DOM, the selection, the charts, and the text operations the automation
// members map onto. Tables, pictures and the table of contents have
// helpers of their own that work on this document.
class DocxDocument
{
public:
    DocxDocument();
    ~DocxDocument();

    // A template opens as a new, unnamed document. refusal: why its
    // package was not read, when that is why it did not open.
    bool open(const QString &templatePath, QString *error, ZipArchive::Refusal *refusal = nullptr);
    // Writes the package with the main part typed as a document.
    bool saveAs(const QString &path, QString *error);
    // The package as it would be saved, for the layout pass.
    bool saveCopy(const QString &path, QString *error);

    DocxPackage &package() { return m_package; }
    QDomDocument &xml() { return m_xml; }
    QDomElement body() const;
    QString mainPart() const { return m_mainPart; }
    DocxLayout &layout() { return m_layout; }

    DocxRange selection() const { return m_selection; }
    void select(const DocxRange &range) { m_selection = range; }

    // Bookmarks: the start marker, or null; a range that is the whole table
    // when the bookmark runs from a table's first cells to its last.
    QDomElement bookmarkStart(const QString &name) const;
    QDomElement bookmarkEnd(const QDomElement &start) const;
    DocxRange bookmarkRange(const QString &name) const;

    // Replaces what the range holds with the nodes (runs): between a
    // bookmark's markers, a cell's whole content, or at the insertion
    // point. Bookmark markers inside are kept. False for a whole table or a
    // bookmark the document lacks.
    bool replaceContent(const DocxRange &range, const QList<QDomElement> &nodes);
    bool setText(const DocxRange &range, const QString &text);
    QString text(const DocxRange &range) const;
    // Text after the range; a carriage return or line feed ends the
    // paragraph there.
    bool insertAfter(const DocxRange &range, const QString &text);
    // The run properties text written into the range takes.
    QDomElement runPropertiesAt(const DocxRange &range) const;
    // Paragraphs the range touches, in document order.
    QList<QDomElement> paragraphs(const DocxRange &range) const;
    QList<QDomElement> runs(const DocxRange &range) const;
    void setRunProperty(const DocxRange &range, const QDomElement &property);
    void setAlignment(const DocxRange &range, int alignment);

    // The table a range lies in or is; null when none.
    QDomElement tableOf(const DocxRange &range) const;
    // The insertion point below the range: after a selected table, the
    // start of the paragraph that follows it (made when the table is last).
    DocxRange moveDown(const DocxRange &range, int lines);
    // An empty paragraph before the insertion point, which stays where it was.
    DocxRange typeParagraph(const DocxRange &range);
    // A copy of the table before the insertion point, without its bookmarks.
    bool pasteTable(const DocxRange &range, const QDomElement &table);
    bool insertPageBreak(const DocxRange &range);

    // Top-level tables of the body, in document order.
    QList<QDomElement> tables() const;
    // Inline drawings (pictures and charts), in document order.
    QList<QDomElement> inlineShapes() const;
    int nextDrawingId();
    DocxChart *chartOf(const QDomElement &inlineShape);
    // Text width of the body's last section, in twips.
    int textWidthTwips() const;

private:
    QDomElement paragraphAt(const DocxRange &range, bool last) const;
    QDomElement paragraphBelow(QDomElement block);
    bool replaceBookmarkContent(const QString &name, const QList<QDomElement> &nodes);
    void replaceCellContent(QDomElement cell, const QList<QDomElement> &nodes);
    void ensureNamespaces();
    void removeBookmarks(QDomElement element);
    void renumberDrawings(QDomElement element);

    DocxPackage m_package;
    QDomDocument m_xml;
    QString m_mainPart;
    DocxRange m_selection;
    DocxLayout m_layout;
    int m_lastDrawingId = 0;
    QMap<QString, std::shared_ptr<DocxChart>> m_charts; // by part name
};

#endif
