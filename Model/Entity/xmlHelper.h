#ifndef XMLHELPER_H
#define XMLHELPER_H

#include <QDomDocument>
#include <QDomElement>
#include <QString>

// Reads and writes one record field as a child element holding its value as
// text. Readers take the first descendant of that name at any depth; a
// missing element, or an empty text for a non-text field, keeps the value;
// a number text that is no finite number of its type ("nan", "inf",
// "12abc", "1e999", an int beyond int's range) reads as 0, or, while an
// UnparsedNumbers watch lives on the thread, keeps the value and is noted
// there.
class xmlHelper
{
public:
    static void GetTextElement(QDomElement &parent, QString key, QString &value);
    static void GetTextElement(QDomElement &parent, QString key, bool &value);
    static void GetTextElement(QDomElement &parent, QString key, double &value);
    static void GetTextElement(QDomElement &parent, QString key, float &value);
    static void GetTextElement(QDomElement &parent, QString key, int &value);

    static void SetTextElement(QDomDocument &doc, QDomElement &parent, const QString &key, const QString &value);
    static void SetTextElement(QDomDocument &doc, QDomElement &parent, const QString &key, bool value);
    static void SetTextElement(QDomDocument &doc, QDomElement &parent, const QString &key, double value);
    static void SetTextElement(QDomDocument &doc, QDomElement &parent, const QString &key, float value);
    static void SetTextElement(QDomDocument &doc, QDomElement &parent, const QString &key, int value);

    // Six significant digits, 'g' style: the precision of every stored number.
    static QString NumberText(double value);

    // A field's value from its element's text, as GetTextElement reads it
    // without a watch (an empty text keeps the value). False where the text
    // holds no finite number of the type; the value is then 0.
    static void FromText(const QString &text, bool &value);
    static bool FromText(const QString &text, double &value);
    static bool FromText(const QString &text, float &value);
    static bool FromText(const QString &text, int &value);
    // A field's value from its text as GetTextElement reads it, the watch
    // included: for readers that find the text without a document.
    static void ReadText(const QString &key, const QString &text, double &value);
    static void ReadText(const QString &key, const QString &text, float &value);
    static void ReadText(const QString &key, const QString &text, int &value);

private:
    xmlHelper() = delete;
    static bool FirstText(QDomElement &parent, const QString &key, QString &text);
    template <typename Number>
    static void GetNumber(QDomElement &parent, const QString &key, Number &value);
    template <typename Number>
    static void ReadNumber(const QString &key, const QString &text, Number &value);
};

#endif
