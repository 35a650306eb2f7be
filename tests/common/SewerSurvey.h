#ifndef SEWERSURVEY_H
#define SEWERSURVEY_H

#include "SewerTurn.h"

#include <QString>
#include <QStringList>
#include <QVector>

// Families of sewer turns for the sediment accuracy table: each a few
// hundred turns drawn from a fixed sequence, so a family is the same turns
// at every run. A family names the fault it adds to a clean survey and the
// tolerance it is held to.
struct SewerCase
{
    QString name;
    SewerTurnShape shape;
    SewerTurnFaults faults;
    // What the station is to show: the figure, no figure (the turn shows
    // no wall to measure from), or either, but never a wrong figure (the
    // turn shows little of the wall).
    enum class Expect { Figure, NoFigure, NoWrongFigure };
    Expect expect = Expect::Figure;
};

struct SewerTolerance
{
    double depthSamples = 5.0;  // depth and centre: the larger of these samples
    double depthShare = 0.015;  // and this share of the diameter
    double depthMm = 0.0;       // plus these mm
    double widthShare = 0.05;   // width, from 10 % depth on: this share of the true width
    double widthSamples = 0.0;  // plus these samples
};

struct SewerDraws;

class SewerSurvey
{
public:
    // A clean survey's turn, drawn from the stream: a family's own fault
    // goes on top of it.
    static SewerCase CleanTurn(SewerDraws &draws);
    static QStringList Families();
    static QVector<SewerCase> Family(const QString &family);
    static SewerTolerance Tolerance(const QString &family);
    // The tolerance a field report was judged with: looser than the table's.
    static SewerTolerance FieldTolerance();
};

#endif
