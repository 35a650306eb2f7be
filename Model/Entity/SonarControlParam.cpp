/*
 * Holds the sonar head's settings with their defaults and keeps the selected range level and its
 * millimetre range in step; only the level, pulse width and gain go to and from the XML record.
 */
#include "SonarControlParam.h"

#include "RecordXml.h"
#include "xmlHelper.h"

const QString SonarControlParam::Tag = QStringLiteral("SonarControlParam");

SonarControlParam::SonarControlParam()
{
    SetDefault();
}

void SonarControlParam::SetDefault()
{
    // There are twelve levels; level 0 gives 220 mm.
    vecScanRadius = {220, 440, 660, 880, 1100, 1500, 2200, 3064, 4600, 6100, 9000, 12000};
    SetScanRadiusLevel(0);
    nPulseWidth = 4;
    nSignalGain = 210;
    nSonicVelocity = 1500;
}

void SonarControlParam::SetScanRadiusLevel(int level)
{
    // An empty table leaves both the level and the range as they were.
    if (vecScanRadius.isEmpty())
        return;
    if (level < 0)
        level = 0;
    if (level >= vecScanRadius.size())
        level = vecScanRadius.size() - 1;
    nScanRadiusIndex = level;
    nScanRadius = vecScanRadius.at(level);
}

// Returns false, with every field untouched, when parent holds no element named Tag.
bool SonarControlParam::LoadFromXml(QDomElement &parent)
{
    QDomElement record;
    if (!RecordXml::FindRecord(parent, Tag, record))
        return false;
    xmlHelper::GetTextElement(record, "nScanRadiusIndex", nScanRadiusIndex);
    // Also when the key is missing, so the range always matches the level.
    SetScanRadiusLevel(nScanRadiusIndex);
    xmlHelper::GetTextElement(record, "nPulseWidth", nPulseWidth);
    xmlHelper::GetTextElement(record, "nSignalGain", nSignalGain);
    return true;
}

// The range is not written, because loading rebuilds it from the level.
void SonarControlParam::SaveToXml(QDomDocument &doc, QDomElement &parent) const
{
    QDomElement record = doc.createElement(Tag);
    xmlHelper::SetTextElement(doc, record, "nScanRadiusIndex", nScanRadiusIndex);
    xmlHelper::SetTextElement(doc, record, "nPulseWidth", nPulseWidth);
    xmlHelper::SetTextElement(doc, record, "nSignalGain", nSignalGain);
    parent.appendChild(record);
}
