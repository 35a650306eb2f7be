#ifndef SONARCONTROLPARAM_H
#define SONARCONTROLPARAM_H

#include <QDomDocument>
#include <QDomElement>
#include <QVector>

// What is sent to the sonar head (range, pulse width, gain, sound speed) and
// the distance along the pipe derived from the winch's cable counter.
class SonarControlParam
{
public:
    SonarControlParam();

    // Leaves the three distances alone: they follow the winch, not settings.
    void SetDefault();
    // Clamps the level into the table and takes its range.
    void SetScanRadiusLevel(int level);

    bool LoadFromXml(QDomElement &parent);
    void SaveToXml(QDomDocument &doc, QDomElement &parent) const;

    static const QString Tag;

    float fDistance = 0;          // m along the pipe
    int nScanRadius = 0;          // mm, the range of the selected level
    int nScanRadiusIndex = 0;     // 0 … 11
    QVector<int> vecScanRadius;   // mm per level
    int nPulseWidth = 0;          // µs
    int nSignalGain = 0;
    int nSonicVelocity = 0;       // m/s
    float fZeroDistance = 0;      // m of cable at the zero point
    float fCableDistance = 0;     // m of cable paid out
};

#endif
