#ifndef UTF16CURSOR_H
#define UTF16CURSOR_H

#include <QChar>
#include <QString>

#include <charconv>
#include <cstring>

// Writes text into room already made in a QString (resize first, then
// shrink to where the cursor ended): large texts of numbers are written
// this way without growing or converting them piece by piece.
class Utf16Cursor
{
public:
    explicit Utf16Cursor(QChar *at) : m_p(at) {}

    QChar *Position() const { return m_p; }

    void Ascii(const char *text, int length)
    {
        for (int i = 0; i < length; ++i)
            m_p[i] = QLatin1Char(text[i]);
        m_p += length;
    }
    void Ascii(const char *text) { Ascii(text, static_cast<int>(std::strlen(text))); }
    void Spaces(int count)
    {
        for (int i = 0; i < count; ++i)
            m_p[i] = QLatin1Char(' ');
        m_p += count;
    }
    // Decimal, as the JSON document writes whole numbers.
    void Int(int value)
    {
        char digits[12];
        const char *end = std::to_chars(digits, digits + sizeof(digits), value).ptr;
        Ascii(digits, static_cast<int>(end - digits));
    }
    void Text(const QString &text)
    {
        std::memcpy(static_cast<void *>(m_p), text.constData(), sizeof(QChar) * size_t(text.size()));
        m_p += text.size();
    }

    // Room an int takes at most.
    static const int kIntRoom = 11;

private:
    QChar *m_p;
};

#endif
