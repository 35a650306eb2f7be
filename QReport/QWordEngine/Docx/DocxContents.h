#ifndef DOCXCONTENTS_H
#define DOCXCONTENTS_H

#include "DocxRange.h"
#include "LibreOfficeLayout.h"

#include <QDomElement>
#include <QList>

class DocxDocument;

// The table of contents: a TOC field whose result paragraphs list the
// document's headings with their pages.
class DocxContents
{
public:
    // The begin marker run of the TOC field in the paragraphs the range
    // touches, or null.
    static QDomElement fieldIn(DocxDocument &document, const DocxRange &range);
    // Rebuilds the entries from the document's headings, with the pages the
    // layout pass found for them.
    static void rebuild(DocxDocument &document, const QDomElement &fieldBegin,
                        const QVector<LayoutHeading> &pages);
    // Without a layout pass: the field asks the reader to update it on opening.
    static void markForUpdate(DocxDocument &document, const QDomElement &fieldBegin);

    struct Heading
    {
        int level;
        QString text;
    };
    static QList<Heading> headings(DocxDocument &document, int deepest);

private:
    static QDomElement fieldEnd(const QDomElement &fieldBegin);
    static int deepestLevel(const QDomElement &fieldBegin);
    static QDomElement entry(DocxDocument &document, const Heading &heading, const QString &page);
};

#endif
