#include "SewerRowSurvey.h"

#include "SewerDraws.h"
#include "SewerSurvey.h"
#include "SonarControlParam.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {
const int kFamilySize = 150;
const double kHeadClearanceMm = 20.0;  // from the wall, the silt and the water surface

// The head hangs in the water, inside the bore, above the silt.
bool HeadInWater(const SewerTurnShape &shape)
{
    const double r = shape.diameter / 2.0;
    const double rx = r * (1.0 + shape.ovality / 2.0) - kHeadClearanceMm;
    const double ry = r * (1.0 - shape.ovality / 2.0) - kHeadClearanceMm;
    const QPointF h = shape.head;  // from the centre, right and down
    if (rx <= 0.0 || ry <= 0.0 || std::pow(h.x() / rx, 2) + std::pow(h.y() / ry, 2) >= 1.0)
        return false;
    const double bottom = r * (1.0 - shape.ovality / 2.0);
    if (shape.sedimentMm > 0.0 && h.y() > bottom - shape.sedimentMm - kHeadClearanceMm)
        return false;
    return shape.waterMm <= 0.0 || h.y() > bottom - shape.waterMm + kHeadClearanceMm;
}

// The range an operator sets for a bore of this diameter: the smallest of
// the station's that reaches the far wall from the axis with room to
// spare, or at times the next one up.
int RangeFor(double diameter, SewerDraws &draws)
{
    const SonarControlParam control;
    const QVector<int> &ranges = control.vecScanRadius;
    int level = 0;
    while (level + 1 < ranges.size() && ranges[level] / 2.0 < 0.55 * diameter)
        ++level;
    if (draws.Pick(3) == 0 && level + 1 < ranges.size())
        ++level;
    return ranges[level];
}

// The smallest range holding the far wall from the head, or at times the
// next one up.
int RangeHoldingTurn(const SewerRowCase &c, SewerDraws &draws)
{
    const int holding = SewerTurn(c.shape, c.faults).ScanRadius();
    const SonarControlParam control;
    const int level = control.vecScanRadius.indexOf(holding);
    if (draws.Pick(3) == 0 && level >= 0 && level + 1 < control.vecScanRadius.size())
        return control.vecScanRadius[level + 1];
    return holding;
}

// A clean survey's turn with the head's own sample count; the contour-level
// faults (index jitter, debris) are left to the rows.
SewerRowCase CleanRowTurn(SewerDraws &draws)
{
    const SewerCase clean = SewerSurvey::CleanTurn(draws);
    SewerRowCase c;
    c.shape = clean.shape;
    c.shape.sampleCount = SewerRows::KeptSamples(SewerRows::kHeadSamples, SewerRows::kSoundSpeed);
    c.faults.seed = clean.faults.seed;
    c.rows.seed = draws.Next();
    c.rows.noiseLevel = draws.Uniform(5.0, 12.0);
    return c;
}

void OpeningPastTheRange(SewerRowCase &c, SewerDraws &draws)
{
    SewerOpening opening;
    if (draws.Half()) {
        opening.clock = std::fmod(draws.Uniform(8.5, 15.5), 12.0);
        opening.degrees = draws.Uniform(5.0, 30.0);
    } else {
        // At the invert of a clean pipe: a joint gaping into the ground,
        // a collapsed floor, a lateral coming in from below.
        opening.clock = draws.Uniform(5.0, 7.0);
        opening.degrees = draws.Uniform(10.0, 40.0);
        c.shape.sedimentMm = 0.0;
    }
    opening.factor = draws.Uniform(4.0, 10.0);
    c.faults.openings = {opening};
}

void WiderThanEntered(SewerRowCase &c, SewerDraws &draws)
{
    c.shape.enteredDiameter = std::round(c.shape.diameter / draws.Uniform(1.2, 1.7));
    c.shape.scanRadius = RangeFor(c.shape.enteredDiameter, draws);
}

void SurfaceUnderTheHead(SewerRowCase &c, SewerDraws &draws)
{
    const double r = c.shape.diameter / 2.0;
    c.shape.sedimentMm = draws.Uniform(0.1, 0.5) * c.shape.diameter;
    c.shape.head = QPointF(draws.Uniform(-0.25, 0.25) * r, r - c.shape.sedimentMm - draws.Uniform(30.0, 75.0));
}

void SmallPipe(SewerRowCase &c, SewerDraws &draws)
{
    const double was = c.shape.diameter;
    c.shape.diameter = std::round(draws.Uniform(150.0, 300.0));
    c.shape.sedimentMm *= c.shape.diameter / was;
    c.shape.head *= c.shape.diameter / was;
}

