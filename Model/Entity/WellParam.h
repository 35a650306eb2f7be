#ifndef WELLPARAM_H
#define WELLPARAM_H

#include <QString>
#include <QStringList>

// One manhole at either end of a pipe section. It has no element of its own:
// the pipeline record writes its fields with a "start_" or "end_" prefix.
class WellParam
{
public:
    WellParam();

    void SetDefault();

    QString strID;            // well number
    QString strType;          // an item of the well-kind option list
    QString strWellMaterial;
    QString strLidMaterial;
    QStringList strListDefect;
    float fElevation = 0;     // m above sea level
    double fLatitude = 0;     // degrees
    double fLongitude = 0;    // degrees
};

#endif
