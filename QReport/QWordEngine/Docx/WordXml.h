#ifndef WORDXML_H
#define WORDXML_H

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>

// Small helpers over WordprocessingML parsed without namespace processing,
// where elements carry their usual prefixes ("w:p", "wp:inline").
class WordXml
{
public:
    static QDomElement child(const QDomElement &parent, const QString &tag);
    static QList<QDomElement> children(const QDomElement &parent, const QString &tag);
    // Every element below root with the tag, in document order.
    static QList<QDomElement> descendants(const QDomElement &root, const QString &tag);
    // Every element below root, in document order.
    static QList<QDomElement> allElements(const QDomElement &root);
    static QDomElement ancestor(const QDomElement &element, const QString &tag);
    // The properties element of parent ("w:pPr" of a paragraph), made when missing.
    static QDomElement properties(QDomElement parent, const QString &tag);
    // Puts child into parent at the place the schema's sequence gives it,
    // replacing an element of the same name.
    static void setOrderedChild(QDomElement parent, const QDomElement &child);
    static QDomElement element(QDomDocument document, const QString &tag,
                               const QString &valueAttribute = QString(), const QString &value = QString());

    // A run with the text and a copy of the run properties given; tabs and
    // line feeds become the matching elements.
    static QDomElement run(QDomDocument document, const QString &text, const QDomElement &runProperties);
    // The text of the element's runs (or of the run itself): tabs as '\t',
    // line breaks as '\n', page breaks as '\f'.
    static QString text(const QDomElement &element);
    static QString runText(const QDomElement &run);
    static bool isBookmarkMarker(const QDomElement &element);

    // Twentieths of a point (twips) and English Metric Units (12,700 per point).
    static int pointsToTwips(double points) { return qRound(points * 20.0); }
    static qint64 pointsToEmu(double points) { return qRound64(points * 12700.0); }
};

#endif
