#ifndef DOCXLAYOUT_H
#define DOCXLAYOUT_H

#include "DocxRange.h"
#include "LibreOfficeLayout.h"

#include <QByteArray>

class DocxDocument;

// Page numbers for a document, which only a layout engine knows. One pass
// of LibreOffice over a saved copy gives the table of contents its pages and
// the document its page count; the count is kept until the document changes.
// The server's own package is never replaced by what the office makes of it.
class DocxLayout
{
public:
    // Updates the fields the range holds: the table of contents. True when
    // the range holds one and it was refreshed (or, without LibreOffice,
    // marked to be refreshed on opening).
    bool updateFields(DocxDocument &document, const DocxRange &range);
    int pageCount(DocxDocument &document);

    // How many layout passes ran, for the log and the tests.
    int passes() const { return m_passes; }

private:
    bool measure(DocxDocument &document, LayoutResult &result);
    static int estimate(DocxDocument &document);
    static QByteArray fingerprint(DocxDocument &document);

    QByteArray m_measured; // fingerprint of the document the count belongs to
    int m_pages = 0;
    int m_passes = 0;
};

#endif
