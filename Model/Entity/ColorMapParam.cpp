#include "ColorMapParam.h"

#include "RecordXml.h"
#include "xmlHelper.h"

#include <QObject>

#include <algorithm>
#include <limits>

const QString ColorMapParam::Tag = QStringLiteral("ColorMapParam");

namespace {
struct PaletteEnds
{
    QColor low;
    QColor high;
};

// Colours at and beyond the cuts; an unknown palette has none (invalid colours).
PaletteEnds EndsOf(int palette)
{
    switch (palette) {
    case 0: return {QColor(0, 0, 72), QColor(255, 0, 0)};
    case 1: return {QColor(0, 0, 0), QColor(255, 255, 255)};
    case 2: return {QColor(0, 0, 0), QColor(255, 0, 0)};
    case 3: return {QColor(0, 0, 0), QColor(0, 255, 0)};
    case 4: return {QColor(0, 0, 0), QColor(0, 0, 255)};
    case 5: return {QColor(255, 255, 255), QColor(0, 0, 0)};
    default: return {QColor(), QColor()};
    }
}

// The rainbow's blue: four times the level folded back into 0 … 255 three
// times, never darker than 72.
int RainbowBlue(int g)
{
    int b = 4 * g;
    if (b > 255) {
        if (b <= 510)
            b = 510 - b;
        else if (b <= 765)
            b = b - 510;
        else
            b = 1020 - b;
    }
    return b <= 72 ? 72 : b;
}

// The rainbow's green rises to the middle of the ramp and falls after it.
int RainbowGreen(int g)
{
    const int gc = 2 * g <= 255 ? 2 * g : 2 * (255 - g);
    return std::min(gc, 252);
}
} // namespace

ColorMapParam::ColorMapParam()
    : vecColorMap(TableSize)
{
    SetDefault();
}

void ColorMapParam::SetDefault()
{
    nImageNoiseReduction = 0;
    nImageGain = 255;
    nImageColorScale = 1;
    nImagePalette = 0;
    strListPalette = QObject::tr("彩虹,灰色,红色,绿色,蓝色,灰度负片").split(QLatin1Char(','));
    CalcColorMap();
}

QColor ColorMapParam::RampColor(int i, qint64 low, qint64 span, qint64 step) const
{
    const qint64 offset = i - low;
    const qint64 q = (offset / step) * step;
    const int g = static_cast<int>(255.0 / span * q);
    switch (nImagePalette) {
    case 0: {
        const qint64 half = span / 2;
        const int r = offset < half ? 0 : static_cast<int>((2 * (255.0 / span)) * (((offset - half) / step) * step));
        return QColor(r, RainbowGreen(g), RainbowBlue(g));
    }
    case 1: return QColor(g, g, g);
    case 2: return QColor(g, 0, 0);
    case 3: return QColor(0, g, 0);
    case 4: return QColor(0, 0, g);
    case 5: return QColor(255 - g, 255 - g, 255 - g);
    default: return vecColorMap.at(i);
    }
}

void ColorMapParam::CalcColorMap()
{
    const PaletteEnds ends = EndsOf(nImagePalette);
    // 64-bit arithmetic: cuts from a damaged file may lie anywhere in int's
    // range, and their difference must not overflow.
    const qint64 low = nImageNoiseReduction;
    if (low >= nImageGain && low < std::numeric_limits<int>::max())
        nImageGain = nImageNoiseReduction + 1;
    const qint64 high = nImageGain;
    // A hand-edited file may carry a step of 0 or less; one is the finest step.
    const int step = nImageColorScale > 0 ? nImageColorScale : 1;
    for (int i = 0; i < TableSize; ++i) {
        if (i <= low)
            vecColorMap[i] = ends.low;
        else if (i >= high)
            vecColorMap[i] = ends.high;
        else
            vecColorMap[i] = RampColor(i, low, high - low, step);
    }
}

QColor ColorMapParam::ColorFromIndex(int i) const
{
    return vecColorMap.at(std::clamp(i, 0, TableSize - 1));
}

namespace {
template <typename Record, typename Visit>
void VisitStoredFields(Record &record, Visit visit)
{
    visit("nImageNoiseReduction", record.nImageNoiseReduction);
    visit("nImageGain", record.nImageGain);
    visit("nImageColorScale", record.nImageColorScale);
    visit("nImagePalette", record.nImagePalette);
}
} // namespace

bool ColorMapParam::LoadFromXml(QDomElement &parent)
{
    QDomElement record;
    if (!RecordXml::FindRecord(parent, Tag, record))
        return false;
    VisitStoredFields(*this, [&](const char *key, int &value) { xmlHelper::GetTextElement(record, key, value); });
    CalcColorMap();
    return true;
}

void ColorMapParam::SaveToXml(QDomDocument &doc, QDomElement &parent) const
{
    QDomElement record = doc.createElement(Tag);
    VisitStoredFields(*this, [&](const char *key, int value) { xmlHelper::SetTextElement(doc, record, key, value); });
    parent.appendChild(record);
}