void Oval(SewerRowCase &c, SewerDraws &draws)
{
    // Wider than high (squashed from above), or higher than wide (pressed
    // in from the sides, or cut at a slant by a pitched head).
    c.shape.ovality = (draws.Half() ? 1.0 : -1.0) * draws.Uniform(0.02, 0.08);
    c.shape.sedimentMm = draws.Pick(5) == 0 ? 0.0 : draws.Uniform(0.0, 0.45) * c.shape.diameter;
}

void WaterOverSilt(SewerRowCase &c, SewerDraws &draws)
{
    const double r = c.shape.diameter / 2.0;
    c.shape.waterMm = draws.Uniform(0.55, 0.9) * c.shape.diameter;
    c.shape.sedimentMm = draws.Uniform(0.1, 0.45) * c.shape.diameter;
    const double waterY = r - c.shape.waterMm;
    const double siltY = r - c.shape.sedimentMm;
    c.shape.head = QPointF(draws.Uniform(-0.25, 0.25) * r, draws.Uniform(waterY, siltY));
}

void NoiseUnderTheCentre(SewerRowCase &c, SewerDraws &draws)
{
    c.shape.sedimentMm = draws.Uniform(0.1, 0.4) * c.shape.diameter;
    c.rows.noisyBeamsUnderCentre = 3 + draws.Pick(5);
}

// What a survey meets in one run: a slightly oval bore, water now and
// then, and one or two of the rows' own faults together.
void FieldMix(SewerRowCase &c, SewerDraws &draws)
{
    c.shape.ovality = draws.Uniform(-0.03, 0.03);
    if (draws.Half())
        c.shape.waterMm = draws.Uniform(0.6, 0.9) * c.shape.diameter;
    if (draws.Half())
        OpeningPastTheRange(c, draws);
    if (draws.Pick(3) == 0)
        c.rows.lostDownDegrees = draws.Uniform(5.0, 25.0);
    if (draws.Pick(3) == 0)
        c.rows.noisyBeamsUnderCentre = 1 + draws.Pick(5);
}

using Fault = std::function<void(SewerRowCase &, SewerDraws &)>;

struct FamilyRule
{
    QString name;
    Fault fault;
    bool floorSeenMostlyRight;
    // Whether its turns may have a surface nearer the head than the wall
    // search's start; elsewhere such a turn is drawn again, so that each
    // family shows its own fault.
    bool nearSurfaces;
};

const QVector<FamilyRule> &Rules()
{
    static const QVector<FamilyRule> rules = {
        {QStringLiteral("rows clean"), [](SewerRowCase &, SewerDraws &) {}, true, false},
        {QStringLiteral("rows lost floor"),
         [](SewerRowCase &c, SewerDraws &d) { c.rows.lostDownDegrees = d.Uniform(10.0, 35.0); }, true, false},
        {QStringLiteral("rows openings past the range"), OpeningPastTheRange, true, false},
        {QStringLiteral("rows wider than entered"), WiderThanEntered, false, false},
        {QStringLiteral("rows surface under the head"), SurfaceUnderTheHead, true, true},
        {QStringLiteral("rows pipes of 150 to 300 mm"), SmallPipe, true, true},
        {QStringLiteral("rows oval both ways"), Oval, true, false},
        {QStringLiteral("rows water over silt"), WaterOverSilt, true, false},
        {QStringLiteral("rows noise under the centre"), NoiseUnderTheCentre, true, false},
        {QStringLiteral("rows field mix"), FieldMix, true, false},
    };
    return rules;
}

const FamilyRule *RuleOf(const QString &family)
{
    for (const FamilyRule &rule : Rules()) {
        if (rule.name == family)
            return &rule;
    }
    return nullptr;
}
} // namespace

QStringList SewerRowSurvey::Families()
{
    QStringList names;
    for (const FamilyRule &rule : Rules())
        names << rule.name;
    return names;
}

QVector<SewerRowCase> SewerRowSurvey::Family(const QString &family)
{
    QVector<SewerRowCase> cases;
    const FamilyRule *rule = RuleOf(family);
    if (!rule)
        return cases;
    SewerDraws draws(quint32(qHash(family)));
    while (cases.size() < kFamilySize) {
        SewerRowCase c = CleanRowTurn(draws);
        rule->fault(c, draws);
        // A head in the silt or out of the water sees nothing: drawn again.
        if (!HeadInWater(c.shape))
            continue;
        if (c.shape.scanRadius <= 0)
            c.shape.scanRadius = RangeHoldingTurn(c, draws);
        if (!rule->nearSurfaces && !SewerTurn(c.shape, c.faults).Measurable())
            continue;
        c.name = QStringLiteral("%1 %2").arg(family).arg(cases.size() + 1);
        cases << c;
    }
    return cases;
}

bool SewerRowSurvey::FloorSeenMostlyRight(const QString &family)
{
    const FamilyRule *rule = RuleOf(family);
    return rule && rule->floorSeenMostlyRight;
}
