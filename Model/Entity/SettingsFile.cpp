#include "SettingsFile.h"

#include "GbkTextFile.h"
#include "RecordXml.h"

#include <QRegularExpression>
#include <QTextStream>

namespace {
const int kRecordIndent = 3;

// The files this program writes name GB2312 but hold GBK, which has
// characters GB2312 lacks (喆); they are decoded as GBK whatever codec that
// name maps to.
bool DeclaresGb2312(const QByteArray &bytes)
{
    if (!bytes.startsWith("<?xml"))
        return false;
    const int end = bytes.indexOf("?>");
    if (end < 0)
        return false;
    static const QRegularExpression encoding(QStringLiteral("encoding\\s*=\\s*[\"']([^\"']*)[\"']"));
    const QRegularExpressionMatch match = encoding.match(QString::fromLatin1(bytes.left(end)));
    return match.hasMatch() && match.captured(1).compare(QLatin1String("GB2312"), Qt::CaseInsensitive) == 0;
}
} // namespace

QString SettingsFile::Text(const QString &rootName, const RecordWriter &addRecords)
{
    QDomDocument doc;
    QString text = RecordXml::DeclarationLine();
    // The root stays outside the document: the declaration is written once
    // above, and the root is written on its own with the deeper indent.
    QDomElement root = doc.createElement(rootName);
    addRecords(doc, root);
    // Every character is written as itself first; those GBK lacks then
    // become references, so the file keeps them (a video folder
    // "/home/søren/…" must not come back as "/home/s?ren/…").
    QTextStream stream(&text, QIODevice::Append);
    stream.setCodec("UTF-8");
    root.save(stream, kRecordIndent, QDomNode::EncodingFromTextStream);
    stream.flush();
    return RecordXml::ReferenceOutsideGbk(text);
}

bool SettingsFile::Write(const QString &path, const QString &rootName, const RecordWriter &addRecords,
                         QString *error)
{
    return GbkTextFile::Write(path, Text(rootName, addRecords), error);
}

SettingsFile::ReadResult SettingsFile::Read(const QString &path, const QString &rootName, QDomDocument &doc,
                                            QDomElement &root)
{
    QByteArray bytes;
    if (!GbkTextFile::ReadBytes(path, bytes))
        return NotOpened;
    doc = QDomDocument();
    // A file declaring anything else (a template saved by an editor in
    // UTF-8, say) is read as its declaration says.
    const bool parsed = DeclaresGb2312(bytes) ? RecordXml::Parse(GbkTextFile::Decode(bytes), doc)
                                              : RecordXml::Parse(bytes, doc);
    if (!parsed)
        return NotXml;
    const QDomElement element = doc.documentElement();
    if (element.tagName() != rootName)
        return WrongRoot;
    root = element;
    return ReadOk;
}
