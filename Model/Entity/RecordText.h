#ifndef RECORDTEXT_H
#define RECORDTEXT_H

#include "RecordXml.h"

#include <QDomDocument>
#include <QDomElement>
#include <QString>

// The stand-alone text of a record whose element sits inside a root element
// of its own (the form the recording file stores per frame).
class RecordText
{
public:
    template <class Record>
    static QString Write(const Record &record, const QString &rootName)
    {
        QDomDocument doc;
        QDomElement root = doc.createElement(rootName);
        doc.appendChild(root);
        record.SaveToXml(doc, root);
        return RecordXml::DeclaredText(doc);
    }

    // False, the record untouched, when the text's root is not rootName.
    template <class Record>
    static bool Read(Record &record, const QString &text, const QString &rootName)
    {
        return ReadParsed(record, text, rootName, &RecordXml::ParseRoot);
    }
    // The same, and false too for a text that does not parse to its end.
    template <class Record>
    static bool ReadWhole(Record &record, const QString &text, const QString &rootName)
    {
        return ReadParsed(record, text, rootName, &RecordXml::ParseWholeRoot);
    }

private:
    using Parser = bool (*)(const QString &, const QString &, QDomDocument &, QDomElement &);
    template <class Record>
    static bool ReadParsed(Record &record, const QString &text, const QString &rootName, Parser parse)
    {
        QDomDocument doc;
        QDomElement root;
        if (!parse(text, rootName, doc, root))
            return false;
        record.LoadFromXml(root);
        return true;
    }

    RecordText() = delete;
};

#endif
