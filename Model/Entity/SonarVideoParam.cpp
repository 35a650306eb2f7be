/*
 * Tracks the player's play and acquisition state, the open file, the frame position and speed, the
 * display switches and the angle alarm. SetCurVideoState resets the file and frame counters only
 * on the transitions that need it. The frame and speed steps stay within fixed bounds and return
 * false at an end, and GetTimePerFrame scales the base interval by the speed factor. The angle
 * alarm compares the probe's corner and dip with nAlarmAngle, folding angles past 180. Seven
 * fields go to and from XML, and one field list drives both directions.
 */
#include "SonarVideoParam.h"

#include "HomeFolder.h"
#include "RecordXml.h"
#include "xmlHelper.h"

#include <QObject>

const QString SonarVideoParam::Tag = QStringLiteral("SonarVideoParam");

SonarVideoParam::SonarVideoParam()
{
    SetDefault();
}

void SonarVideoParam::SetDefault()
{
    nCurVideoState = 0;
    nCurSampleState = 0;
    strVideoPath = HomeFolder::Root();
    strSNRFilePath.clear();
    strSNRFileName.clear();
    nCurFrameIndex = 0;
    nFrameCount = 0;
    // At speed factor 1.0 this is the interval GetTimePerFrame returns, 600 ms.
    nTimePerFrame = 600;
    fSpeedFactor = 1.0f;
    bShowMeasureRing = false;
    bShowGridScal = false;
    bShowMeasureRuler = false;
    bShowProbeStateInfo = true;
    nPipeDiameter = 400;
    nScanRadius = 220;
    fDistance = 0;
    fProbeCorner = 0;
    fProbeDip = 0;
    nAlarmAngle = 0;
    bShowWallContour = false;
    bCapWallContour = false;
    bEditWallContourEnabled = false;
    nClearWallContourD = 80;
    bAutoSetCenter = true;
    bCorrectImageFromCorner = true;
    bManualCorrectFromCorner = false;
    fCorrectPerAngle = 0.5f;
    nAdjustScanLen = 12;
}

void SonarVideoParam::SetCurVideoState(int state)
{
    // Setting the state already in force changes nothing, so re-entering sampling does not rewind
    // the frame counters or clear the sample state.
    if (state == nCurVideoState)
        return;
    nCurVideoState = state;
    if (state == 0) {
        strSNRFilePath.clear();
        strSNRFileName.clear();
    }
    // Sampling keeps the file name but, like stopping, starts the frame count and the sample state
    // from 0.
    if (state == 0 || state == 3) {
        nCurFrameIndex = 0;
        nFrameCount = 0;
        nCurSampleState = 0;
    }
}

QString SonarVideoParam::GetStrCurVideoState() const
{
    switch (nCurVideoState) {
    case 0: return QObject::tr("停止播放");
    case 1: return QObject::tr("正在播放");
    case 2: return QObject::tr("暂停播放");
    // While sampling, the status text is the sample state's own text.
    case 3: return GetStrCurSampleState();
    default: return QString();
    }
}

QString SonarVideoParam::GetStrCurSampleState() const
{
    switch (nCurSampleState) {
    case 0: return QObject::tr("停止预览");
    case 1: return QObject::tr("扫描预览");
    case 2: return QObject::tr("扫描录制");
    default: return QString();
    }
}

bool SonarVideoParam::PreFrame()
{
    if (nCurFrameIndex < 1)
        return false;
    --nCurFrameIndex;
    return true;
}

bool SonarVideoParam::NextFrame()
{
    // With no frames loaded the bound is -1, so NextFrame refuses; with 10 frames the index stops
    // at 9.
    if (nCurFrameIndex >= nFrameCount - 1)
        return false;
    ++nCurFrameIndex;
    return true;
}

// The factor moves in steps of 0.2 taken in double and rounded back to float;
// the limits are compared in double too. That float drift is what makes the
// range exactly 0.2 … 1.8 (four steps either way from 1.0).
bool SonarVideoParam::SlowDown()
{
    if (static_cast<double>(fSpeedFactor) >= 1.8)
        return false;
    fSpeedFactor = static_cast<float>(static_cast<double>(fSpeedFactor) + 0.2);
    return true;
}

bool SonarVideoParam::FastForward()
{
    if (static_cast<double>(fSpeedFactor) <= 0.4)
        return false;
    fSpeedFactor = static_cast<float>(static_cast<double>(fSpeedFactor) - 0.2);
    return true;
}

int SonarVideoParam::GetTimePerFrame() const
{
    // An int times a float is exact in double; truncation then gives whole ms.
    return static_cast<int>(static_cast<double>(nTimePerFrame) * static_cast<double>(fSpeedFactor));
}

bool SonarVideoParam::IsAngleAlarm(float angle) const
{
    // With nAlarmAngle 10, an angle of 15 or 340 alarms, while 5 or 355 does not, and neither does
    // exactly 10 or 350, since the test is strict.
    if (nAlarmAngle < 1)
        return false;
    // Angles past 180 lean the other way: their distance from level is 360 - a.
    if (angle <= 180)
        return angle > nAlarmAngle;
    return 360 - angle > nAlarmAngle;
}

bool SonarVideoParam::IsProbeCornerAlarm() const
{
    return IsAngleAlarm(fProbeCorner);
}

bool SonarVideoParam::IsProbeDipAlarm() const
{
    return IsAngleAlarm(fProbeDip);
}

namespace {
// The fields the configuration file keeps, in file order; the rest start from
// their defaults at every program start.
template <typename Record, typename Visit>
void VisitStoredFields(Record &record, Visit visit)
{
    // One list serves both directions, so the element names and order written are exactly those
    // read.
    visit("strVideoPath", record.strVideoPath);
    visit("bCorrectImageFromCorner", record.bCorrectImageFromCorner);
    visit("bManualCorrectFromCorner", record.bManualCorrectFromCorner);
    visit("fCorrectPerAngle", record.fCorrectPerAngle);
    visit("bShowProbeStateInfo", record.bShowProbeStateInfo);
    visit("nAlarmAngle", record.nAlarmAngle);
    visit("nAdjustScanLen", record.nAdjustScanLen);
}
} // namespace

bool SonarVideoParam::LoadFromXml(QDomElement &parent)
{
    QDomElement record;
    // Without the record nothing is read and every field keeps its value.
    if (!RecordXml::FindRecord(parent, Tag, record))
        return false;
    // The generic lambda is instantiated per field type, so each value is read as its member's own
    // type.
    VisitStoredFields(*this, [&](const char *key, auto &value) { xmlHelper::GetTextElement(record, key, value); });
    return true;
}

void SonarVideoParam::SaveToXml(QDomDocument &doc, QDomElement &parent) const
{
    QDomElement record = doc.createElement(Tag);
    VisitStoredFields(*this, [&](const char *key, const auto &value) {
        xmlHelper::SetTextElement(doc, record, key, value);
    });
    parent.appendChild(record);
}
