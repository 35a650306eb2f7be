/*
 * Stores and reads one frame's wall contour record in three forms: an element under a DOM parent,
 * a standalone XML text built by RecordText, and that text read back. Reading first tries a fast
 * path that matches the exact written layout and falls back to the parser otherwise. Only the
 * sediment figures, the clear radius, the wall radius index, both centres and the contour text are
 * written. The contour travels as comma-joined integers, and a part that is no integer is reported
 * to the thread's UnparsedNumbers watch, which fromWholeXMLString sets up to judge whether a read
 * was whole.
 */
#include "WallContourParam.h"

#include "RecordText.h"
#include "UnparsedNumbers.h"
#include "WrittenRecordXml.h"
#include "xmlHelper.h"

#include <QStringList>

namespace {
const QString kTag = QStringLiteral("WallContourParam");
const QString kRoot = QStringLiteral("ZEK_WallContourParam");

// Joins the beam values with commas, so {12, 0, 15} gives "12,0,15"; an empty vector gives an
// empty text, which ReadContour reads back as one point at 0.
QString ContourText(const QVector<int> &contour)
{
    QStringList parts;
    parts.reserve(contour.size());
    for (int v : contour)
        parts << QString::number(v);
    return parts.join(QLatin1Char(','));
}
} // namespace

WallContourParam::WallContourParam()
{
    SetDefault();
}

void WallContourParam::SetDefault()
{
    vecWallContour.clear();
    nMudIndex = 0;
    nMudWidth = 0;
    nMudDepth = 0;
    nClearWallContourD = 80;
    ptCenter = QPoint(0, 0);
    ptCenterCustom = QPoint(0, 0);
    nWallRadiusIndex = 0;
    nWallContourMax = 0;
    nWallContourMin = 0;
    bMudFigure = true;
    fMudBottom = 0.0f;
    fWallRadiusX = 0.0f;
    fWallRadiusY = 0.0f;
    ptCenterFine = QPointF(0.0, 0.0);
}

QPoint WallContourParam::GetWallCenterIndex(bool useFittedCentre) const
{
    return useFittedCentre ? ptCenter : ptCenterCustom;
}

void WallContourParam::SaveToXml(QDomDocument &doc, QDomElement &parent) const
{
    QDomElement record = doc.createElement(kTag);
    // The element order here is the order the ReadWrittenXml field list expects; the fast path
    // refuses texts in any other order.
    xmlHelper::SetTextElement(doc, record, QStringLiteral("nMudIndex"), nMudIndex);
    xmlHelper::SetTextElement(doc, record, QStringLiteral("nMudWidth"), nMudWidth);
    xmlHelper::SetTextElement(doc, record, QStringLiteral("nMudDepth"), nMudDepth);
    xmlHelper::SetTextElement(doc, record, QStringLiteral("nClearWallContourD"), nClearWallContourD);
    xmlHelper::SetTextElement(doc, record, QStringLiteral("nWallRadiusIndex"), nWallRadiusIndex);
    xmlHelper::SetTextElement(doc, record, QStringLiteral("ptCenter_x"), ptCenter.x());
    xmlHelper::SetTextElement(doc, record, QStringLiteral("ptCenter_y"), ptCenter.y());
    xmlHelper::SetTextElement(doc, record, QStringLiteral("ptCenterCustom_x"), ptCenterCustom.x());
    xmlHelper::SetTextElement(doc, record, QStringLiteral("ptCenterCustom_y"), ptCenterCustom.y());
    xmlHelper::SetTextElement(doc, record, QStringLiteral("strVecWallContour"), ContourText(vecWallContour));
    parent.appendChild(record);
}

bool WallContourParam::LoadFromXml(QDomElement &parent)
{
    QDomElement record;
    // Without the record the call fails and no field changes.
    if (!RecordXml::FindRecord(parent, kTag, record))
        return false;
    xmlHelper::GetTextElement(record, QStringLiteral("nMudIndex"), nMudIndex);
    xmlHelper::GetTextElement(record, QStringLiteral("nMudWidth"), nMudWidth);
    xmlHelper::GetTextElement(record, QStringLiteral("nMudDepth"), nMudDepth);
    xmlHelper::GetTextElement(record, QStringLiteral("nClearWallContourD"), nClearWallContourD);
    xmlHelper::GetTextElement(record, QStringLiteral("nWallRadiusIndex"), nWallRadiusIndex);

    // A centre coordinate missing from the text counts as 0, not as kept.
    int x = 0, y = 0;
    xmlHelper::GetTextElement(record, QStringLiteral("ptCenter_x"), x);
    xmlHelper::GetTextElement(record, QStringLiteral("ptCenter_y"), y);
    ptCenter = QPoint(x, y);
    x = 0;
    y = 0;
    xmlHelper::GetTextElement(record, QStringLiteral("ptCenterCustom_x"), x);
    xmlHelper::GetTextElement(record, QStringLiteral("ptCenterCustom_y"), y);
    ptCenterCustom = QPoint(x, y);

    // The file reader recomputes contours whose length is not the beam count.
    QString text;
    xmlHelper::GetTextElement(record, QStringLiteral("strVecWallContour"), text);
    // The reference points into the local text, which outlives the call.
    ReadContour(QStringRef(&text));
    return true;
}

