#ifndef DEEPXML_H
#define DEEPXML_H

// XML nested deeper than the DOM parser's stack can follow (it recurses per
// level and dies some ten thousand levels down), for the tests of every
// reader that must refuse such a text unparsed.
#include <QMetaType>
#include <QString>
#include <QVector>

namespace DeepXml {

// depth elements named tag, each inside the one before, around inner.
inline QString Nested(const QString &tag, int depth, const QString &inner = QString())
{
    return QStringLiteral("<%1>").arg(tag).repeated(depth) + inner + QStringLiteral("</%1>").arg(tag).repeated(depth);
}

// A record text as a recording stores it, nesting inserted between head
// and tail: head holds a field that differs from a new record's, read
// unless the text is refused.
struct RecordText
{
    const char *record;  // "pipeline", "defect", "contour" or "frame"
    const char *name;    // for a row of a data table
    QString head;
    QString tail;
    int depth;           // levels too deep to be parsed

    QString NestedText(int levels) const { return head + Nested(QStringLiteral("x"), levels) + tail; }
};

// The four record texts of a recording, too deep.
inline QVector<RecordText> RecordTexts()
{
    return {
        {"pipeline", "pipeline row", QStringLiteral("<ZEK_CONFIG><PipelineParam><end_strID>E9</end_strID>"),
         QStringLiteral("</PipelineParam></ZEK_CONFIG>"), 25000},
        {"defect", "defect text", QStringLiteral("<DefectParam><DefectParam><DefectName>3</DefectName>"),
         QStringLiteral("</DefectParam></DefectParam>"), 30000},
        {"contour", "wall contour text",
         QStringLiteral("<ZEK_WallContourParam><WallContourParam><nMudIndex>7</nMudIndex>"),
         QStringLiteral("</WallContourParam></ZEK_WallContourParam>"), 25000},
        {"frame", "frame text", QStringLiteral("<SonarFrameParam><fDistance>12.5</fDistance>"),
         QStringLiteral("</SonarFrameParam>"), 25000},
    };
}

} // namespace DeepXml

Q_DECLARE_METATYPE(DeepXml::RecordText)

#endif
