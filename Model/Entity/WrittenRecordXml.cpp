#include "WrittenRecordXml.h"

#include "RecordXml.h"

WrittenRecordXml::WrittenRecordXml(const QString &root, const QString &record,
                                   std::initializer_list<const char *> fields)
{
    const QString fieldIndent = record.isEmpty() ? QStringLiteral(" ") : QStringLiteral("  ");
    m_head = RecordXml::DeclarationLine() + QLatin1Char('<') + root + QStringLiteral(">\n");
    if (!record.isEmpty())
        m_head += QStringLiteral(" <") + record + QStringLiteral(">\n");
    for (const char *field : fields) {
        const QString name = QString::fromLatin1(field);
        m_opens << fieldIndent + QLatin1Char('<') + name + QLatin1Char('>');
        m_closes << QStringLiteral("</") + name + QStringLiteral(">\n");
    }
    if (!record.isEmpty())
        m_tail = QStringLiteral(" </") + record + QStringLiteral(">\n");
    m_tail += QStringLiteral("</") + root + QStringLiteral(">\n");
}

bool WrittenRecordXml::Read(const QString &text, QVector<QStringRef> &values) const
{
    if (!text.startsWith(m_head))
        return false;
    values.resize(m_opens.size());
    int at = m_head.size();
    for (int k = 0; k < m_opens.size(); ++k) {
        const QString &open = m_opens[k];
        if (text.midRef(at, open.size()) != open)
            return false;
        at += open.size();
        // A plain value holds no '<', so the first one closes it.
        const int end = text.indexOf(QLatin1Char('<'), at);
        if (end < 0 || text.midRef(end, m_closes[k].size()) != m_closes[k])
            return false;
        values[k] = text.midRef(at, end - at);
        if (!Plain(values[k]))
            return false;
        at = end + m_closes[k].size();
    }
    return text.midRef(at) == m_tail;
}

// Characters the DOM reads as themselves wherever they stand: a reference,
// a line end or a blank (which the DOM may drop or fold) is its to read.
bool WrittenRecordXml::Plain(const QStringRef &value)
{
    for (const QChar c : value) {
        const ushort u = c.unicode();
        if (u <= 0x20 || u >= 0x7f || u == '&')
            return false;
    }
    return true;
}

int WrittenRecordXml::ToInt(const QStringRef &text)
{
    // Nine digits or fewer always fit; anything else goes the long way.
    const int n = text.size();
    const bool negative = n > 0 && text.at(0) == QLatin1Char('-');
    const int digits = n - int(negative);
    if (digits < 1 || digits > 9)
        return text.toInt(nullptr, 10);
    int value = 0;
    for (int i = int(negative); i < n; ++i) {
        const unsigned d = text.at(i).unicode() - unsigned('0');
        if (d > 9)
            return text.toInt(nullptr, 10);
        value = value * 10 + int(d);
    }
    return negative ? -value : value;
}
