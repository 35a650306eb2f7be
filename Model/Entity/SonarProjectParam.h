#ifndef SONARPROJECTPARAM_H
#define SONARPROJECTPARAM_H

#include <QDomDocument>
#include <QDomElement>
#include <QMap>
#include <QString>
#include <QStringList>

#include "ProjectRowState.h"

// The inspection job: project, tester, organisation, device, site, date, time.
class SonarProjectParam
{
public:
    SonarProjectParam();

    void SetDefault();

    bool LoadFromXml(QDomElement &parent);
    void SaveToXml(QDomDocument &doc, QDomElement &parent) const;
    // Upload text; the test time is not sent.
    QString toJson(QString uuid) const;

    // The columns of a recording's project row, in the row's order after
    // its key, and the value each takes from the record.
    static const QStringList &RowColumns();
    QMap<QString, QString> ColumnTexts() const;
    // Sets the field of a row column; false for a name that is none.
    bool SetColumn(const QString &column, const QString &value);
    void ShownAsLoaded();
    bool Unread(const QString &column) const;

    static const QString Tag;

    QString strProjectName;
    QString strTester;
    QString strTestUnit;
    QString strTestDevice;
    QString strTestSite;
    QString strTestDate;  // "yyyy-MM-dd"
    QString strTestTime;  // "hh:mm:ss"

    // Not part of the record's texts: how it was read from a recording.
    ProjectRowState rowState;
};

#endif
