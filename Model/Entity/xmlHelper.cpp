#include "xmlHelper.h"

#include <QDomNodeList>

bool xmlHelper::FirstText(QDomElement &parent, const QString &key, QString &text)
{
    const QDomNodeList found = parent.elementsByTagName(key);
    if (found.isEmpty())
        return false;
    text = found.at(0).toElement().text();
    return true;
}

void xmlHelper::GetTextElement(QDomElement &parent, QString key, QString &value)
{
    QString text;
    if (FirstText(parent, key, text))
        value = text;
}

void xmlHelper::GetTextElement(QDomElement &parent, QString key, bool &value)
{
    QString text;
    if (FirstText(parent, key, text) && !text.isEmpty())
        value = (text == QLatin1String("true"));
}

void xmlHelper::GetTextElement(QDomElement &parent, QString key, double &value)
{
    QString text;
    if (FirstText(parent, key, text) && !text.isEmpty())
        value = text.toDouble();
}

void xmlHelper::GetTextElement(QDomElement &parent, QString key, float &value)
{
    QString text;
    if (FirstText(parent, key, text) && !text.isEmpty())
        value = text.toFloat();
}

void xmlHelper::GetTextElement(QDomElement &parent, QString key, int &value)
{
    QString text;
    if (FirstText(parent, key, text) && !text.isEmpty())
        value = text.toInt(nullptr, 10);
}

QString xmlHelper::NumberText(double value)
{
    return QString::number(value, 'g', 6);
}

void xmlHelper::SetTextElement(QDomDocument &doc, QDomElement &parent, const QString &key, const QString &value)
{
    QDomElement element = doc.createElement(key);
    element.appendChild(doc.createTextNode(value));
    parent.appendChild(element);
}

void xmlHelper::SetTextElement(QDomDocument &doc, QDomElement &parent, const QString &key, bool value)
{
    SetTextElement(doc, parent, key, QString(value ? "true" : "false"));
}

void xmlHelper::SetTextElement(QDomDocument &doc, QDomElement &parent, const QString &key, double value)
{
    SetTextElement(doc, parent, key, NumberText(value));
}

void xmlHelper::SetTextElement(QDomDocument &doc, QDomElement &parent, const QString &key, float value)
{
    SetTextElement(doc, parent, key, NumberText(static_cast<double>(value)));
}

void xmlHelper::SetTextElement(QDomDocument &doc, QDomElement &parent, const QString &key, int value)
{
    SetTextElement(doc, parent, key, QString::number(value, 10));
}
