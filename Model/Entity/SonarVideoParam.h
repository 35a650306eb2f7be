#ifndef SONARVIDEOPARAM_H
#define SONARVIDEOPARAM_H

#include <QDomDocument>
#include <QDomElement>
#include <QString>

// The program's play and acquisition state, the open recording, the playback
// speed, the display switches of the sonar image and the angle alarm.
class SonarVideoParam
{
public:
    SonarVideoParam();

    void SetDefault();

    // Stopping forgets the open recording; sampling starts from frame 0.
    void SetCurVideoState(int state);
    QString GetStrCurVideoState() const;
    QString GetStrCurSampleState() const;

    bool PreFrame();
    bool NextFrame();
    bool SlowDown();
    bool FastForward();
    // ms between two frames at the current speed.
    int GetTimePerFrame() const;

    bool IsProbeCornerAlarm() const;
    bool IsProbeDipAlarm() const;

    bool LoadFromXml(QDomElement &parent);
    void SaveToXml(QDomDocument &doc, QDomElement &parent) const;

    static const QString Tag;

    int nCurVideoState = 0;       // 0 stopped, 1 playing, 2 paused, 3 sampling
    int nCurSampleState = 0;      // 0 preview stopped, 1 preview, 2 recording
    QString strVideoPath;         // folder the file dialogs offer first
    QString strSNRFilePath;
    QString strSNRFileName;
    int nCurFrameIndex = 0;
    int nFrameCount = 0;
    int nTimePerFrame = 0;        // ms at speed factor 1
    float fSpeedFactor = 0;       // smaller is faster
    bool bShowMeasureRing = false;
    bool bShowGridScal = false;
    bool bShowMeasureRuler = false;
    bool bShowProbeStateInfo = false;
    int nPipeDiameter = 0;        // mm
    int nScanRadius = 0;          // mm
    float fDistance = 0;          // m
    float fProbeCorner = 0;       // degrees, 0 … 360
    float fProbeDip = 0;          // degrees, 0 … 360
    int nAlarmAngle = 0;          // degrees; below 1 the alarm is off
    bool bShowWallContour = false;
    bool bCapWallContour = false;
    bool bEditWallContourEnabled = false;
    int nClearWallContourD = 0;   // mm of blind radius around the probe
    bool bAutoSetCenter = false;
    bool bCorrectImageFromCorner = false;
    bool bManualCorrectFromCorner = false;
    float fCorrectPerAngle = 0;   // degrees per manual rotation
    int nAdjustScanLen = 0;       // mm before the first sample

private:
    bool IsAngleAlarm(float angle) const;
};

#endif
