/*
 * Compares the sediment figure a frame's wall analysis produced with the geometric truth of its
 * SewerTurn. The constructor converts the fitted centre to mm from the head, keeps the signed
 * depth error and the centre distance, and writes the figures beside the truth. It judges Right
 * only when a figure exists.
 */
#include "SewerVerdict.h"

#include "CSonarAlgorithm.h"
#include "SewerTurn.h"
#include "WallContourParam.h"

#include <algorithm>
#include <cmath>

SewerVerdict::SewerVerdict(const WallContourParam &wall, const SewerTurn &turn, const SewerTolerance &tolerance)
{
    const SewerTurnShape &shape = turn.Shape();
    const double mm = turn.MmPerSample();
    CSonarAlgorithm geometry;
    geometry.rotation = -shape.roll;
    // Rotation is set to minus the roll and the result is scaled from samples to mm, into the
    // plane of CentreMm.
    const QPointF fitted = geometry.PtFromSonarPos(wall.ptCenter.x(), wall.ptCenter.y(), shape.beamCount) * mm;
    m_figure = wall.bMudFigure;
    // Zero depth and width without a figure is the only outcome Wrong ignores.
    m_fieldsZero = wall.nMudDepth == 0 && wall.nMudWidth == 0;
    m_depthErrorMm = wall.nMudDepth - turn.DepthMm();
    const QPointF off = fitted - turn.CentreMm();
    m_centreErrorMm = std::hypot(off.x(), off.y());
    m_text = QStringLiteral("figure %1 depth %2 (true %3) width %4 (true %5) centre %6,%7 mm (true %8,%9)")
                 .arg(wall.bMudFigure).arg(wall.nMudDepth).arg(turn.DepthMm(), 0, 'f', 0)
                 .arg(wall.nMudWidth).arg(turn.WidthMm(), 0, 'f', 0).arg(fitted.x(), 0, 'f', 0)
                 .arg(fitted.y(), 0, 'f', 0).arg(turn.CentreMm().x(), 0, 'f', 0)
                 .arg(turn.CentreMm().y(), 0, 'f', 0);
    if (!m_figure)
        return;
    // The larger tolerance wins: 2 samples at 2 mm plus 5 mm is 9, 2 % of 600 mm is 12, so 12 mm.
    const double limit = std::max(tolerance.depthSamples * mm + tolerance.depthMm, tolerance.depthShare * shape.diameter);
    // The pipe circle is drawn around the fitted centre: it must lie on the wall.
    m_right = std::fabs(m_depthErrorMm) <= limit && m_centreErrorMm <= limit;
    // Width counts only from a tenth of the diameter deep, 60 mm in a 600 mm pipe.
    if (turn.DepthMm() >= 0.1 * shape.diameter)
        m_right = m_right
                  && std::fabs(wall.nMudWidth - turn.WidthMm())
                         <= tolerance.widthShare * turn.WidthMm() + tolerance.widthSamples * mm;
}
