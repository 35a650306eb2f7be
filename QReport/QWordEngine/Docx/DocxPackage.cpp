/*
 * Holds an Office Open XML package as an ordered list of named zip entries and gives access to its
 * parts as bytes or as DOM trees. Parts are found by a linear scan of that list, and no parsed
 * tree is cached: each DOM edit goes back through setDom, which serializes the tree and stores it
 * as bytes again. Content types live in [Content_Types].xml and relationships in the _rels parts,
 * and both are read and rewritten whole on each call. Relationship targets are resolved against
 * the source part's folder into part names without a leading slash.
 */
#include "DocxPackage.h"

#include "XmlNesting.h"

#include <QFileInfo>

namespace {
const char *const kContentTypes = "[Content_Types].xml";
const char *const kRelationshipsNamespace = "http://schemas.openxmlformats.org/package/2006/relationships";
} // namespace

// The entries are read into a local list and only then assigned, so a failed read leaves the
// package's previous parts untouched; ZipArchive fills the error and, when given, the refusal.
bool DocxPackage::load(const QString &path, QString *error, ZipArchive::Refusal *refusal)
{
    ZipArchive::Entries entries;
    if (!ZipArchive::readFile(path, entries, error, refusal))
        return false;
    m_entries = entries;
    return true;
}

bool DocxPackage::loadBytes(const QByteArray &zip, QString *error)
{
    ZipArchive::Entries entries;
    if (!ZipArchive::readBytes(zip, entries, error))
        return false;
    m_entries = entries;
    return true;
}

bool DocxPackage::save(const QString &path, QString *error) const
{
    return ZipArchive::writeFile(path, m_entries, error);
}

QByteArray DocxPackage::toBytes(QString *error) const
{
    QByteArray zip;
    ZipArchive::writeBytes(m_entries, zip, error);
    return zip;
}

bool DocxPackage::hasPart(const QString &name) const
{
    for (const auto &entry : m_entries) {
        if (entry.first == name)
            return true;
    }
    return false;
}

// A missing part gives an empty array, which dom parses into a document whose root element is
// null.
QByteArray DocxPackage::part(const QString &name) const
{
    for (const auto &entry : m_entries) {
        if (entry.first == name)
            return entry.second;
    }
    return QByteArray();
}

// An existing part is overwritten where it stands, so the archive order is kept; a new name is
// appended at the end.
void DocxPackage::setPart(const QString &name, const QByteArray &data)
{
    for (auto &entry : m_entries) {
        if (entry.first == name) {
            entry.second = data;
            return;
        }
    }
    m_entries.append({name, data});
}

QDomDocument DocxPackage::dom(const QString &name) const
{
    QDomDocument document;
    XmlNesting::SetContent(document, part(name), false, XmlNesting::kDocumentDepth);
    return document;
}

void DocxPackage::setDom(const QString &name, const QDomDocument &dom)
{
    // An indent of -1 serializes without added whitespace. QDomDocument writes a declaration only
    // when the tree holds one, so it is added here when missing, e.g. for a tree made from a bare
    // root element.
    QByteArray xml = dom.toByteArray(-1);
    if (!xml.startsWith("<?xml"))
        xml.prepend("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");
    setPart(name, xml);
}

// A plain prefix match in archive order, so the folder should end with a slash: "word/media" would
// also match "word/media2/x.png".
QString DocxPackage::firstPartIn(const QString &folder) const
{
    for (const auto &entry : m_entries) {
        if (entry.first.startsWith(folder))
            return entry.first;
    }
    return QString();
}

// Takes the first package-level relationship whose type ends in /officeDocument; with an empty
// source the target comes back as written, minus any leading slash.
QString DocxPackage::mainPartName() const
{
    return relationshipTargetOfType(QString(), QStringLiteral("/officeDocument"));
}

QString DocxPackage::contentType(const QString &partName) const
{
    // An Override for the exact part wins over a Default for its extension: for
    // "word/document.xml" the Override with PartName "/word/document.xml" is looked for first.
    const QDomDocument types = dom(QLatin1String(kContentTypes));
    const QString absolute = QLatin1Char('/') + partName;
    for (QDomElement e = types.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() == QLatin1String("Override") && e.attribute(QStringLiteral("PartName")) == absolute)
            return e.attribute(QStringLiteral("ContentType"));
    }
    // Extensions are compared lowercased on both sides, so "PNG" matches "png"; a part with
    // neither entry gives an empty string.
    const QString extension = QFileInfo(partName).suffix().toLower();
    for (QDomElement e = types.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() == QLatin1String("Default")
            && e.attribute(QStringLiteral("Extension")).toLower() == extension)
            return e.attribute(QStringLiteral("ContentType"));
    }
    return QString();
}

void DocxPackage::setContentType(const QString &partName, const QString &type)
{
    QDomDocument types = dom(QLatin1String(kContentTypes));
    const QString absolute = QLatin1Char('/') + partName;
    QDomElement root = types.documentElement();
    // Edits the part's Override if there is one, else appends a new Override; Defaults are left
    // alone, and the Override takes precedence for this part.
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() == QLatin1String("Override") && e.attribute(QStringLiteral("PartName")) == absolute) {
            e.setAttribute(QStringLiteral("ContentType"), type);
            setDom(QLatin1String(kContentTypes), types);
            return;
        }
    }
    QDomElement added = types.createElement(QStringLiteral("Override"));
    added.setAttribute(QStringLiteral("PartName"), absolute);
    added.setAttribute(QStringLiteral("ContentType"), type);
    root.appendChild(added);
    setDom(QLatin1String(kContentTypes), types);
}

