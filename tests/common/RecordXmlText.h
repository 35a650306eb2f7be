#ifndef RECORDXMLTEXT_H
#define RECORDXMLTEXT_H

// Small readers of record XML texts shared by the record tests, and the
// texts a reader of records as written must read as the XML parser does.
#include <QDomDocument>
#include <QDomElement>
#include <QRegularExpression>
#include <QStringList>
#include <QtTest>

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

// The written text with the value of field (its first element of that
// name) replaced.
inline QString WithValue(const QString &written, const QString &field, const QString &value)
{
    const QString open = QLatin1Char('<') + field + QLatin1Char('>');
    const int from = written.indexOf(open) + open.size();
    const int to = written.indexOf(QStringLiteral("</") + field + QLatin1Char('>'), from);
    return QString(written).replace(from, to - from, value);
}

inline QString ValueOf(const QString &written, const QString &field)
{
    const QString open = QLatin1Char('<') + field + QLatin1Char('>');
    const int from = written.indexOf(open) + open.size();
    return written.mid(from, written.indexOf(QLatin1Char('<'), from) - from);
}

// The same digits in Arabic-Indic script, which no number reader here takes
// for digits.
inline QString OtherScriptDigits(QString value)
{
    for (QChar &c : value) {
        if (c.isDigit())
            c = QChar(0x0660 + c.digitValue());
    }
    return value;
}

// Rows of a "text" column, each the written text with the value of field
// changed in one way a reader of numbers may stumble on. Rows are named
// "<field>: <change>"; the value must be two characters or longer.
inline void AddValueRows(const QString &written, const QString &field)
{
    const QString value = ValueOf(written, field);
    const QByteArray name = field.toUtf8();
    const auto row = [&](const char *change, const QString &changed) {
        QTest::addRow("%s: %s", name.constData(), change) << WithValue(written, field, changed);
    };
    row("empty", QString());
    row("blank", QStringLiteral(" "));
    row("blank around", QLatin1Char(' ') + value + QLatin1Char(' '));
    row("junk", value.left(2) + QLatin1Char('x'));
    row("not a number", QStringLiteral("nan"));
    row("infinite", QStringLiteral("-inf"));
    row("digits of another script", OtherScriptDigits(value));
    row("reference", QStringLiteral("&#%1;").arg(value.at(0).unicode()) + value.mid(1));
    row("comment", value.left(2) + QStringLiteral("<!-- -->") + value.mid(2));
    row("control character", value.left(2) + QChar(1) + value.mid(2));
}

// Rows of a "text" column: the written text itself, and that text with its
// layout changed in one way each. The fields stand in holder (the root itself
// for a flat record); field is one of them, but not the last.
inline void AddLayoutRows(const QString &written, const QString &root, const QString &holder, const QString &field)
{
    const QRegularExpression fieldLine(QStringLiteral("^([ \\t]*)<%1>[^\\n]*\\n").arg(field),
                                       QRegularExpression::MultilineOption);
    const QString indent = fieldLine.match(written).captured(1);
    const QString missing = QString(written).remove(fieldLine);
    const QRegularExpression holderClose(QStringLiteral("^[ \\t]*</%1>").arg(holder),
                                         QRegularExpression::MultilineOption);
    const QString moved = indent + QStringLiteral("<%1>7</%1>\n").arg(field);
    const QString rootElement = QStringLiteral("<%1>").arg(root);
    const QString rootEnd = QStringLiteral("</%1>").arg(root);
    QTest::newRow("as written") << written;
    QTest::newRow("field missing") << missing;
    QTest::newRow("fields swapped") << QString(missing).insert(holderClose.match(missing).capturedStart(), moved);
    QTest::newRow("line ends CRLF") << QString(written).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    QTest::newRow("cut short") << written.left(written.size() - 5);
    QTest::newRow("other root")
        << QString(written).replace(rootElement, QStringLiteral("<Other>")).replace(rootEnd, QStringLiteral("</Other>"));
}

} // namespace RecordXmlText

#endif
