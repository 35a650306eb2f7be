#include "DamagedFramesNotice.h"

#include "CSonarFrame.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace {

using Incomplete = SonarVideoLoader::IncompleteFrame;

// A stored flag is shown up to this many characters: a damaged one may be
// any text, of any length.
const int kShownFlagLength = 20;

// Calls name(first item, first frame number, last frame number) for each
// run of items whose frame numbers follow one another and which `same`
// finds of one fault.
template <typename Item, typename Same, typename Name>
void ForEachRun(const QVector<Item> &items, Same same, Name name)
{
    for (int i = 0; i < items.size();) {
        int end = i + 1;
        while (end < items.size() && same(items[i], items[end])
               && items[end - 1].frameNo < std::numeric_limits<qint64>::max()
               && items[end].frameNo == items[end - 1].frameNo + 1)
            ++end;
        name(items[i], items[i].frameNo, items[end - 1].frameNo);
        i = end;
    }
}

} // namespace

QString DamagedFramesNotice::RefusedLines(const QVector<SonarVideoLoader::Refusal> &refusals)
{
    QStringList lines;
    const auto sameReason = [](const SonarVideoLoader::Refusal &a, const SonarVideoLoader::Refusal &b) {
        return a.reason == b.reason;
    };
    ForEachRun(refusals, sameReason, [&lines](const SonarVideoLoader::Refusal &refusal, qint64 first, qint64 last) {
        lines << QStringLiteral("%1: %2").arg(Frames(first, last), refusal.reason);
    });
    return lines.join(QLatin1Char('\n'));
}

QString DamagedFramesNotice::Text(const QVector<SonarVideoLoader::Refusal> &refusals,
                                  const QVector<Incomplete> &incomplete)
{
    QStringList lines;
    // The heading says "not loaded": the frames loaded without a part have
    // lines of their own.
    if (!refusals.isEmpty())
        lines << tr("以下帧已损坏，未载入:\n%1").arg(RefusedLines(refusals));
    // The reasons stand in the order the lines go in.
    QVector<Incomplete> ordered = incomplete;
    std::stable_sort(ordered.begin(), ordered.end(), [](const Incomplete &a, const Incomplete &b) {
        return a.reason != b.reason ? a.reason < b.reason : a.frameNo < b.frameNo;
    });
    const auto sameFault = [](const Incomplete &a, const Incomplete &b) {
        return a.reason == b.reason && a.detail == b.detail && a.notUtf8 == b.notUtf8;
    };
    ForEachRun(ordered, sameFault, [&lines](const Incomplete &frame, qint64 first, qint64 last) {
        lines << Line(frame, Frames(first, last));
    });
    return lines.join(QLatin1Char('\n'));
}

QString DamagedFramesNotice::Frames(qint64 first, qint64 last)
{
    if (first == last)
        return tr("帧%1").arg(first);
    return tr("帧%1–%2").arg(first).arg(last);
}

QString DamagedFramesNotice::Line(const Incomplete &frame, const QString &frames)
{
    switch (frame.reason) {
    case Incomplete::BeamsDamaged:
    case Incomplete::TooFewBeams:
        return tr("%1已载入，但其波束数据无法读取，不含波束: %2").arg(frames, Reason(frame));
    case Incomplete::ParametersDamaged:
        // Fields whose number is none are named; the others were read.
        if (!frame.detail.isEmpty())
            return tr("%1已载入，但其帧参数有数值无法读取，没有积泥数值: %2").arg(frames, Reason(frame));
        return tr("%1已载入，但其距离、角度和量程无法读取，没有积泥数值: %2").arg(frames, Reason(frame));
    case Incomplete::ContourDamaged:
        return tr("%1已载入，但其管壁轮廓无法读取，已按波束重新找出，存储的轮廓保持不变: %2").arg(frames, Reason(frame));
    case Incomplete::NormalFlagUnknown:
    case Incomplete::JudgementDamaged:
        break;
    }
    return tr("%1已载入，但其缺陷判读无法读取，按正常显示，重新判读即可替换: %2").arg(frames, Reason(frame));
}

// Why, in words that tell the operator where to look: whether the data
// was cut short or damaged (a copy of the recording may be whole), or what
// the flag holds.
QString DamagedFramesNotice::Reason(const Incomplete &frame)
{
    switch (frame.reason) {
    case Incomplete::BeamsDamaged:
        return tr("波束数据已损坏或不完整");
    case Incomplete::TooFewBeams:
        return tr("只有%1个波束，一圈至少有%2个").arg(frame.detail).arg(CSonarFrame::kMinBeams);
    case Incomplete::ParametersDamaged:
        return UnreadText(frame, tr("帧参数已损坏或不完整"), tr("帧参数不是UTF-8文本"));
    case Incomplete::ContourDamaged:
        return UnreadText(frame, tr("管壁轮廓已损坏或不完整"), tr("管壁轮廓不是UTF-8文本"));
    case Incomplete::NormalFlagUnknown:
        if (frame.notUtf8)
            return tr("正常标记不是UTF-8文本");
        if (frame.detail.isEmpty())
            return tr("正常标记为空");
        return tr("正常标记为“%1”，应为true或false")
            .arg(frame.detail.size() > kShownFlagLength ? frame.detail.left(kShownFlagLength) + QStringLiteral("…")
                                                         : frame.detail);
    case Incomplete::JudgementDamaged:
        break;
    }
    return UnreadText(frame, tr("缺陷信息已损坏或不完整"), tr("缺陷信息不是UTF-8文本"));
}

// A record text not read: that it is no UTF-8, the number elements that
// hold none, or else that it is damaged as a whole.
QString DamagedFramesNotice::UnreadText(const Incomplete &frame, const QString &damaged, const QString &notUtf8)
{
    if (frame.notUtf8)
        return notUtf8;
    if (!frame.detail.isEmpty())
        return tr("%1不是有效数值").arg(frame.detail);
    return damaged;
}
