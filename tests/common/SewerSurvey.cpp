#include "SewerSurvey.h"

#include "SewerDraws.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {
const double kPi = 3.14159265358979323846;

using Draws = SewerDraws;

const int kFieldFamilySize = 300;
const int kFurtherFamilySize = 150;
// Degrees of the wall, about the bore's centre, a turn must show to be
// measured, and may show to be called hidden.
const int kLeastVisibleWall = 120;
const int kMostHiddenWall = 75;
// Shares of the diameter: water below this hides the crown, silt above this
// the invert, each within 30 degrees of the vertical through the centre.
const double kCrownHiddenBelow = 0.933;
const double kInvertHiddenAbove = 0.067;

// A clean survey's turn: any of the usual bores, up to 40 % silted, the
// head near the axis, rolled either way, under water now and then. The
// family's own fault goes on top.
SewerCase CleanTurn(Draws &draws)
{
    SewerCase c;
    const double diameters[] = {300, 450, 600, 800, 1000, 1200, 1500};
    c.shape.diameter = diameters[draws.Pick(7)];
    const double r = c.shape.diameter / 2.0;
    c.shape.sedimentMm = draws.Pick(5) == 0 ? 0.0 : draws.Uniform(0.05, 0.40) * c.shape.diameter;
    const double off = draws.Uniform(0.0, 0.25) * r;
    const double towards = draws.Uniform(0.0, 2.0 * kPi);
    c.shape.head = QPointF(off * std::cos(towards), off * std::sin(towards));
    c.shape.roll = float(draws.Uniform(-45.0, 45.0));
    if (draws.Pick(3) == 0)
        c.shape.waterMm = 0.7 * c.shape.diameter;
    c.faults.seed = draws.Next();
    c.faults.jitter = 1;
    c.faults.debris = true;
    return c;
}

SewerOpening AnOpening(Draws &draws)
{
    // The upper half and the sides, where laterals, shafts and joints are
    // not buried under the sediment.
    SewerOpening opening;
    opening.clock = std::fmod(draws.Uniform(8.5, 15.5), 12.0);
    opening.degrees = draws.Uniform(5.0, 30.0);
    opening.factor = draws.Uniform(1.1, 2.5);
    return opening;
}

void SiltPastHalf(SewerCase &c, Draws &draws)
{
    const double share = draws.Half() ? 0.6 : 0.7;
    c.shape.sedimentMm = share * c.shape.diameter;
    c.shape.waterMm = 0.0;
    // The head rides between the surface and the crown.
    const double r = c.shape.diameter / 2.0;
    const double surfaceAbove = c.shape.sedimentMm - r;  // above the centre
    const double y = -(surfaceAbove + draws.Uniform(0.35, 0.65) * (r - surfaceAbove));
    c.shape.head = QPointF(draws.Uniform(-0.1, 0.1) * r, y);
}

void HeadOffTheAxis(SewerCase &c, Draws &draws)
{
    const double r = c.shape.diameter / 2.0;
    const double off = draws.Uniform(0.6, 0.8) * r;
    const double towards = draws.Uniform(0.0, 2.0 * kPi);
    c.shape.head = QPointF(off * std::cos(towards), off * std::sin(towards));
}

using Fault = std::function<void(SewerCase &, Draws &)>;

struct FamilyRule
{
    QString name;
    int size;
    Fault fault;
};

