/*
 * Builds the operator's notice about project and pipeline record values that could not be read,
 * plus the question asked before a save replaces an unreadable pipeline row. Text puts the project
 * lines before the pipeline lines. ProjectLines and PipelineLines each produce one line per unread
 * value, naming it through Label and quoting it through Quoted. A whole pipeline row that could
 * not be read gives a single line instead, with its reason from DamageReason.
 */
#include "DamagedRecordsNotice.h"

#include "SonarPipelineParam.h"
#include "SonarProjectParam.h"

#include <QStringList>

namespace {
// Pipeline key whose unread value also gets the note about sediment; it must match the diameter
// entry in Label's table.
const QString kDiameterKey = QStringLiteral("nPipeDiameter");
// A stored text shown in the notice is cut here: a damaged value can be
// of any length.
const int kShownTextChars = 24;
} // namespace

// A part that is empty is skipped, so no blank line appears; the result is empty when neither row
// has an unread value.
QString DamagedRecordsNotice::Text(const SonarProjectParam &project, const SonarPipelineParam &pipeline)
{
    QStringList lines;
    const QString projectLines = ProjectLines(project);
    const QString pipelineLines = PipelineLines(pipeline);
    if (!projectLines.isEmpty())
        lines << projectLines;
    if (!pipelineLines.isEmpty())
        lines << pipelineLines;
    return lines.join(QLatin1Char('\n'));
}

// A blank line separates the two parts, e.g. "A" and "B" give "A\n\nB"; an empty side returns the
// other unchanged.
QString DamagedRecordsNotice::Joined(const QString &records, const QString &frames)
{
    if (records.isEmpty())
        return frames;
    if (frames.isEmpty())
        return records;
    return records + QStringLiteral("\n\n") + frames;
}

QString DamagedRecordsNotice::ProjectLines(const SonarProjectParam &project)
{
    QStringList lines;
    const QMap<QString, QString> shown = project.ColumnTexts();
    // Lines follow the order of RowColumns; only the columns Unread reports produce a line.
    for (const QString &column : SonarProjectParam::RowColumns()) {
        if (!project.Unread(column))
            continue;
        lines << tr("工程信息%1不是UTF-8文本，无法读取：显示%2，记录文件中的值保持原样")
                     .arg(Label(column), Quoted(shown.value(column)));
    }
    return lines.join(QLatin1Char('\n'));
}

QString DamagedRecordsNotice::PipelineLines(const SonarPipelineParam &pipeline)
{
    const PipelineRowState &state = pipeline.rowState;
    const QString noSediment = tr("输入管段直径之前，各帧不显示积深和积宽");
    // A damaged row has every field at its default, so one line replaces the per-key lines and the
    // function returns early.
    if (state.damage != PipelineRowState::Readable) {
        return tr("管段属性无法读取（%1）：显示默认值，记录文件中的管段属性保持原样。%2")
            .arg(DamageReason(pipeline), noSediment);
    }
    QStringList lines;
    const QMap<QString, QString> shown = pipeline.FieldTexts();
    // A key in unparsedKeys produces a line only when Unread also reports it.
    for (const QString &key : state.unparsedKeys) {
        if (!pipeline.Unread(key))
            continue;
        QString line = tr("管段属性%1的存储值%2不是数值，无法读取：显示%3，记录文件中的值保持原样")
                           .arg(Label(key), Quoted(state.storedTexts.value(key)), Quoted(shown.value(key)));
        if (key == kDiameterKey)
            line = tr("%1。%2").arg(line, noSediment);
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

QString DamagedRecordsNotice::ReplaceQuestion(const SonarPipelineParam &pipeline)
{
    // An empty result tells the caller the save needs no question.
    if (!pipeline.ReplacesUnreadRow())
        return QString();
    return tr("记录文件中的管段属性无法读取（%1），其中存储的值都无法保留。\n"
              "保存将以当前显示的管段属性写入新的记录，是否保存？")
        .arg(DamageReason(pipeline));
}

QString DamagedRecordsNotice::DamageReason(const SonarPipelineParam &pipeline)
{
    // Readable leaves the switch and yields an empty reason.
    switch (pipeline.rowState.damage) {
    case PipelineRowState::NotUtf8:
        return tr("文本不是UTF-8编码");
    case PipelineRowState::NotWhole:
        return tr("文本不完整或已损坏");
    case PipelineRowState::NotPipelineRecord:
        return tr("文本不是管段属性记录");
    case PipelineRowState::Readable:
        break;
    }
    return QString();
}

QString DamagedRecordsNotice::Label(const QString &key)
{
    struct Named
    {
        const char *key;
        const char *label;
    };
    static const Named names[] = {
        {"start_fElevation", QT_TR_NOOP("起始井高程")}, {"start_fLatitude", QT_TR_NOOP("起始井纬度")},
        {"start_fLongitude", QT_TR_NOOP("起始井经度")}, {"nAreaShape", QT_TR_NOOP("截面形状")},
        {"nPipeDiameter", QT_TR_NOOP("管段直径")},      {"fPipeLen", QT_TR_NOOP("管段长度")},
        {"fTestLen", QT_TR_NOOP("检测长度")},           {"fStartBuriedDepth", QT_TR_NOOP("起点埋深")},
        {"fEndBuriedDepth", QT_TR_NOOP("终点埋深")},    {"nTestDirction", QT_TR_NOOP("检测方向")},
        {"strTester", QT_TR_NOOP("检测人员")},          {"strTestUnit", QT_TR_NOOP("检测单位")},
        {"strTestDevice", QT_TR_NOOP("检测设备")},      {"strTestSite", QT_TR_NOOP("检测地点")},
        {"strTestDate", QT_TR_NOOP("检测日期")},        {"strProjectName", QT_TR_NOOP("工程名称")},
    };
    // Linear search over the table; a key not listed is shown as it stands.
    for (const Named &named : names) {
        if (key == QLatin1String(named.key))
            return tr(named.label);
    }
    return key;
}

QString DamagedRecordsNotice::Quoted(const QString &text)
{
    // A 30-character text shows its first 24 characters followed by "…"; a text of 24 characters
    // or fewer is shown whole.
    const QString shown = text.size() > kShownTextChars ? text.left(kShownTextChars) + QStringLiteral("…") : text;
    return QStringLiteral("“") + shown + QStringLiteral("”");
}
