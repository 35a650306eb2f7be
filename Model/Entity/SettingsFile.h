#ifndef SETTINGSFILE_H
#define SETTINGSFILE_H

#include <QDomDocument>
#include <QDomElement>
#include <QString>

#include <functional>

// The two settings files beside the program (and the parameter templates):
// one root element holding record elements, stored as GBK text under a
// GB2312 declaration. The records fill and read the root themselves.
class SettingsFile
{
public:
    using RecordWriter = std::function<void(QDomDocument &doc, QDomElement &root)>;

    enum ReadResult {
        ReadOk,
        NotOpened,   // missing or unreadable
        NotXml,      // the text does not parse
        WrongRoot    // parses, but the root element is another file's
    };

    // Replaces the file in one step, so a failed write (full disk, no
    // permission) leaves the previous settings intact and returns false.
    static bool Write(const QString &path, const QString &rootName, const RecordWriter &addRecords,
                      QString *error = nullptr);

    // The file's text as written: declaration line, then the root element
    // with its records, three blanks per level; characters GBK lacks are
    // character references.
    static QString Text(const QString &rootName, const RecordWriter &addRecords);

    // On ReadOk, root is the file's root element named rootName.
    static ReadResult Read(const QString &path, const QString &rootName, QDomDocument &doc, QDomElement &root);

private:
    SettingsFile() = delete;
};

#endif
