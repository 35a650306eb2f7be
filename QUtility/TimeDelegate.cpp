/*
 * Edits a time-of-day cell that the model holds as text, through a QTimeEdit using one hh:mm:ss
 * format for both reading and writing. setEditorData parses the cell's display text with that
 * format and remembers the time the editor then holds. setModelData passes both the QTime and its
 * formatted text to writeIfEdited.
 */
#include "TimeDelegate.h"

#include <QTimeEdit>

namespace {
const QString kTimeFormat = QStringLiteral("hh:mm:ss");
}

TimeDelegate::TimeDelegate(QObject *parent)
    : EditorDelegate(parent)
{
}

QWidget *TimeDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                    const QModelIndex &) const
{
    auto *editor = new QTimeEdit(parent);
    editor->setDisplayFormat(kTimeFormat);
    editor->setCalendarPopup(true);
    editor->installEventFilter(const_cast<TimeDelegate *>(this));
    return editor;
}

void TimeDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *timeEdit = static_cast<QTimeEdit *>(editor);
    const QString text = index.model()->data(index, Qt::DisplayRole).toString();
    // Text that does not match the format, such as "09:05" without seconds, gives an invalid
    // QTime; the time remembered is read back from the editor afterwards.
    timeEdit->setTime(QTime::fromString(text, kTimeFormat));
    rememberShown(editor, timeEdit->time());
}

void TimeDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                const QModelIndex &index) const
{
    const QTime time = static_cast<QTimeEdit *>(editor)->time();
    writeIfEdited(editor, model, index, time, time.toString(kTimeFormat));
}
