/*
 * Static helpers without state: texts into and out of fixed-size local 8-bit buffers, a tolerant
 * double comparison, and Roman numerals both ways, with RomanToDec calling ConvertDigit once per
 * symbol.
 */
#include "Share_Element.h"

#include <cmath>
#include <cstring>

namespace {
struct RomanSymbol {
    const char *symbol;
    int value;
};
// by falling value
const RomanSymbol kRomanTable[] = {
    {"M", 1000}, {"CM", 900}, {"D", 500}, {"CD", 400}, {"C", 100}, {"XC", 90}, {"L", 50},
    {"XL", 40},  {"X", 10},   {"IX", 9},  {"V", 5},    {"IV", 4},  {"I", 1},
};
} // namespace

int Share_Element::QString2Char(const QString &text, char *buf, int size)
{
    if (!buf || size <= 0)
        return 0;
    std::memset(buf, 0, static_cast<size_t>(size));
    if (text.isEmpty())
        return 0;
    const QByteArray bytes = text.toLocal8Bit();
    // At most size - 1 bytes are copied, so a terminator always remains: size 4 and "abcdef" give
    // "abc" and return 3.
    const int n = qMin(bytes.size(), size - 1);
    std::memcpy(buf, bytes.constData(), static_cast<size_t>(n));
    buf[size - 1] = 0;
    return n;
}

int Share_Element::Char2QString(const char *text, int size, QString &out)
{
    if (!text)
        return 0;
    out.clear();
    // A buffer without a terminating zero must not be read past its size.
    const void *end = size > 0 ? std::memchr(text, 0, static_cast<size_t>(size)) : nullptr;
    // With no zero within size, all size bytes are taken; a size of 0 or less gives an empty text.
    const int length = end ? static_cast<int>(static_cast<const char *>(end) - text) : qMax(size, 0);
    out = QString::fromLocal8Bit(text, length);
    return out.length();
}

bool Share_Element::Equals(const double &a, const double &b)
{
    // The tolerance is absolute: 0.000001 and 0.000009 count as equal.
    return std::fabs(a - b) < 1e-5;
}

QString Share_Element::DecToRoman(int n)
{
    QString text;
    for (const RomanSymbol &entry : kRomanTable) {
        // Greedy: 1994 takes M, CM, XC, IV, giving "MCMXCIV"; an n of 0 or less gives an empty
        // text.
        while (entry.value <= n) {
            text += QLatin1String(entry.symbol);
            n -= entry.value;
        }
    }
    return text;
}

int Share_Element::RomanToDec(QString text)
{
    // Pairs go first so their letters are not counted alone: "MCMXCIV" yields CM 900, XC 990, IV
    // 994, then M 1994.
    static const RomanSymbol order[] = {
        {"CM", 900}, {"CD", 400}, {"XC", 90}, {"XL", 40}, {"IX", 9}, {"IV", 4},
        {"M", 1000}, {"D", 500},  {"C", 100}, {"L", 50},  {"X", 10}, {"V", 5}, {"I", 1},
    };
    int total = 0;
    text = text.toUpper();
    for (const RomanSymbol &entry : order) {
        if (text.isEmpty())
            break;
        ConvertDigit(text, total, QLatin1String(entry.symbol), entry.value);
    }
    return total;
}

void Share_Element::ConvertDigit(QString &text, int &total, QString symbol, int value)
{
    text = text.toUpper();
    int at;
    // Every occurrence anywhere is counted and removed, so the order of the letters is never
    // checked.
    while (!text.isEmpty() && (at = text.indexOf(symbol, 0, Qt::CaseSensitive)) >= 0) {
        total += value;
        text.remove(at, symbol.length());
    }
}
