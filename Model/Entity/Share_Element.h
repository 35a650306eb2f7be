#ifndef SHARE_ELEMENT_H
#define SHARE_ELEMENT_H

#include <QString>

// Conversions between texts and local 8-bit byte buffers, a tolerant double
// comparison and Roman numerals.
class Share_Element
{
public:
    Share_Element() = default;

    static int QString2Char(const QString &text, char *buf, int size);
    static int Char2QString(const char *text, int size, QString &out);
    static bool Equals(const double &a, const double &b);
    static QString DecToRoman(int n);
    static int RomanToDec(QString text);
    static void ConvertDigit(QString &text, int &total, QString symbol, int value);
};

#endif
