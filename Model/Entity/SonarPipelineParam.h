#ifndef SONARPIPELINEPARAM_H
#define SONARPIPELINEPARAM_H

#include "WellParam.h"

#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QStringList>

// The pipe section between a start well and an end well, with its pipe data.
class SonarPipelineParam
{
public:
    SonarPipelineParam();

    void SetDefault();

    // Loading keeps the wells' defect lists and the version held before: the
    // defects belong to the inspection under way, not to the stored text.
    bool LoadFromXml(QDomElement &parent);
    void SaveToXml(QDomDocument &doc, QDomElement &parent) const;
    QString toXMLString() const;
    bool fromXMLString(QString &text);
    // The wells' defect lists as a stored text holds them, in place of those
    // held: a recording's defects are its own, while loading a text keeps the
    // lists of the inspection under way. A list the text leaves empty or
    // out, or a text that cannot be read, gives an empty list.
    void ReadWellDefects(const QString &text);
    QString toJson(QString uuid) const;

    // Section name: start well number, "-", end well number.
    QString GetStrWellID() const;
    QString GetStrAreaShap() const;
    static QStringList AreaShapStringList();
    QString GetStrTestDirction() const;
    static QStringList TestDirctionStringList();
    void ClearWellDefect();

    static const QString Tag;
    static const QString RootName;

    QString strVersion;
    WellParam startWell;
    WellParam endWell;
    QString strPipeType;
    QString strPipeMaterial;
    int nAreaShape = 0;           // 0 circle, 1 rectangle
    int nPipeDiameter = 0;        // mm
    float fPipeLen = 0;           // m
    float fStartBuriedDepth = 0;  // mm
    float fEndBuriedDepth = 0;    // mm
    float fTestLen = 0;           // m inspected so far
    int nTestDirction = 0;        // 0 with the flow, 1 against it
    QString strOwnUnit;
    QString strBuildDate;         // "yyyy-MM-dd"
    QString strRemark;

private:
    // Hands the fields shared by the file and the upload text to sink(key,
    // value), in file order; the defect lists as one comma-joined text.
    template <typename Sink>
    void VisitSharedFields(Sink sink) const;
};

#endif