const QVector<FamilyRule> &Rules()
{
    static const QVector<FamilyRule> rules = {
        {QStringLiteral("clean"), kFieldFamilySize, [](SewerCase &, Draws &) {}},
        {QStringLiteral("openings"), kFieldFamilySize,
         [](SewerCase &c, Draws &d) { c.faults.openings = {AnOpening(d)}; }},
        {QStringLiteral("ghosts"), kFieldFamilySize,
         [](SewerCase &c, Draws &d) { c.faults.ghostShare = d.Uniform(0.05, 0.20); }},
        {QStringLiteral("lost as noise"), kFieldFamilySize,
         [](SewerCase &c, Draws &d) {
             c.faults.lostShare = d.Uniform(0.05, 0.20);
             c.faults.lostAsNoise = true;
         }},
        {QStringLiteral("lost as 0"), kFieldFamilySize,
         [](SewerCase &c, Draws &d) { c.faults.lostShare = d.Uniform(0.05, 0.20); }},
        {QStringLiteral("silted past half"), kFieldFamilySize, SiltPastHalf},
        {QStringLiteral("oval"), kFieldFamilySize,
         [](SewerCase &c, Draws &d) {
             c.shape.ovality = d.Uniform(0.03, 0.08);
             // Under water over silt neither the crown nor the invert is
             // seen, and the height of a squashed bore is not known from
             // its sides: beyond the method.
             if (c.shape.sedimentMm > 0.0)
                 c.shape.waterMm = 0.0;
         }},
        {QStringLiteral("bore entered off"), kFieldFamilySize,
         [](SewerCase &c, Draws &d) {
             const double off = d.Uniform(0.02, 0.06);
             c.shape.enteredDiameter = std::round(c.shape.diameter * (d.Half() ? 1.0 + off : 1.0 - off));
             // Water over the crown and silt over the invert (each within
             // 30 degrees of the vertical) leave only the sides: a circle on
             // them off the entered bore is as likely an oval of that bore,
             // and the station may show no figure.
             if (c.shape.waterMm > 0.0 && c.shape.waterMm < kCrownHiddenBelow * c.shape.diameter
                 && c.shape.sedimentMm > kInvertHiddenAbove * c.shape.diameter)
                 c.expect = SewerCase::Expect::NoWrongFigure;
         }},
        {QStringLiteral("field mix"), kFieldFamilySize,
         [](SewerCase &c, Draws &d) {
             c.shape.ovality = d.Uniform(0.0, 0.03);
             c.shape.slopeDegrees = d.Uniform(-5.0, 5.0);
             if (d.Half())
                 c.shape.waterMm = 0.7 * c.shape.diameter;
             c.faults.lostShare = 0.05;
             c.faults.lostAsNoise = d.Half();
             c.faults.ghostShare = 0.03;
             if (d.Half())
                 c.faults.openings = {AnOpening(d)};
         }},
        {QStringLiteral("heavy jitter"), kFurtherFamilySize, [](SewerCase &c, Draws &) { c.faults.jitter = 5; }},
        {QStringLiteral("sloping surface"), kFurtherFamilySize,
         [](SewerCase &c, Draws &d) {
             c.shape.sedimentMm = d.Uniform(0.10, 0.40) * c.shape.diameter;
             c.shape.slopeDegrees = d.Uniform(-15.0, 15.0);
         }},
        {QStringLiteral("head off the axis"), kFurtherFamilySize, HeadOffTheAxis},
        {QStringLiteral("head under water"), kFurtherFamilySize,
         [](SewerCase &c, Draws &d) { c.shape.waterMm = d.Uniform(0.55, 0.9) * c.shape.diameter; }},
        {QStringLiteral("small and large pipes"), kFurtherFamilySize,
         [](SewerCase &c, Draws &d) {
             const double was = c.shape.diameter;
             c.shape.diameter = d.Half() ? 300.0 : std::round(d.Uniform(1500.0, 2000.0));
             c.shape.sedimentMm *= c.shape.diameter / was;
             c.shape.head *= c.shape.diameter / was;
         }},
        {QStringLiteral("wall hidden"), kFurtherFamilySize,
         [](SewerCase &c, Draws &d) {
             // Water high above the head, silt deep below it: what is left
             // of the wall is no wall to measure from.
             const double r = c.shape.diameter / 2.0;
             c.shape.waterMm = d.Uniform(0.55, 0.7) * c.shape.diameter;
             c.shape.sedimentMm = d.Uniform(0.4, 0.45) * c.shape.diameter;
             c.shape.head = QPointF(d.Uniform(-0.2, 0.2) * r, r - (c.shape.sedimentMm + c.shape.waterMm) / 2.0);
             c.expect = SewerCase::Expect::NoWrongFigure;
         }},
        {QStringLiteral("short range"), kFurtherFamilySize,
         [](SewerCase &c, Draws &) {
             // The largest of the station's ranges that does not reach the
             // wall from the axis.
             const double r = c.shape.diameter / 2.0;
             c.shape.scanRadius = 220;
             for (int range : {220, 440, 660, 880, 1100, 1500, 2200, 3064})
                 if (range / 2.0 < r)
                     c.shape.scanRadius = range;
             c.expect = SewerCase::Expect::NoFigure;
         }},
    };
    return rules;
}
} // namespace