QString WallContourParam::toXMLString() const
{
    return RecordText::Write(*this, kRoot);
}

bool WallContourParam::fromXMLString(QString &text)
{
    // ReadWrittenXml returns false before touching a field, so the parser fallback starts from the
    // same values.
    return ReadWrittenXml(text) || RecordText::Read(*this, text, kRoot);
}

bool WallContourParam::fromWholeXMLString(QString &text, QStringList *unparsed)
{
    // The watch is the innermost one for this call, so names noted by the reads below are
    // collected here, and the outer watch is current again on return.
    UnparsedNumbers watch;
    const bool read = ReadWrittenXml(text) || RecordText::ReadWhole(*this, text, kRoot);
    // The names are copied out before the watch ends.
    if (unparsed)
        *unparsed = watch.Keys();
    return read && !watch.Any();
}

// The text exactly as toXMLString writes it, read without building a
// document: every frame row of a recording holds one, and the DOM took
// longer over it than over the frame's beams. Any other text is left to
// the parser; nothing changes then.
bool WallContourParam::ReadWrittenXml(const QString &text)
{
    // Built once on first use; the names must follow SaveToXml's order.
    static const WrittenRecordXml layout(kRoot, kTag,
                                         {"nMudIndex", "nMudWidth", "nMudDepth", "nClearWallContourD",
                                          "nWallRadiusIndex", "ptCenter_x", "ptCenter_y", "ptCenterCustom_x",
                                          "ptCenterCustom_y", "strVecWallContour"});
    QVector<QStringRef> values;
    if (!layout.Read(text, values))
        return false;
    // An empty field keeps its value, as the DOM reading does; a centre
    // coordinate starts from 0 there.
    const auto take = [&values](int i, const char *key, int &field) {
        xmlHelper::ReadText(QLatin1String(key), values[i].toString(), field);
    };
    take(0, "nMudIndex", nMudIndex);
    take(1, "nMudWidth", nMudWidth);
    take(2, "nMudDepth", nMudDepth);
    take(3, "nClearWallContourD", nClearWallContourD);
    take(4, "nWallRadiusIndex", nWallRadiusIndex);
    int x = 0, y = 0;
    take(5, "ptCenter_x", x);
    take(6, "ptCenter_y", y);
    ptCenter = QPoint(x, y);
    x = 0;
    y = 0;
    take(7, "ptCenterCustom_x", x);
    take(8, "ptCenterCustom_y", y);
    ptCenterCustom = QPoint(x, y);
    ReadContour(values[9]);
    return true;
}

void WallContourParam::NoteIfNoInteger(const QStringRef &part)
{
    // The ok flag tells a real zero such as "0" or "-0" from text that is no number, like "x",
    // which ToInt also reads as 0; only the latter is noted, and only while a watch lives.
    bool parsed = false;
    part.toInt(&parsed, 10);
    UnparsedNumbers *watch = UnparsedNumbers::Current();
    if (!parsed && watch)
        watch->Note(QStringLiteral("strVecWallContour"));
}

void WallContourParam::ReadContour(const QStringRef &text)
{
    vecWallContour.clear();
    // One slot per comma plus one: "12,0,15" reserves three.
    vecWallContour.reserve(text.count(QLatin1Char(',')) + 1);
    int from = 0;
    for (;;) {
        const int comma = text.indexOf(QLatin1Char(','), from);
        // A length of -1 takes the last part to the end of the text.
        const QStringRef part = text.mid(from, comma < 0 ? -1 : comma - from);
        const int value = WrittenRecordXml::ToInt(part);
        // An empty part is a point at 0; any other that reads as 0 is
        // looked at again, since text that is no number reads so too.
        if (value == 0 && !part.isEmpty())
            NoteIfNoInteger(part);
        vecWallContour.append(value);
        // A value is appended before the end test, so an empty text gives {0} and "12," gives {12,
        // 0}.
        if (comma < 0)
            break;
        from = comma + 1;
    }
}
