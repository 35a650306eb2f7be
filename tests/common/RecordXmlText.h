#ifndef RECORDXMLTEXT_H
#define RECORDXMLTEXT_H

// Small readers of record XML texts shared by the record tests.
#include <QDomDocument>
#include <QDomElement>
#include <QStringList>

namespace RecordXmlText {

inline QDomElement parse(QDomDocument &doc, const QString &xml)
{
    doc.setContent(xml);
    return doc.documentElement();
}

// The names of the record element's children, in document order.
inline QStringList childNames(const QDomElement &record)
{
    QStringList names;
    for (QDomElement e = record.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names << e.tagName();
    return names;
}

} // namespace RecordXmlText

#endif
