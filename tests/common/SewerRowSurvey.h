#ifndef SEWERROWSURVEY_H
#define SEWERROWSURVEY_H

#include "SewerRows.h"
#include "SewerTurn.h"

#include <QString>
#include <QStringList>
#include <QVector>

// A turn of the row table: its geometry, and the faults its rows carry.
struct SewerRowCase
{
    QString name;
    SewerTurnShape shape;
    SewerTurnFaults faults;
    SewerRowFaults rows;
};

// Families of turns for the sediment accuracy table, ray-cast as whole
// sample rows (SewerRows) and measured through the station's own wall
// search. Each family is the same turns at every run.
class SewerRowSurvey
{
public:
    static QStringList Families();
    static QVector<SewerRowCase> Family(const QString &family);
    // Whether a family's turns that show their floor beyond the wall
    // search's start must mostly show the right figure rather than none:
    // all but a bore wider than entered, which is no bore to measure from.
    static bool FloorSeenMostlyRight(const QString &family);
};

#endif
