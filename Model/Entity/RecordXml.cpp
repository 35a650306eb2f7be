#include "RecordXml.h"

#include <QDebug>
#include <QDomNodeList>
#include <QJsonDocument>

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

QDomDocument RecordXml::DeclaredDocument()
{
    QDomDocument doc;
    // The trailing blank belongs to the declaration as the files carry it.
    doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"),
                                                    QStringLiteral("version=\"1.0\" encoding=\"GB2312\" ")));
    return doc;
}

bool RecordXml::ParseRoot(const QString &text, const QString &rootName, QDomDocument &doc, QDomElement &root)
{
    doc = QDomDocument();
    doc.setContent(text);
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
