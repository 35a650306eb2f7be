#include "UnreadRowValues.h"

#include "WallContourParam.h"

#include <QTextCodec>

namespace {
const int kUtf8Mib = 106;
} // namespace

const char *UnreadRowValues::ColumnName(Column column)
{
    switch (column) {
    case FrameParam:
        return "strFrameParam";
    case Normal:
        return "bNormal";
    case DefectInfo:
        return "strDefectInfo";
    case FrameData:
        return "FrameData";
    case WallContour:
    case ColumnCount:
        break;
    }
    return "strWallContour";
}

void UnreadRowValues::Keep(Column column, const Value &value)
{
    m_values[column] = value;
    m_held[column] = true;
}

void UnreadRowValues::KeepBeamTextOfShownBeams(const Value &value)
{
    Keep(FrameData, value);
    m_beamsShown = true;
}

void UnreadRowValues::Forget(Column column)
{
    m_values[column] = Value();
    m_held[column] = false;
    if (column == FrameData)
        m_beamsShown = false;
}

bool UnreadRowValues::Value::NotUtf8Text() const
{
    if (type != Text && type != Blob)
        return false;
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    QTextCodec::codecForMib(kUtf8Mib)->toUnicode(bytes.constData(), bytes.size(), &state);
    return state.invalidChars > 0 || state.remainingChars > 0;
}

void UnreadRowValues::Clear()
{
    for (int c = 0; c < ColumnCount; ++c)
        Forget(Column(c));
}

bool UnreadRowValues::Holds(Column column) const
{
    return m_held[column];
}

const UnreadRowValues::Value &UnreadRowValues::Stored(Column column) const
{
    return m_values[column];
}

bool UnreadRowValues::ContourWithCustomCentre(const QPoint &centre, QString &text) const
{
    // A text stored as a blob holds the same bytes.
    const Value &stored = m_values[WallContour];
    if (!m_held[WallContour] || (stored.type != Value::Text && stored.type != Value::Blob))
        return false;
    QString storedText = QString::fromUtf8(stored.bytes);
    // A text cut short or damaged is no record to set a centre in: written
    // whole again, it would hold what the parser made of the part before
    // the fault (a contour of one 0 for one cut inside its values).
    WallContourParam contour;
    if (!contour.fromWholeXMLString(storedText) || contour.ptCenterCustom == centre)
        return false;
    contour.ptCenterCustom = centre;
    text = contour.toXMLString();
    return true;
}
