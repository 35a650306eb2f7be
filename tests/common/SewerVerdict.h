#ifndef SEWERVERDICT_H
#define SEWERVERDICT_H

#include "SewerSurvey.h"

#include <QString>

class SewerTurn;
class WallContourParam;

// How a frame's sediment figure compares with its turn's geometry: no
// figure, a right one (depth and centre within the tolerance, the width
// too from a tenth of the diameter deep on), or a wrong one.
class SewerVerdict
{
public:
    SewerVerdict(const WallContourParam &wall, const SewerTurn &turn, const SewerTolerance &tolerance);

    bool Figure() const { return m_figure; }
    bool Right() const { return m_right; }
    bool Wrong() const { return !m_right && (m_figure || !m_fieldsZero); }
    double DepthErrorMm() const { return m_depthErrorMm; }
    double CentreErrorMm() const { return m_centreErrorMm; }
    // The figures beside the truth, to name a case that failed.
    QString Text() const { return m_text; }

private:
    bool m_figure = false;
    bool m_fieldsZero = true;
    bool m_right = false;
    double m_depthErrorMm = 0.0;
    double m_centreErrorMm = 0.0;
    QString m_text;
};

#endif
