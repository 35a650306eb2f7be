/*
 * Decides, element by element, whether writing the pipeline record back keeps its stored text.
 * ShownAs records what the load displayed and Entered marks operator edits. KeptAsShown compares
 * the current field texts against both, and TextsToKeep and Unread build on it. Written resets the
 * state, so later comparisons start from what was just written.
 */
#include "PipelineRowState.h"

namespace {
const QString kTestLenKey = QStringLiteral("fTestLen");
} // namespace

void PipelineRowState::ShownAs(const QMap<QString, QString> &fieldTexts)
{
    m_shown = fieldTexts;
}

void PipelineRowState::Reshown(const QString &key, const QString &text)
{
    if (FromRecording())
        m_shown.insert(key, text);
}

void PipelineRowState::Entered(const QString &key)
{
    if (!m_entered.contains(key))
        m_entered << key;
}

bool PipelineRowState::Unchanged(const QMap<QString, QString> &fieldTexts) const
{
    // An empty shown map means the record did not come from a recording, so it always counts as
    // changed.
    return FromRecording() && m_entered.isEmpty() && fieldTexts == m_shown;
}

bool PipelineRowState::KeptAsShown(const QString &key, const QMap<QString, QString> &fieldTexts) const
{
    return FromRecording() && !m_entered.contains(key) && fieldTexts.value(key) == m_shown.value(key);
}

bool PipelineRowState::Unread(const QString &key, const QMap<QString, QString> &fieldTexts) const
{
    // A field is unread while the row was damaged or its number failed to parse, and only until
    // the operator enters or alters it.
    const bool unread = damage != Readable || unparsedKeys.contains(key);
    return unread && KeptAsShown(key, fieldTexts);
}

QMap<QString, QString> PipelineRowState::TextsToKeep(const QMap<QString, QString> &fieldTexts) const
{
    QMap<QString, QString> kept;
    for (auto it = storedTexts.cbegin(); it != storedTexts.cend(); ++it) {
        if (KeptAsShown(it.key(), fieldTexts))
            kept.insert(it.key(), it.value());
    }
    return kept;
}

void PipelineRowState::Written(const QMap<QString, QString> &fieldTexts)
{
    // A value the operator changed is read from now on; one left as shown
    // went back as stored and stays unread.
    QMap<QString, QString> kept = TextsToKeep(fieldTexts);
    QStringList stillUnparsed;
    for (const QString &key : unparsedKeys) {
        if (kept.contains(key))
            stillUnparsed << key;
    }
    // The tested length stays the frames' only while the operator keeps the shown one.
    lengthFromFrames = lengthFromFrames && KeptAsShown(kTestLenKey, fieldTexts);
    damage = Readable;
    unparsedKeys = stillUnparsed;
    storedTexts = kept;
    m_shown = fieldTexts;
    m_entered.clear();
}
