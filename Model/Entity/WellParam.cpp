/*
 * Gives a new well its default number, translated kind and material names, no defects and a zero
 * position.
 */
#include "WellParam.h"

#include <QObject>

WellParam::WellParam()
{
    SetDefault();
}

void WellParam::SetDefault()
{
    strID = QStringLiteral("Well_1");
    strType = QObject::tr("检查井");
    strWellMaterial = QObject::tr("砖砌");
    strLidMaterial = QObject::tr("铸铁");
    strListDefect.clear();
    fElevation = 0;
    fLatitude = 0;
    fLongitude = 0;
}
