#ifndef COLORMAPPARAM_H
#define COLORMAPPARAM_H

#include <QColor>
#include <QDomDocument>
#include <QDomElement>
#include <QStringList>
#include <QVector>

// Turns an echo amplitude (0 … 255) into a display colour: four settings and
// the 256-entry table rebuilt from them, so that drawing costs one lookup.
class ColorMapParam
{
public:
    ColorMapParam();

    void SetDefault();
    // Rebuilds the table; raises the high cut above the low cut first.
    void CalcColorMap();
    QColor ColorFromIndex(int i) const;

    bool LoadFromXml(QDomElement &parent);
    void SaveToXml(QDomDocument &doc, QDomElement &parent) const;

    static const QString Tag;
    static const int TableSize = 256;

    int nImageNoiseReduction = 0;  // low cut
    int nImageGain = 0;            // high cut
    int nImageColorScale = 0;      // quantisation step of the ramp
    int nImagePalette = 0;         // 0 … 5
    QStringList strListPalette;    // palette names, index = palette
    QVector<QColor> vecColorMap;   // colour per amplitude

private:
    QColor RampColor(int i, qint64 low, qint64 span, qint64 step) const;
};

#endif
