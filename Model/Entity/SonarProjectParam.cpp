/*
 * Keeps the inspection job's record and moves it between an XML element, the upload JSON and a
 * recording's project row. The ProjectFields table drives load, save and the row methods: load and
 * save walk every entry, while the row methods skip strTestTime through InRow. ShownAsLoaded
 * snapshots ColumnTexts into rowState, and Unread later compares the current texts against that
 * snapshot.
 */
#include "SonarProjectParam.h"

#include "RecordXml.h"
#include "xmlHelper.h"

#include <QJsonObject>

const QString SonarProjectParam::Tag = QStringLiteral("ProjectParam");

SonarProjectParam::SonarProjectParam()
{
    SetDefault();
}

void SonarProjectParam::SetDefault()
{
    strProjectName = QStringLiteral("Project-1");
    strTester = QStringLiteral("Tester");
    strTestUnit = QStringLiteral("Brandlow");
    strTestDevice = QStringLiteral("ZEK-Velmora");
    strTestSite = QStringLiteral("Ostrel");
    strTestDate = QStringLiteral("2020-04-15");
    strTestTime = QStringLiteral("15:04:06");
}

namespace {
// Field keys in file order (the project name comes last) with their members.
struct ProjectField
{
    const char *key;
    QString SonarProjectParam::*member;
};

// Table order is file order, and RowColumns, ColumnTexts and SetColumn follow it too, so
// reordering entries changes both the saved file and the row's column order.
const ProjectField ProjectFields[] = {
    {"strTester", &SonarProjectParam::strTester},
    {"strTestUnit", &SonarProjectParam::strTestUnit},
    {"strTestDevice", &SonarProjectParam::strTestDevice},
    {"strTestSite", &SonarProjectParam::strTestSite},
    {"strTestDate", &SonarProjectParam::strTestDate},
    {"strTestTime", &SonarProjectParam::strTestTime},
    {"strProjectName", &SonarProjectParam::strProjectName},
};
} // namespace

bool SonarProjectParam::LoadFromXml(QDomElement &parent)
{
    QDomElement record;
    // Returns false before any field changes when parent has no Tag record.
    if (!RecordXml::FindRecord(parent, Tag, record))
        return false;
    for (const ProjectField &field : ProjectFields)
        xmlHelper::GetTextElement(record, field.key, this->*field.member);
    return true;
}

void SonarProjectParam::SaveToXml(QDomDocument &doc, QDomElement &parent) const
{
    QDomElement record = doc.createElement(Tag);
    for (const ProjectField &field : ProjectFields)
        xmlHelper::SetTextElement(doc, record, field.key, this->*field.member);
    parent.appendChild(record);
}

namespace {
// The test time is the one field the recording's row does not store; the
// row holds the others in file order.
bool InRow(const ProjectField &field)
{
    return qstrcmp(field.key, "strTestTime") != 0;
}
} // namespace

const QStringList &SonarProjectParam::RowColumns()
{
    // Built once on the first call and returned by reference; with strTestTime skipped, it holds
    // six names, from strTester to strProjectName.
    static const QStringList columns = [] {
        QStringList names;
        for (const ProjectField &field : ProjectFields) {
            if (InRow(field))
                names << QLatin1String(field.key);
        }
        return names;
    }();
    return columns;
}

QMap<QString, QString> SonarProjectParam::ColumnTexts() const
{
    QMap<QString, QString> texts;
    for (const ProjectField &field : ProjectFields) {
        if (InRow(field))
            texts.insert(QLatin1String(field.key), this->*field.member);
    }
    return texts;
}

bool SonarProjectParam::SetColumn(const QString &column, const QString &value)
{
    // Example: "strTestSite" sets strTestSite and returns true, while "strTestTime" returns false
    // even though it is a field, because InRow rejects it.
    for (const ProjectField &field : ProjectFields) {
        if (InRow(field) && column == QLatin1String(field.key)) {
            this->*field.member = value;
            return true;
        }
    }
    return false;
}

void SonarProjectParam::ShownAsLoaded()
{
    rowState.ShownAs(ColumnTexts());
}

bool SonarProjectParam::Unread(const QString &column) const
{
    return rowState.Unread(column, ColumnTexts());
}

QString SonarProjectParam::toJson(QString uuid) const
{
    // These keys are written by hand rather than taken from ProjectFields, so a new field must be
    // added in both places.
    QJsonObject object;
    object.insert("uuid", uuid);
    object.insert("tester", strTester);
    object.insert("testUnit", strTestUnit);
    object.insert("testDevice", strTestDevice);
    object.insert("testSite", strTestSite);
    object.insert("testDate", strTestDate);
    object.insert("projectName", strProjectName);
    return RecordXml::JsonText(object);
}
