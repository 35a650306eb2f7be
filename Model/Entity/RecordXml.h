#ifndef RECORDXML_H
#define RECORDXML_H

#include <QDomDocument>
#include <QDomElement>
#include <QJsonObject>
#include <QString>

// The mechanics every record shares around its fields: finding its own
// element, the stand-alone XML text with the GB2312 declaration, and the
// indented upload JSON text.
//
// Record texts name GB2312 and the settings files hold GBK bytes, so a
// character GBK lacks ("ø", "한", "😀", rare Chinese) is written as a
// character reference (&#x…;), one reference per character, and read back
// as that character.
class RecordXml
{
public:
    // First descendant named tag; logs "no tag <tag>" when there is none,
    // which is how a record reports a missing element.
    static bool FindRecord(QDomElement &parent, const QString &tag, QDomElement &record);

    // The line every record text and settings file begins with.
    static QString DeclarationLine();

    // The stand-alone text of a document holding one root element (and no
    // declaration of its own): the declaration line, then the root with an
    // indent of one.
    static QString DeclaredText(const QDomDocument &doc);

    // Writes every character GBK lacks as a character reference. Only for
    // XML whose markup is ASCII, as the records' is: the characters it
    // touches stand in element text.
    static QString ReferenceOutsideGbk(const QString &xml);

    // Parses text, resolving references to characters beyond the basic
    // plane, which the DOM parser alone would truncate to 16 bits. A text
    // nesting deeper than any record (XmlNesting) is refused unparsed.
    static bool Parse(const QString &text, QDomDocument &doc);
    // Parses undecoded bytes in the encoding they declare.
    static bool Parse(const QByteArray &bytes, QDomDocument &doc);

    // Parses text and hands back its document element when that is named
    // rootName. A text that is not XML has no document element, so it is
    // refused the same way as a wrong root.
    static bool ParseRoot(const QString &text, const QString &rootName, QDomDocument &doc, QDomElement &root);
    // As ParseRoot, but a text that does not parse to its end (cut short,
    // damaged) is refused too, though the parser made a tree of the part
    // before the fault: a record read from it would pass for whole.
    static bool ParseWholeRoot(const QString &text, const QString &rootName, QDomDocument &doc, QDomElement &root);

    // Four blanks per level, members in key order (QJsonObject sorts them).
    static QString JsonText(const QJsonObject &object);

private:
    static bool Refuse(const QString &reason, QDomDocument &doc);
    static bool RootNamed(const QDomDocument &doc, const QString &rootName, QDomElement &root);

    RecordXml() = delete;
};

#endif
