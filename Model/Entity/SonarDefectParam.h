#ifndef SONARDEFECTPARAM_H
#define SONARDEFECTPARAM_H

#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QStringList>
#include <QVector>

// The operator's judgement of one frame and the defect vocabulary: sixteen
// codes (0-9 structural, 10-15 functional, -1 normal) with their names,
// descriptions and grade texts, and the codes offered for selection.
class SonarDefectParam
{
public:
    SonarDefectParam();

    void SetDefault();

    void SetDefectName(int code);
    void SetDefectNameFromIndex(int i);
    int indexFromName(int code) const;
    bool bNormal() const;

    QString strDefectName(int code) const;
    QString strDefectName() const;
    QStringList DefectNameList() const;
    static QString strDefectDecription(int code);
    QStringList DefectDecriptionList() const;
    static QStringList strDefectLevelFromName(int code);

    // The vocabulary above is data: recordings store it, uploads send it
    // and reports print it in the station's own words, whatever language
    // the interface speaks. Windows show it through these: a vocabulary
    // text in the interface's language (any other text as it is), and a
    // code's grades as the judgement offers them.
    static QString Shown(const QString &vocabularyText);
    static QStringList ShownDefectLevels(int code);
    // A remark as a window shows it: the operator's own words as stored,
    // a kind's description as the station filled it in, translated.
    static QString ShownRemark(const QString &remark);

    void SaveToXml(QDomDocument &doc, QDomElement &parent) const;
    bool LoadFromXml(QDomElement &parent);
    QString toXMLString() const;
    // False, the record at its defaults, for a text cut short or one with a
    // number element that holds no finite number of its type; those
    // elements are named in unparsed, when given.
    bool fromXMLString(QString &text, QStringList *unparsed = nullptr);
    QString toJson(QString uuid) const;

    static const int kDefectCodeCount = 16;
    static const int kNormal = -1;

    QString m_strOrgImgPath;
    QString m_strDefectImgPath;
    int DefectName;
    int DefectProperty;  // 0 structural, 1 functional
    int DefectLevel;     // 0 = grade 1
    float fDistance;     // m along the pipe
    float fLength;
    int nRingStart;
    int nRingEnd;
    QString strRemark;
    QString strOtherInfo;  // travels with copies, never stored
    QStringList strListDefectName;
    QVector<int> vecDefectNameIndex;
};

#endif
