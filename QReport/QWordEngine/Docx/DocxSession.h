#ifndef DOCXSESSION_H
#define DOCXSESSION_H

#include "DocxDocument.h"

#include <QDomElement>
#include <QList>

#include <memory>

// What one running application of the DOCX server holds: its documents, the
// active one, and its own clipboard (copies never touch the system's).
struct DocxSession
{
    QList<std::shared_ptr<DocxDocument>> documents;
    std::shared_ptr<DocxDocument> active;
    QDomElement clipboard; // a copied table, detached from any document
    QDomDocument clipboardOwner;
    bool visible = false;
    bool displayAlerts = true;
};

#endif
