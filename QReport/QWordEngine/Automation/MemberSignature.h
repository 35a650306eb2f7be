#ifndef MEMBERSIGNATURE_H
#define MEMBERSIGNATURE_H

#include <QString>
#include <QVariant>
#include <QVector>

// One member string of the automation object model, as the engine sends it:
// "Cell(int, int)", "MoveDown(wdLine,2)", "PasteAndFormat (wdPasteDefault)",
// "Borders(-3)", "Visible". Blanks are ignored; a parameter is either a type
// (filled from the caller's values, in order) or a literal argument written
// into the string itself, whose word-processor constant names ("wdLine") are
// resolved to their numbers here, once per string.
class MemberSignature
{
public:
    struct Parameter
    {
        bool literal = false;
        QVariant value; // the literal's value; unused for a typed parameter
    };

    // Parsed once per distinct string and kept for the life of the process.
    static const MemberSignature &parse(const QString &text);

    const QString &text() const { return m_text; }
    const QString &name() const { return m_name; }
    // Lower-case name and number of parameters, e.g. "cell/2": what a server
    // object dispatches on (member names are not case-sensitive).
    const QString &key() const { return m_key; }
    int parameterCount() const { return m_parameters.size(); }

    // The member's arguments: literals in their places, the caller's values
    // filling the typed places in order. Values beyond the typed places are
    // appended (a member string without parentheses takes them all).
    QVariantList bind(const QVariantList &values) const;

    static QVariant constantValue(const QString &name, bool *known = nullptr);

private:
    explicit MemberSignature(const QString &text);
    static Parameter parseParameter(const QString &token);

    QString m_text;
    QString m_name;
    QString m_key;
    QVector<Parameter> m_parameters;
};

#endif
