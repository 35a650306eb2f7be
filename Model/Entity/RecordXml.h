#ifndef RECORDXML_H
#define RECORDXML_H

#include <QDomDocument>
#include <QDomElement>
#include <QJsonObject>
#include <QString>

// The mechanics every record shares around its fields: finding its own
// element, the stand-alone XML text with the GB2312 declaration, and the
// indented upload JSON text.
class RecordXml
{
public:
    // First descendant named tag; logs "no tag <tag>" when there is none,
    // which is how a record reports a missing element.
    static bool FindRecord(QDomElement &parent, const QString &tag, QDomElement &record);

    // A document holding only the declaration line; the record appends its
    // root element and serialises with an indent of one.
    static QDomDocument DeclaredDocument();

    // Parses text and hands back its document element when that is named
    // rootName. A text that is not XML has no document element, so it is
    // refused the same way as a wrong root.
    static bool ParseRoot(const QString &text, const QString &rootName, QDomDocument &doc, QDomElement &root);

    // Four blanks per level, members in key order (QJsonObject sorts them).
    static QString JsonText(const QJsonObject &object);

private:
    RecordXml() = delete;
};

#endif
