/*
 * Parses automation member strings once into name, lookup key and parameter list, and caches the
 * result for the life of the process. Each parameter is either a type, filled later from the
 * caller's values, or a literal whose value is fixed at parse time: an int, a double, a bool, a
 * word-processor constant looked up case-insensitively, or else the raw text. bind then merges
 * literals and caller values into the argument list that a request carries.
 */
#include "MemberSignature.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

#include <memory>

namespace {

// The word processor's named constants that reach the server inside member
// strings or as values ("wdAlignParagraphCenter" given to "Alignment").
const QHash<QString, int> &constants()
{
    // Keys are lower-case because constantValue lower-cases the name before the lookup.
    static const QHash<QString, int> table = {
        {"wdline", 5},
        {"wdparagraph", 4},
        {"wdstatisticpages", 2},
        {"wdpastedefault", 0},
        {"wdautofitfixed", 0},
        {"wdautofitcontent", 1},
        {"wdautofitwindow", 2},
        {"wdpagebreak", 7},
        {"wdsectionbreaknextpage", 2},
        {"wdalignparagraphleft", 0},
        {"wdalignparagraphcenter", 1},
        {"wdalignparagraphright", 2},
        {"wdalignparagraphjustify", 3},
        {"wdcolorautomatic", -16777216},
    };
    return table;
}

// Blanks have already been removed, so "const QString &" arrives as "constQString&". A leading
// "const" and every '&' are stripped, leaving "QString".
bool isTypeName(const QString &token)
{
    static const QStringList types = {"void", "int", "uint", "long", "short", "bool", "double", "float",
                                      "QString", "QVariant", "QStringList", "QVariantList", "QAxObject",
                                      "QAxObject*", "QObject*", "IDispatch*"};
    QString bare = token;
    bare.remove(QRegularExpression(QStringLiteral("^const")));
    bare.remove(QLatin1Char('&'));
    if (types.contains(bare))
        return true;
    // Enumeration types of the object model ("WdAutoFitBehavior") name a
    // parameter, where their values ("wdAutoFitWindow") are literals.
    return bare.startsWith(QLatin1String("Wd")) || bare.startsWith(QLatin1String("Mso"));
}

} // namespace

// The cache is keyed by the exact text, so "Cell(int,int)" and "Cell(int, int)" are two entries
// even though their keys match. Entries are never removed, which keeps every returned reference
// valid.
const MemberSignature &MemberSignature::parse(const QString &text)
{
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<MemberSignature>> cache;
    QMutexLocker lock(&mutex);
    auto found = cache.constFind(text);
    if (found != cache.constEnd())
        return **found;
    std::shared_ptr<MemberSignature> parsed(new MemberSignature(text));
    cache.insert(text, parsed);
    return *parsed;
}

MemberSignature::MemberSignature(const QString &text)
    : m_text(text)
{
    QString compact = text;
    // Blanks are removed before splitting, so "PasteAndFormat (wdPasteDefault)" parses like
    // "PasteAndFormat(wdPasteDefault)".
    compact.remove(QRegularExpression(QStringLiteral("\\s")));
    const int open = compact.indexOf(QLatin1Char('('));
    if (open < 0) {
        m_name = compact;
    } else {
        m_name = compact.left(open);
        const int close = compact.lastIndexOf(QLatin1Char(')'));
        // Without a closing parenthesis, everything after '(' is taken. Example:
        // "MoveDown(wdLine,2)" gives name "MoveDown", inner "wdLine,2", two literal parameters and
        // key "movedown/2".
        const QString inner = compact.mid(open + 1, (close > open ? close : compact.size()) - open - 1);
        // "()" and "(void)" both mean no parameters, the same as a string without parentheses.
        if (!inner.isEmpty() && inner != QLatin1String("void")) {
            for (const QString &token : inner.split(QLatin1Char(',')))
                m_parameters.append(parseParameter(token));
        }
    }
    m_key = m_name.toLower() + QLatin1Char('/') + QString::number(m_parameters.size());
}

MemberSignature::Parameter MemberSignature::parseParameter(const QString &token)
{
    Parameter parameter;
    // The order matters: type names first, then int, double, bool, a named constant, and finally
    // the raw text. Example: "-3" becomes the int -3 before the double test is reached, and an
    // unknown word stays a string literal.
    if (isTypeName(token))
        return parameter;
    parameter.literal = true;
    bool isNumber = false;
    const int number = token.toInt(&isNumber);
    if (isNumber) {
        parameter.value = number;
        return parameter;
    }
    const double real = token.toDouble(&isNumber);
    if (isNumber) {
        parameter.value = real;
        return parameter;
    }
    if (token == QLatin1String("true") || token == QLatin1String("false")) {
        parameter.value = token == QLatin1String("true");
        return parameter;
    }
    bool known = false;
    const QVariant constant = constantValue(token, &known);
    parameter.value = known ? constant : QVariant(token);
    return parameter;
}

QVariant MemberSignature::constantValue(const QString &name, bool *known)
{
    const auto found = constants().constFind(name.toLower());
    if (known)
        *known = found != constants().constEnd();
    return found != constants().constEnd() ? QVariant(*found) : QVariant();
}

// Example: "Cell(int,int)" with [2] gives [2, invalid]. "MoveDown(wdLine,int)" with [2] gives
// [wdLine's number, 2]. "Visible" with [true] gives [true] through the trailing loop.
QVariantList MemberSignature::bind(const QVariantList &values) const
{
    QVariantList arguments;
    int next = 0;
    for (const Parameter &parameter : m_parameters) {
        if (parameter.literal)
            arguments.append(parameter.value);
        else if (next < values.size())
            arguments.append(values.at(next++));
        else
            arguments.append(QVariant());
    }
    while (next < values.size())
        arguments.append(values.at(next++));
    return arguments;
}
