/*
 * Finds which project row columns the operator changed since loading, so unread columns go back
 * untouched. ChangedColumns compares against the texts ShownAs recorded, and Written drops changed
 * columns from unreadColumns.
 */
#include "ProjectRowState.h"

void ProjectRowState::ShownAs(const QMap<QString, QString> &columnTexts)
{
    m_shown = columnTexts;
}

QStringList ProjectRowState::ChangedColumns(const QMap<QString, QString> &columnTexts) const
{
    QStringList changed;
    for (auto it = columnTexts.cbegin(); it != columnTexts.cend(); ++it) {
        // A key missing from the shown texts compares as an empty string.
        if (!FromRecording() || m_shown.value(it.key()) != it.value())
            changed << it.key();
    }
    return changed;
}

bool ProjectRowState::Unread(const QString &column, const QMap<QString, QString> &columnTexts) const
{
    return unreadColumns.contains(column) && !ChangedColumns(columnTexts).contains(column);
}

void ProjectRowState::Written(const QMap<QString, QString> &columnTexts)
{
    const QStringList changed = ChangedColumns(columnTexts);
    QStringList stillUnread;
    for (const QString &column : unreadColumns) {
        if (!changed.contains(column))
            stillUnread << column;
    }
    unreadColumns = stillUnread;
    m_shown = columnTexts;
}
