#include "XmlNesting.h"

#include <QXmlStreamEntityResolver>
#include <QXmlStreamReader>

namespace {

// The DOM parser reads an undeclared entity (an "&nbsp;" typed into a
// template by hand) as nothing; the measure reads on past it as well
// instead of stopping there.
class UndeclaredEntities : public QXmlStreamEntityResolver
{
public:
    QString resolveUndeclaredEntity(const QString &) override { return QStringLiteral(" "); }
};

struct Reading
{
    bool tooDeep = false;
    bool faulty = false;   // stopped on an error before the end
    int depth = 0;         // elements open where it stopped
    qint64 offset = 0;     // characters read where it stopped
    QString fault;         // the error and its line
};

Reading Read(QXmlStreamReader &reader, int maxDepth)
{
    UndeclaredEntities entities;
    reader.setNamespaceProcessing(false);
    reader.setEntityResolver(&entities);
    Reading reading;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (++reading.depth > maxDepth) {
                reading.tooDeep = true;
                break;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --reading.depth;
        }
    }
    reader.setEntityResolver(nullptr);
    // A text that ends too soon has nothing left for the DOM to read.
    if (!reading.tooDeep && reader.hasError() && reader.error() != QXmlStreamReader::PrematureEndOfDocumentError) {
        reading.faulty = true;
        reading.offset = reader.characterOffset();
        reading.fault = QStringLiteral("%1 at line %2").arg(reader.errorString()).arg(reader.lineNumber());
    }
    return reading;
}

// Characters XML forbids, which the DOM parser reads all the same (a
// vertical tab pasted into a remark is stored and read back as it is) but
// the stream reader stops at. The measure reads a copy where they are
// blanks, of the same length, so it reads on as far as the DOM does.
bool ForbiddenInXml(ushort c)
{
    return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0xFFFE || c == 0xFFFF;
}

QString Blanked(const QString &text)
{
    QString copy;
    for (int i = 0; i < text.size(); ++i) {
        if (!ForbiddenInXml(text.at(i).unicode()))
            continue;
        if (copy.isNull())
            copy = text;
        copy[i] = QLatin1Char(' ');
    }
    return copy.isNull() ? text : copy;
}

// Undecoded, only where each byte below 0x20 is a character of its own:
// not in UTF-16 or UTF-32, whose texts hold zero bytes.
QByteArray Blanked(const QByteArray &bytes)
{
    if (bytes.contains('\0'))
        return bytes;
    QByteArray copy;
    for (int i = 0; i < bytes.size(); ++i) {
        if (!ForbiddenInXml(uchar(bytes.at(i))))
            continue;
        if (copy.isNull())
            copy = bytes;
        copy[i] = ' ';
    }
    return copy.isNull() ? bytes : copy;
}

// The '<' from position from on that may open an element: all but those
// of end tags, comments, declarations and processing instructions.
template <class Text>
int StartTags(const Text &text, int from)
{
    int count = 0;
    const int size = text.size();
    for (int i = from; i < size; ++i) {
        if (text.at(i) != '<')
            continue;
        const auto next = i + 1 < size ? text.at(i + 1) : ' ';
        if (next != '/' && next != '!' && next != '?')
            ++count;
    }
    return count;
}

bool Refuse(QString *reason, const QString &why)
{
    if (reason)
        *reason = why;
    return false;
}

QString TooDeep(int maxDepth)
{
    return QStringLiteral("XML nests deeper than %1 elements").arg(maxDepth);
}

// The reader stopped on a fault the DOM parser may read past (it takes
// repeated attributes, for one); the text passes only when the levels
// still ahead could not go too deep either.
bool AfterFault(const Reading &reading, int openingsAhead, int maxDepth, QString *reason)
{
    if (reading.depth + openingsAhead <= maxDepth)
        return true;
    return Refuse(reason, QStringLiteral("%1, past which the XML could nest deeper than %2 elements")
                              .arg(reading.fault)
                              .arg(maxDepth));
}

// An entity's text may write its tags as character references ("&#60;a>"),
// which no count of '<' sees, and one reference to it opens every level it
// holds. Entities are declared only in a document type declaration, so a
// text with one is read whole, and refused when the reader cannot finish.
// Neither parser takes the keyword in any other case.
bool DeclaresDocumentType(const QString &text)
{
    return text.contains(QLatin1String("<!DOCTYPE"));
}

// Undecoded UTF-16 and UTF-32 hold zero bytes between the letters of the
// declaration, which are looked for without them.
bool DeclaresDocumentType(const QByteArray &bytes)
{
    const QByteArray letters = bytes.contains('\0') ? QByteArray(bytes).replace('\0', QByteArray()) : bytes;
    return letters.contains("<!DOCTYPE");
}

// Without a document type declaration every element opens with a start tag
// of its own: a text with no more start tags than maxDepth cannot nest
// deeper, and most records are that small, so they are not read twice.
// After a fault, aheadOfFault counts the start tags that may still open
// from where the reader stopped.
template <class Text, class AheadOfFault>
bool Measure(const Text &text, int maxDepth, QString *reason, const AheadOfFault &aheadOfFault)
{
    const bool documentType = DeclaresDocumentType(text);
    const int openings = StartTags(text, 0);
    if (!documentType && openings <= maxDepth)
        return true;
    QXmlStreamReader reader(Blanked(text));
    const Reading reading = Read(reader, maxDepth);
    if (reading.tooDeep)
        return Refuse(reason, TooDeep(maxDepth));
    if (!reading.faulty)
        return true;
    if (documentType)
        return Refuse(reason, QStringLiteral("%1, past which entities could nest deeper than %2 elements")
                                  .arg(reading.fault)
                                  .arg(maxDepth));
    return AfterFault(reading, aheadOfFault(reading.offset, openings), maxDepth, reason);
}

} // namespace

bool XmlNesting::Within(const QString &text, int maxDepth, QString *reason)
{
    return Measure(text, maxDepth, reason, [&text](qint64 offset, int openings) {
        // From the tag the reader stopped in, which the DOM may open.
        const int stop = int(qBound<qint64>(0, offset, text.size()));
        const int from = stop > 0 ? text.lastIndexOf(QLatin1Char('<'), stop - 1) : -1;
        return from < 0 ? openings : StartTags(text, from);
    });
}

// Undecoded, every '<' is still a byte 0x3C in each encoding Qt reads
// (alone, or beside zero bytes in UTF-16 and UTF-32), so counting bytes
// never counts too few. Where the reader stops is known in characters
// only; after a fault the whole text counts.
bool XmlNesting::Within(const QByteArray &bytes, int maxDepth, QString *reason)
{
    return Measure(bytes, maxDepth, reason, [](qint64, int openings) { return openings; });
}

bool XmlNesting::SetContent(QDomDocument &doc, const QByteArray &bytes, bool namespaceProcessing, int maxDepth,
                            QString *error)
{
    if (!Within(bytes, maxDepth, error)) {
        doc = QDomDocument();
        return false;
    }
    QString message;
    int line = 0;
    if (doc.setContent(bytes, namespaceProcessing, &message, &line))
        return true;
    return Refuse(error, QStringLiteral("%1 at line %2").arg(message).arg(line));
}
