#include "SettingsFile.h"

#include "GbkTextFile.h"
#include "RecordXml.h"

#include <QTextStream>

namespace {
const int kDeclarationIndent = 1;
const int kRecordIndent = 3;
} // namespace

QString SettingsFile::Text(const QString &rootName, const RecordWriter &addRecords)
{
    QDomDocument doc = RecordXml::DeclaredDocument();
    QString text = doc.toString(kDeclarationIndent);
    // The root stays outside the document: the declaration is written once
    // above, and the root is written on its own with the deeper indent.
    QDomElement root = doc.createElement(rootName);
    addRecords(doc, root);
    QTextStream stream(&text, QIODevice::Append);
    root.save(stream, kRecordIndent, QDomNode::EncodingFromTextStream);
    stream.flush();
    return text;
}

bool SettingsFile::Write(const QString &path, const QString &rootName, const RecordWriter &addRecords,
                         QString *error)
{
    return GbkTextFile::Write(path, Text(rootName, addRecords), error);
}

SettingsFile::ReadResult SettingsFile::Read(const QString &path, const QString &rootName, QDomDocument &doc,
                                            QDomElement &root)
{
    QString text;
    if (!GbkTextFile::Read(path, text))
        return NotOpened;
    doc = QDomDocument();
    if (!doc.setContent(text))
        return NotXml;
    const QDomElement element = doc.documentElement();
    if (element.tagName() != rootName)
        return WrongRoot;
    root = element;
    return ReadOk;
}