SewerCase SewerSurvey::CleanTurn(SewerDraws &draws)
{
    return ::CleanTurn(draws);
}

// The survey the station was first held to: every bore from 300 to
// 1500 mm, silted 0 to 40 %, the head on the axis, a quarter radius below
// it or aside, dry or under water at 70 %, rolled 0, +30 or -45 degrees.
static QVector<SewerCase> GridFamily()
{
    QVector<SewerCase> cases;
    quint32 seed = 1;
    for (int diameter : {300, 600, 900, 1200, 1500}) {
        for (int percent : {0, 10, 20, 30, 40}) {
            for (int head = 0; head < 3; ++head) {
                for (bool water : {false, true}) {
                    for (float roll : {0.0f, 30.0f, -45.0f}) {
                        SewerCase c;
                        c.shape.diameter = diameter;
                        c.shape.sedimentMm = diameter * percent / 100.0;
                        const double r = diameter / 2.0;
                        c.shape.head = head == 1 ? QPointF(0.0, r / 4) : head == 2 ? QPointF(-r / 4, 0.0) : QPointF();
                        c.shape.waterMm = water ? 0.7 * diameter : 0.0;
                        c.shape.roll = roll;
                        c.faults.seed = seed++;
                        c.faults.jitter = 1;
                        c.faults.debris = true;
                        // A head buried in the silt, or one that has a
                        // surface within the wall search's start, is left out.
                        if (!SewerTurn(c.shape, c.faults).Measurable())
                            continue;
                        c.name = QStringLiteral("grid %1 mm, %2 %, head %3, %4, roll %5")
                                     .arg(diameter).arg(percent)
                                     .arg(head == 0 ? "on axis" : head == 1 ? "quarter below" : "quarter aside")
                                     .arg(water ? "water" : "dry").arg(double(roll));
                        cases << c;
                    }
                }
            }
        }
    }
    return cases;
}

QStringList SewerSurvey::Families()
{
    QStringList names{QStringLiteral("grid")};
    for (const FamilyRule &rule : Rules())
        names << rule.name;
    return names;
}

QVector<SewerCase> SewerSurvey::Family(const QString &family)
{
    if (family == QLatin1String("grid"))
        return GridFamily();
    QVector<SewerCase> cases;
    for (const FamilyRule &rule : Rules()) {
        if (rule.name != family)
            continue;
        Draws draws(quint32(qHash(family)));
        while (cases.size() < rule.size) {
            SewerCase c = CleanTurn(draws);
            rule.fault(c, draws);
            // Beyond the method, and drawn again: turns whose surfaces come
            // nearer the head than the wall search's start, turns that show
            // too little of the wall to tell it (water and silt hide the
            // rest), and turns meant to show none that show enough.
            const SewerTurn turn(c.shape, c.faults);
            if (!turn.Measurable())
                continue;
            const int visible = turn.VisibleWallDegrees();
            const bool hiddenFamily = family == QLatin1String("wall hidden");
            if (c.expect == SewerCase::Expect::NoFigure ? false
                : !hiddenFamily ? visible < kLeastVisibleWall
                : visible > kMostHiddenWall)
                continue;
            c.name = QStringLiteral("%1 %2").arg(family).arg(cases.size() + 1);
            cases << c;
        }
    }
    return cases;
}

SewerTolerance SewerSurvey::Tolerance(const QString &)
{
    return SewerTolerance();
}

SewerTolerance SewerSurvey::FieldTolerance()
{
    SewerTolerance t;
    t.depthSamples = 2.0;
    t.depthMm = 2.0;
    t.depthShare = 0.03;
    t.widthShare = 0.06;
    t.widthSamples = 3.0;
    return t;
}
