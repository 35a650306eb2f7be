#include "RecordXml.h"

#include "XmlNesting.h"

#include <QDebug>
#include <QDomNodeList>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTextCodec>

namespace {
const uint kLastBasicPlaneCharacter = 0xFFFF;
const uint kLastCharacter = 0x10FFFF;

QString Reference(uint code)
{
    return QStringLiteral("&#x%1;").arg(code, 0, 16);
}

bool AllAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// "&#x1f600;" (or "&#128512;") as the character itself, before the DOM
// parser sees it: it keeps only the low 16 bits of such a reference. The
// records hold no CDATA or comments, where a reference would be plain text.
QString ResolveSupplementaryReferences(const QString &text)
{
    if (!text.contains(QLatin1String("&#")))
        return text;
    static const QRegularExpression reference(QStringLiteral("&#(x[0-9A-Fa-f]{1,8}|[0-9]{1,10});"));
    QString resolved;
    int copied = 0;
    QRegularExpressionMatchIterator it = reference.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const QString digits = match.captured(1);
        bool ok = false;
        const qulonglong code = digits.startsWith(QLatin1Char('x')) ? digits.midRef(1).toULongLong(&ok, 16)
                                                                    : digits.toULongLong(&ok, 10);
        if (!ok || code <= kLastBasicPlaneCharacter || code > kLastCharacter)
            continue;
        const uint character = static_cast<uint>(code);
        resolved += text.midRef(copied, match.capturedStart() - copied);
        resolved += QString::fromUcs4(&character, 1);
        copied = match.capturedEnd();
    }
    if (copied == 0)
        return text;
    resolved += text.midRef(copied);
    return resolved;
}
} // namespace

bool RecordXml::FindRecord(QDomElement &parent, const QString &tag, QDomElement &record)
{
    const QDomNodeList found = parent.elementsByTagName(tag);
    if (found.isEmpty()) {
        qDebug().noquote() << QStringLiteral("no tag ") + tag;
        return false;
    }
    record = found.at(0).toElement();
    return true;
}

QString RecordXml::DeclarationLine()
{
    // The trailing blank belongs to the declaration as the files carry it.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"GB2312\" ?>\n");
}

QString RecordXml::DeclaredText(const QDomDocument &doc)
{
    // Without a declaration in it the document is written in UTF-8 terms,
    // every character as itself; a declared GB2312 would make the DOM
    // write the two halves of a character beyond the basic plane apart,
    // one raw and one as a reference, which no reader puts together again.
    return ReferenceOutsideGbk(DeclarationLine() + doc.toString(1));
}

QString RecordXml::ReferenceOutsideGbk(const QString &xml)
{
    if (AllAscii(xml))
        return xml;
    QTextCodec *gbk = QTextCodec::codecForName("GBK");
    QString out;
    out.reserve(xml.size() + 16);
    const int n = xml.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = xml.at(i);
        if (c.unicode() < 0x80) {
            out += c;
            continue;
        }
        uint code = c.unicode();
        if (c.isHighSurrogate() && i + 1 < n && xml.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, xml.at(i + 1));
            ++i;
        } else if (c.isSurrogate()) {
            // Half a character is none: a reference to it would make the
            // whole text unreadable.
            code = QChar::ReplacementCharacter;
        } else if (gbk && gbk->canEncode(c)) {
            out += c;
            continue;
        }
        out += Reference(code);
    }
    return out;
}

bool RecordXml::Parse(const QString &text, QDomDocument &doc)
{
    const QString resolved = ResolveSupplementaryReferences(text);
    QString reason;
    if (XmlNesting::Within(resolved, XmlNesting::kRecordDepth, &reason))
        return doc.setContent(resolved);
    return Refuse(reason, doc);
}

bool RecordXml::Parse(const QByteArray &bytes, QDomDocument &doc)
{
    QString reason;
    if (XmlNesting::Within(bytes, XmlNesting::kRecordDepth, &reason))
        return doc.setContent(bytes);
    return Refuse(reason, doc);
}

// A refused text reads as one that does not parse: the document is left
// empty, and the log tells why.
bool RecordXml::Refuse(const QString &reason, QDomDocument &doc)
{
    doc = QDomDocument();
    qDebug().noquote() << QStringLiteral("XML text refused:") << reason;
    return false;
}

bool RecordXml::ParseRoot(const QString &text, const QString &rootName, QDomDocument &doc, QDomElement &root)
{
    doc = QDomDocument();
    Parse(text, doc);
    return RootNamed(doc, rootName, root);
}

bool RecordXml::ParseWholeRoot(const QString &text, const QString &rootName, QDomDocument &doc, QDomElement &root)
{
    doc = QDomDocument();
    if (!Parse(text, doc)) {
        qDebug().noquote() << QStringLiteral("no whole ") + rootName;
        return false;
    }
    return RootNamed(doc, rootName, root);
}

bool RecordXml::RootNamed(const QDomDocument &doc, const QString &rootName, QDomElement &root)
{
    const QDomElement element = doc.documentElement();
    if (element.tagName() != rootName) {
        qDebug().noquote() << QStringLiteral("no tag ") + rootName;
        return false;
    }
    root = element;
    return true;
}

QString RecordXml::JsonText(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
}
