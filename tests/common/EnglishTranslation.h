#ifndef ENGLISHTRANSLATION_H
#define ENGLISHTRANSLATION_H

// The station's own English translation, as start-up installs it, and the
// test every English text must pass: no Chinese character in it.
#include <QRegularExpression>
#include <QString>
#include <QTranslator>

// At file scope: a resource's initialiser cannot be named from within a
// namespace.
inline void InitEnglishResource()
{
    Q_INIT_RESOURCE(english);
}

namespace EnglishTranslation {

// Loads the translation compiled into the language library; false when it
// is not there.
inline bool Load(QTranslator &translator)
{
    InitEnglishResource();
    return translator.load(QStringLiteral(":/Language/English.qm"));
}

// CJK radicals, ideographs and punctuation, compatibility ideographs and
// forms, and the full-width forms a Chinese text uses for its commas and
// brackets.
inline bool HasChinese(const QString &text)
{
    static const QRegularExpression chinese(
        QStringLiteral("[\\x{2E80}-\\x{9FFF}\\x{F900}-\\x{FAFF}\\x{FE30}-\\x{FE4F}\\x{FF00}-\\x{FFEF}]"));
    return chinese.match(text).hasMatch();
}

} // namespace EnglishTranslation

#endif
