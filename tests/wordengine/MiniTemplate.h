#ifndef MINITEMPLATE_H
#define MINITEMPLATE_H

#include <QString>

// A small word-processing template written by the test: the body given as
// WordprocessingML (prefix "w:"), A4 pages, a "Heading1" style that is an
// outline level and a "TOC1" style. The main part is typed as a template,
// as the report's own templates are.
class MiniTemplate
{
public:
    static bool write(const QString &path, const QString &bodyXml);
    // Paragraph helpers for building bodies.
    static QString paragraph(const QString &text, const QString &style = QString());
    static QString bookmarked(const QString &before, const QString &name, const QString &inside,
                              const QString &after = QString(), int id = 1);
    static QString table(int rows, int columns, const QString &cellPrefix);
    static QString pageBreak();
};

#endif
