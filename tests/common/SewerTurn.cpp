/*
 * Builds one synthetic turn of a possibly oval pipe from known geometry and turns it straight into
 * a wall contour, one sample index per beam. The constructor sets the ellipse half-axes, then the
 * range and the wall search's first sample, and then calls CastContour. CastContour casts each
 * beam's ray against the wall, the tilted sediment surface and the water surface, and turns the
 * first hit into a sample index. Faults come from one pseudo-random state seeded by the fault
 * seed, in a fixed order: jitter, debris, ghost runs, then lost echoes. So the same shape and
 * faults give the same contour. Echo, DepthMm and WidthMm report the geometric truth that tests
 * compare against.
 */
#include "SewerTurn.h"

#include "CSonarFrame.h"
#include "CSonarWaveBeam.h"
#include "SonarControlParam.h"

#include <algorithm>
#include <cmath>

namespace {
const double kPi = 3.14159265358979323846;

// A repeatable stream of numbers: the same seed gives the same turn.
quint32 Next(quint32 &state)
{
    // Shifts and xors keep a nonzero state nonzero, and a zero state stays zero forever, which is
    // why CastContour never seeds with 0.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

double Uniform(quint32 &state)
{
    // Keeps the top 24 bits and divides by 2^24, giving a value in [0, 1); a draw of 2^31 gives
    // 2^23 / 2^24 = 0.5.
    return (Next(state) >> 8) / double(1u << 24);
}

int Between(quint32 &state, int low, int high)
{
    // Both ends are included: Between(state, -2, 2) takes the next number modulo 5 and adds -2,
    // giving -2..2.
    return low + int(Next(state) % quint32(high - low + 1));
}
} // namespace

SewerTurn::SewerTurn(const SewerTurnShape &shape, const SewerTurnFaults &faults) : m_shape(shape), m_faults(faults)
{
    // Ovality widens and flattens the bore by the same share: diameter 600 with ovality 0.1 gives
    // m_rx 315 and m_ry 285 mm.
    const double r = shape.diameter / 2.0;
    m_rx = r * (1.0 + shape.ovality / 2.0);
    m_ry = r * (1.0 - shape.ovality / 2.0);
    m_scanRadius = shape.scanRadius;
    // With no range given, the farthest wall over all beams picks the range, which is why the
    // half-axes are set above.
    if (m_scanRadius <= 0) {
        double farthest = 0.0;
        for (int b = 0; b < shape.beamCount; ++b)
            farthest = std::max(farthest, WallDistanceMm(BeamDirection(b)));
        m_scanRadius = RangeHolding(farthest, shape.sampleCount);
    }
    // m_searchStart is in samples; below, times MmPerSample, it is compared with the sediment
    // surface's y under the centre, e.g. centre y 20, m_ry 300 and 250 mm of sediment put the
    // surface 70 mm below the head.
    m_searchStart = CSonarWaveBeam::CalcFromIndexFor(shape.sampleCount, m_scanRadius);
    // A head in the sediment sees no surface above it.
    if (shape.sedimentMm > 0.0 && CentreMm().y() + m_ry - shape.sedimentMm < m_searchStart * MmPerSample())
        m_measurable = false;
    // CastContour can also clear m_measurable, when a beam's first surface lies too near.
    CastContour();
}

int SewerTurn::RangeHolding(double farthestMm, int samples)
{
    const SonarControlParam control;
    for (int range : control.vecScanRadius) {
        // A range is a diameter, so its reach is half of it less the last eight samples: 2000 mm
        // over 500 samples holds walls nearer than 1000 * 492 / 500 = 984 mm. The first listed
        // range that holds the distance wins, the last one when none does.
        if (farthestMm < range / 2.0 * (samples - 8) / samples)
            return range;
    }
    return control.vecScanRadius.constLast();
}

double SewerTurn::MmPerSample() const
{
    // scanRadius is a diameter, so half of it spreads over the samples: 2000 mm over 500 samples
    // is 2 mm per sample.
    return m_scanRadius / 2.0 / m_shape.sampleCount;
}

QPointF SewerTurn::CentreMm() const
{
    // head is the head's offset from the bore's centre, so the centre seen from the head is its
    // negation: head (10, -20) puts the centre at (-10, 20).
    return -m_shape.head;
}

double SewerTurn::DepthMm() const
{
    return m_shape.sedimentMm;
}

double SewerTurn::WidthMm() const
{
    if (m_shape.sedimentMm <= 0.0)
        return 0.0;
    // The ellipse's chord at the surface height under the centre, slope ignored: m_rx = m_ry = 300
    // and 150 mm of sediment give t = 0.5 and a width of 600 * sqrt(0.75), about 520 mm.
    const double t = (m_ry - m_shape.sedimentMm) / m_ry;  // surface height above the centre, in half-heights
    return 2.0 * m_rx * std::sqrt(std::max(0.0, 1.0 - t * t));
}

QPointF SewerTurn::BeamDirection(int beam) const
{
    // Beam 0 without roll points at 90 degrees, (0, 1), straight down since y grows downwards; a
    // positive roll turns every beam back by that many degrees.
    const double a = (beam * 360.0 / m_shape.beamCount + 90.0 - m_shape.roll) * kPi / 180.0;
    return QPointF(std::cos(a), std::sin(a));
}

double SewerTurn::WallDistanceMm(const QPointF &u) const
{
    // The far root of the ray against the upright ellipse around the centre.
    const QPointF c = CentreMm();
    // Putting t * u into the ellipse about the centre gives a t^2 + b t + k = 0; with the head
    // inside, k is negative and the far root lies ahead, and a negative discriminant is clamped to
    // 0. A round 600 mm bore with the head at its centre gives a = 1/90000, b = 0, k = -1, so t =
    // 300 mm.
    const double a = u.x() * u.x() / (m_rx * m_rx) + u.y() * u.y() / (m_ry * m_ry);
    const double b = -2.0 * (u.x() * c.x() / (m_rx * m_rx) + u.y() * c.y() / (m_ry * m_ry));
    const double k = c.x() * c.x() / (m_rx * m_rx) + c.y() * c.y() / (m_ry * m_ry) - 1.0;
    return (-b + std::sqrt(std::max(0.0, b * b - 4.0 * a * k))) / (2.0 * a);
}

double SewerTurn::FirstSurfaceMm(const QPointF &u, SewerEcho::Surface &surface) const
{
    // Starts from the wall and takes any nearer sediment, then any nearer water, reporting the
    // winner through surface.
    double t = WallDistanceMm(u);
    surface = SewerEcho::Surface::Wall;
    const QPointF c = CentreMm();
    if (m_shape.sedimentMm > 0.0) {
        // y = y0 + tan(slope) (x - cx), through the point under the centre.
        const double y0 = c.y() + m_ry - m_shape.sedimentMm;
        const double slope = std::tan(m_shape.slopeDegrees * kPi / 180.0);
        // Putting t * u into the line gives t * (u.y - slope * u.x) = y0 - slope * cx; both sides
        // must be positive for a hit ahead of the head with the surface below it at x = 0.
        const double towards = u.y() - slope * u.x();
        const double at = y0 - slope * c.x();
        if (towards > 0.0 && at > 0.0 && at / towards < t) {
            t = at / towards;
            surface = SewerEcho::Surface::Sediment;
        }
    }
    if (m_shape.waterMm > 0.0) {
        // Water is a level plane; it counts only above the head (negative y) and for a beam
        // pointing up.
        const double waterY = c.y() + m_ry - m_shape.waterMm;
        if (waterY < 0.0 && u.y() < 0.0 && waterY / u.y() < t) {
            t = waterY / u.y();
            surface = SewerEcho::Surface::Water;
        }
    }
    return t;
}

double SewerTurn::Incidence(const QPointF &u, double mm, SewerEcho::Surface surface) const
{
    // Water keeps the vertical normal, sediment uses (-slope, 1), and the wall the ellipse
    // gradient at the hit point relative to the centre. The cosine is |u . n| / |n|: 1 for a beam
    // straight down onto flat sediment.
    QPointF normal(0.0, 1.0);
    if (surface == SewerEcho::Surface::Sediment) {
        normal = QPointF(-std::tan(m_shape.slopeDegrees * kPi / 180.0), 1.0);
    } else if (surface == SewerEcho::Surface::Wall) {
        const QPointF off = u * mm - CentreMm();
        normal = QPointF(off.x() / (m_rx * m_rx), off.y() / (m_ry * m_ry));
    }
    const double length = std::hypot(normal.x(), normal.y());
    return length > 0.0 ? std::fabs(QPointF::dotProduct(u, normal)) / length : 1.0;
}

SewerEcho SewerTurn::Echo(int beam) const
{
    SewerEcho echo;
    const QPointF u = BeamDirection(beam);
    echo.mm = FirstSurfaceMm(u, echo.surface);
    echo.incidence = Incidence(u, echo.mm, echo.surface);
    double factor = 1.0;
    // Only wall hits are checked for openings; the first matching opening's factor stretches the
    // distance, e.g. 300 mm at 1.5 reads 450 mm.
    if (echo.surface == SewerEcho::Surface::Wall && InOpening(u * echo.mm, factor)) {
        // Whatever lies beyond faces the head about as squarely as the wall.
        echo.surface = SewerEcho::Surface::Opening;
        echo.mm *= factor;
    }
    return echo;
}

// Adding 720 keeps fmod's argument positive: clock 1 gives -60 + 720 = 660, which wraps to 300
// degrees.
double SewerTurn::ClockAngleDegrees(double clock) const
{
    // 3 o'clock is plane angle 0, 6 is 90 (down), 12 is 270 (up).
    return std::fmod((clock - 3.0) * 30.0 + 720.0, 360.0);
}

bool SewerTurn::InOpening(const QPointF &wallPoint, double &factor) const
{
    const QPointF c = CentreMm();
    // Each offset is divided by its half-axis, so the angle is the ellipse's parameter rather than
    // the plain geometric angle.
    const double at = std::atan2((wallPoint.y() - c.y()) / m_ry, (wallPoint.x() - c.x()) / m_rx) * 180.0 / kPi;
    for (const SewerOpening &opening : m_faults.openings) {
        // The difference wraps into -180..180: a wall point at 275 degrees against an opening at
        // 12 o'clock (270) gives 5, inside a 10-degree opening. factor is left untouched when none
        // matches.
        double off = std::fmod(at - ClockAngleDegrees(opening.clock) + 540.0, 360.0) - 180.0;
        if (std::fabs(off) <= opening.degrees / 2.0) {
            factor = opening.factor;
            return true;
        }
    }
    return false;
}

int SewerTurn::Sample(double mm) const
{
    // Rounds to the nearest sample and clamps into 0..sampleCount-1: 301 mm at 2 mm per sample is
    // 150.5, read as 151.
    const long s = std::lround(mm / MmPerSample());
    return int(std::clamp<long>(s, 0, m_shape.sampleCount - 1));
}

void SewerTurn::CastContour()
{
    const int n = m_shape.beamCount;
    m_contour.resize(n);
    quint32 state = m_faults.seed * 2654435761u + 0x9e3779b9u;
    if (state == 0)
        state = 1;
    const int kBinDegrees = 5;
    // 72 bins of 5 degrees about the bore's centre, marked only by beams that end on bare wall.
    QVector<bool> seen(360 / kBinDegrees);
    for (int b = 0; b < n; ++b) {
        const QPointF u = BeamDirection(b);
        SewerEcho::Surface surface = SewerEcho::Surface::Wall;
        double t = FirstSurfaceMm(u, surface);
        const bool onWall = surface == SewerEcho::Surface::Wall;
        // A first surface nearer than one sample past the search start would never be found, so
        // the whole turn is unmeasurable.
        if (t / MmPerSample() < m_searchStart + 1)
            m_measurable = false;
        double factor = 1.0;
        if (onWall && InOpening(u * t, factor)) {
            t *= factor;
        } else if (onWall) {
            const QPointF off = u * t - CentreMm();
            // Adding 360 moves atan2's range to 180..540, so the bin index is non-negative before
            // wrapping.
            const double at = std::atan2(off.y() / m_ry, off.x() / m_rx) * 180.0 / kPi + 360.0;
            seen[int(at / kBinDegrees) % seen.size()] = true;
        }
        // A number is drawn only when jitter is positive, so turning jitter on shifts every later
        // ghost and loss draw. The floor keeps indices at or past the search start.
        const int jitter = m_faults.jitter > 0 ? Between(state, -m_faults.jitter, m_faults.jitter) : 0;
        m_contour[b] = std::max(m_searchStart, Sample(t) + jitter);
    }
    if (m_faults.debris) {
        // Hanging in the water or from the crown, on beams that look upwards.
        for (double upAngle : {215.0, 250.0, 277.0, 290.0}) {
            // Inverts BeamDirection: 400 beams, no roll and 270 degrees give 180 * 400 / 360 =
            // 200, plus 400 to stay non-negative, so beam 200.
            const int b = int(std::lround((upAngle - 90.0 + m_shape.roll) * n / 360.0 + n)) % n;
            m_contour[b] = std::max(m_searchStart, m_contour[b] / 2);
        }
    }
    m_visibleDegrees = int(std::count(seen.cbegin(), seen.cend(), true)) * kBinDegrees;
    // Ghosts come before losses on the same state, so a lost beam overrides any ghost on it.
    AddGhosts(state);
    LoseEchoes(state);
}

void SewerTurn::AddGhosts(quint32 &state)
{
    const int n = m_shape.beamCount;
    // The share becomes a beam count, 0.05 of 400 is 20, spent in runs of one to six neighbouring
    // beams that wrap past the last beam to beam 0.
    int left = int(std::lround(m_faults.ghostShare * n));
    while (left > 0) {
        const int run = std::min(left, Between(state, 1, 6));
        const int from = Between(state, 0, n - 1);
        const double factor = 1.3 + 0.7 * Uniform(state);
        for (int k = 0; k < run; ++k) {
            int &v = m_contour[(from + k) % n];
            v = std::min(m_shape.sampleCount - 1, int(std::lround(v * factor)));
        }
        left -= run;
    }
}

void SewerTurn::LoseEchoes(quint32 &state)
{
    const int n = m_shape.beamCount;
    // Beams are drawn with repeats, so fewer distinct beams than the count may be lost; a noise
    // reading lies between the search start and the last sample, otherwise the beam reads 0.
    const int lost = int(std::lround(m_faults.lostShare * n));
    for (int k = 0; k < lost; ++k) {
        const int b = Between(state, 0, n - 1);
        m_contour[b] = m_faults.lostAsNoise ? Between(state, m_searchStart, m_shape.sampleCount - 1) : 0;
    }
}

std::unique_ptr<CSonarFrame> SewerTurn::Build() const
{
    std::unique_ptr<CSonarFrame> frame(new CSonarFrame());
    frame->nScanRadius = m_scanRadius;
    frame->fProbeCorner = m_shape.roll;
    const double entered = m_shape.enteredDiameter > 0.0 ? m_shape.enteredDiameter : m_shape.diameter;
    frame->nPipeDiameter = int(std::lround(entered));
    // The beams hold only zeros: the contour is handed over directly instead of being found from
    // samples.
    const QVector<qint16> quiet(m_shape.sampleCount, 0);
    for (int b = 0; b < m_shape.beamCount; ++b) {
        auto *beam = new CSonarWaveBeam(m_shape.sampleCount, quiet.constData());
        beam->nWaveBeamIndex = b;
        frame->InsertWaveBeam(beam);
    }
    frame->m_wallContourParam.vecWallContour = m_contour;
    return frame;
}
