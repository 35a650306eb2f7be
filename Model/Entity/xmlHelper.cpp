/*
 * Reads record fields from the first element of a given name below a parent, turning its text into
 * text, a bool or a finite number, and writes fields back as child elements holding text. Number
 * reads pass from GetNumber or ReadText through ReadNumber to FromText, ParsedFinite and
 * FiniteOrZero. A failed number becomes 0 unless an UnparsedNumbers watch is current, in which
 * case the earlier value returns and the key is noted. Doubles and floats are written at six
 * significant digits, so a round trip can lose precision.
 */
#include "xmlHelper.h"

#include "UnparsedNumbers.h"

#include <QDomNodeList>

#include <cmath>

namespace {
// "nan" and "inf" parse as numbers, but no stored quantity is one: they
// read as 0, as text that gives no number does, so no distance, angle or
// length ever shows "nan" in a report, a plan or a video.
template <typename Number>
bool FiniteOrZero(bool parsed, Number &value)
{
    if (parsed && std::isfinite(value))
        return true;
    value = Number(0);
    return false;
}

// An empty text keeps the value and counts as read.
template <typename Number, typename Parse>
bool ParsedFinite(const QString &text, Number &value, Parse parse)
{
    if (text.isEmpty())
        return true;
    bool parsed = false;
    // The value is overwritten before it is checked, so a failed parse leaves 0 here; ReadNumber
    // saved the old value in case a watch needs it back.
    value = parse(text, &parsed);
    return FiniteOrZero(parsed, value);
}
} // namespace

bool xmlHelper::FirstText(QDomElement &parent, const QString &key, QString &text)
{
    // The search covers every descendant in document order, so a deeper element of the same name
    // that comes first wins over a direct child.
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
    if (FirstText(parent, key, text))
        FromText(text, value);
}

void xmlHelper::GetTextElement(QDomElement &parent, QString key, double &value)
{
    GetNumber(parent, key, value);
}

void xmlHelper::GetTextElement(QDomElement &parent, QString key, float &value)
{
    GetNumber(parent, key, value);
}

void xmlHelper::GetTextElement(QDomElement &parent, QString key, int &value)
{
    GetNumber(parent, key, value);
}

void xmlHelper::FromText(const QString &text, bool &value)
{
    // Only exact lower-case "true" gives true, so "TRUE" or "1" reads as false.
    if (!text.isEmpty())
        value = (text == QLatin1String("true"));
}

bool xmlHelper::FromText(const QString &text, double &value)
{
    return ParsedFinite(text, value, [](const QString &t, bool *ok) { return t.toDouble(ok); });
}

bool xmlHelper::FromText(const QString &text, float &value)
{
    return ParsedFinite(text, value, [](const QString &t, bool *ok) { return t.toFloat(ok); });
}

bool xmlHelper::FromText(const QString &text, int &value)
{
    return ParsedFinite(text, value, [](const QString &t, bool *ok) { return t.toInt(ok, 10); });
}

template <typename Number>
void xmlHelper::GetNumber(QDomElement &parent, const QString &key, Number &value)
{
    QString text;
    if (FirstText(parent, key, text))
        ReadNumber(key, text, value);
}

template <typename Number>
void xmlHelper::ReadNumber(const QString &key, const QString &text, Number &value)
{
    // Saved before FromText runs, because a failed FromText has already zeroed the value.
    const Number before = value;
    if (FromText(text, value))
        return;
    if (UnparsedNumbers *watch = UnparsedNumbers::Current()) {
        value = before;
        watch->Note(key);
    }
}

void xmlHelper::ReadText(const QString &key, const QString &text, double &value)
{
    ReadNumber(key, text, value);
}

void xmlHelper::ReadText(const QString &key, const QString &text, float &value)
{
    ReadNumber(key, text, value);
}

void xmlHelper::ReadText(const QString &key, const QString &text, int &value)
{
    ReadNumber(key, text, value);
}

QString xmlHelper::NumberText(double value)
{
    // 'g' with six digits writes 1234567.0 as "1.23457e+06" and 0.1234567 as "0.123457".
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
    // The float is widened to double first, so it takes the same six-digit format as a double.
    SetTextElement(doc, parent, key, NumberText(static_cast<double>(value)));
}

void xmlHelper::SetTextElement(QDomDocument &doc, QDomElement &parent, const QString &key, int value)
{
    SetTextElement(doc, parent, key, QString::number(value, 10));
}