void DocxPackage::ensureDefaultContentType(const QString &extension, const QString &type)
{
    QDomDocument types = dom(QLatin1String(kContentTypes));
    QDomElement root = types.documentElement();
    // An existing Default for the extension, in any letter case, is kept with its own type, even
    // when that differs from the one given.
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() == QLatin1String("Default")
            && e.attribute(QStringLiteral("Extension")).compare(extension, Qt::CaseInsensitive) == 0)
            return;
    }
    QDomElement added = types.createElement(QStringLiteral("Default"));
    added.setAttribute(QStringLiteral("Extension"), extension);
    added.setAttribute(QStringLiteral("ContentType"), type);
    root.insertBefore(added, root.firstChildElement()); // Defaults stand before Overrides
    setDom(QLatin1String(kContentTypes), types);
}

// "word/document.xml" gives "word/_rels/document.xml.rels"; a root-level "a.xml" gives
// "_rels/a.xml.rels", since QFileInfo reports its path as "."; the empty source means the package
// itself.
QString DocxPackage::relationshipsPart(const QString &sourcePart)
{
    if (sourcePart.isEmpty())
        return QStringLiteral("_rels/.rels");
    const QFileInfo info(sourcePart);
    const QString folder = info.path() == QLatin1String(".") ? QString() : info.path() + QLatin1Char('/');
    return folder + QStringLiteral("_rels/") + info.fileName() + QStringLiteral(".rels");
}

// A target with a leading slash is absolute and only loses the slash. Otherwise the steps apply to
// the source's folder: from "word/document.xml", "media/image1.png" gives "word/media/image1.png"
// and "../customXml/item1.xml" gives "customXml/item1.xml"; a ".." above the root is dropped.
QString DocxPackage::resolve(const QString &sourcePart, const QString &target)
{
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    QStringList parts = sourcePart.isEmpty() ? QStringList() : sourcePart.split(QLatin1Char('/'));
    if (!parts.isEmpty())
        parts.removeLast(); // the source's own file name
    for (const QString &step : target.split(QLatin1Char('/'))) {
        if (step == QLatin1String("..")) {
            if (!parts.isEmpty())
                parts.removeLast();
        }
        else if (step != QLatin1String("."))
            parts.append(step);
    }
    return parts.join(QLatin1Char('/'));
}

QString DocxPackage::addRelationship(const QString &sourcePart, const QString &type, const QString &target)
{
    const QString relsName = relationshipsPart(sourcePart);
    QDomDocument rels = dom(relsName);
    // A part that has no relationships part yet gets an empty Relationships root in the package
    // namespace.
    if (rels.documentElement().isNull()) {
        rels.setContent(QStringLiteral("<Relationships xmlns=\"%1\"/>").arg(QLatin1String(kRelationshipsNamespace)));
    }
    QDomElement root = rels.documentElement();
    // Picks the lowest free rIdN by rescanning every relationship for each candidate: with rId1,
    // rId2 and rId4 taken, the new id is rId3.
    int number = 1;
    for (;;) {
        bool used = false;
        for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            used = used || e.attribute(QStringLiteral("Id")) == QStringLiteral("rId%1").arg(number);
        if (!used)
            break;
        ++number;
    }
    const QString id = QStringLiteral("rId%1").arg(number);
    QDomElement added = rels.createElement(QStringLiteral("Relationship"));
    added.setAttribute(QStringLiteral("Id"), id);
    added.setAttribute(QStringLiteral("Type"), type);
    added.setAttribute(QStringLiteral("Target"), target);
    root.appendChild(added);
    setDom(relsName, rels);
    return id;
}

QString DocxPackage::relationshipTarget(const QString &sourcePart, const QString &id) const
{
    const QDomDocument rels = dom(relationshipsPart(sourcePart));
    for (QDomElement e = rels.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.attribute(QStringLiteral("Id")) == id)
            return resolve(sourcePart, e.attribute(QStringLiteral("Target")));
    }
    return QString();
}

QString DocxPackage::relationshipTargetOfType(const QString &sourcePart, const QString &typeSuffix) const
{
    // Only the end of the Type URI is compared, so a short suffix such as "/image" works; the
    // first match in document order wins.
    const QDomDocument rels = dom(relationshipsPart(sourcePart));
    for (QDomElement e = rels.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.attribute(QStringLiteral("Type")).endsWith(typeSuffix))
            return resolve(sourcePart, e.attribute(QStringLiteral("Target")));
    }
    return QString();
}

// Tries numbers from 1 upward and returns the first name not in the package: with image1.png and
// image2.png present, ("word/media", "image", "png") gives "word/media/image3.png". Gaps are
// reused.
QString DocxPackage::unusedPartName(const QString &folder, const QString &stem, const QString &extension) const
{
    for (int number = 1;; ++number) {
        const QString name = QStringLiteral("%1/%2%3.%4").arg(folder, stem).arg(number).arg(extension);
        if (!hasPart(name))
            return name;
    }
}
