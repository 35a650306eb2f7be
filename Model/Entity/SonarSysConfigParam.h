#ifndef SONARSYSCONFIGPARAM_H
#define SONARSYSCONFIGPARAM_H

#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QStringList>

// The operator's settings and the option lists (dictionaries) from which the
// detection-parameter panel offers well kinds, materials, pipe kinds and
// well defects.
class SonarSysConfigParam
{
public:
    SonarSysConfigParam();

    void SetDefault();

    bool LoadFromXml(QDomElement &parent);
    void SaveToXml(QDomDocument &doc, QDomElement &parent) const;

    // Option list by index: 0 well kinds, 1 well materials, 2 lid materials,
    // 3 pipe kinds, 4 pipe materials; any other index the well kinds.
    QStringList &GetCustomStringList(int i);

    // Item edits of option list i. Items stay unique, non-empty and free of
    // "," so that the comma-joined file text splits back into the same list.
    bool AddItemStrList(int i, QString text);
    bool EditStrListValue(int i, int j, QString text);
    bool DeleteItemStrList(int i, int j);
    bool MoveUpStrList(int i, int j);
    bool MoveDownStrList(int i, int j);

    static const QString Tag;

    bool bDEBUG = false;
    int nLanguage = 0;                    // 0 Chinese, 1 English
    QStringList strListWellType;
    QStringList strListWellMaterial;
    QStringList strListLidMateria;
    QStringList strListPipeType;
    QStringList strListPipeMaterial;
    QStringList strListOuterWellDefect;
    QStringList strListInnerWellDefect;
    QStringList strListOuterInletDefect;
    QStringList strListInnerInletDefect;
    int nStepDistanceToRecord = 0;        // mm; 0 or less records every frame
    int nAlarmAngle = 0;                  // degrees
    float fDistanceCorrectionFactor = 0;  // cable length correction
    bool bShowProInfo = false;
    bool bShowZoom = false;
    bool bShowState = false;
    bool bShowDateTime = false;
    bool bShowAlarmSound = false;
    bool bShowAlarmInfo = false;
    bool bEnabledClutch = false;
    int nWheelSize = 0;
    bool bAlarmDistance = false;
    float fAlarmDistance = 0;
    float fSetStartDistance = 0;          // m added to the measured distance
    QString strVideoPath;                 // folder of the recordings
    QString strCatchPicPath;              // folder of the snapshots
    int CatchPicType = 0;
    float fAlarmMinBaro = 0;
    float fAlarmMaxBaro = 0;
    int nAzimuthType = 0;

private:
    static bool IsNewItem(const QStringList &list, const QString &text);
};

#endif
