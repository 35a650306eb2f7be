#ifndef SONARPROJECTPARAM_H
#define SONARPROJECTPARAM_H

#include <QDomDocument>
#include <QDomElement>
#include <QString>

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

    static const QString Tag;

    QString strProjectName;
    QString strTester;
    QString strTestUnit;
    QString strTestDevice;
    QString strTestSite;
    QString strTestDate;  // "yyyy-MM-dd"
    QString strTestTime;  // "hh:mm:ss"
};

#endif
