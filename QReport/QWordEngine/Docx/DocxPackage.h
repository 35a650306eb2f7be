#ifndef DOCXPACKAGE_H
#define DOCXPACKAGE_H

#include "ZipArchive.h"

#include <QByteArray>
#include <QDomDocument>
#include <QString>

// An Office Open XML package: its parts by name, their content types and
// the relationships between them.
class DocxPackage
{
public:
    bool load(const QString &path, QString *error, ZipArchive::Refusal *refusal = nullptr);
    bool loadBytes(const QByteArray &zip, QString *error);
    bool save(const QString &path, QString *error) const;
    QByteArray toBytes(QString *error) const;

    bool hasPart(const QString &name) const;
    QByteArray part(const QString &name) const;
    void setPart(const QString &name, const QByteArray &data);
    // A part parsed without namespace processing: elements are named with
    // the prefixes the part uses ("w:p").
    QDomDocument dom(const QString &name) const;
    void setDom(const QString &name, const QDomDocument &dom);
    // The first part whose name starts with the folder given ("xl/worksheets/").
    QString firstPartIn(const QString &folder) const;

    // The part the package's officeDocument relationship points at.
    QString mainPartName() const;
    QString contentType(const QString &partName) const;
    void setContentType(const QString &partName, const QString &type);
    void ensureDefaultContentType(const QString &extension, const QString &type);

    // Relationships of a part: the id of a new one, the part an id names.
    QString addRelationship(const QString &sourcePart, const QString &type, const QString &target);
    QString relationshipTarget(const QString &sourcePart, const QString &id) const;
    QString relationshipTargetOfType(const QString &sourcePart, const QString &typeSuffix) const;
    // A new part name in the folder, "word/media/image3.png".
    QString unusedPartName(const QString &folder, const QString &stem, const QString &extension) const;

private:
    static QString relationshipsPart(const QString &sourcePart);
    static QString resolve(const QString &sourcePart, const QString &target);

    ZipArchive::Entries m_entries;
};

#endif
