/*
 * Edits a date cell with a calendar-popup date editor in one fixed format. setEditorData parses
 * the cell's display text and passes the date the editor shows to rememberShown. setModelData
 * passes writeIfEdited both the QDate and its text in the same format.
 */
#include "DateDelegate.h"

#include <QDateEdit>

namespace {
// One format both parses the cell and formats the written text, so an unchanged date is written
// back in the shape it was read.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
}

DateDelegate::DateDelegate(QObject *parent)
    : EditorDelegate(parent)
{
}

QWidget *DateDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                    const QModelIndex &) const
{
    auto *editor = new QDateEdit(parent);
    editor->setDisplayFormat(kDateFormat);
    editor->setCalendarPopup(true);
    editor->installEventFilter(const_cast<DateDelegate *>(this));
    return editor;
}

void DateDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *dateEdit = static_cast<QDateEdit *>(editor);
    const QString text = index.model()->data(index, Qt::DisplayRole).toString();
    // A text that does not parse leaves the editor on its default date.
    dateEdit->setDate(QDate::fromString(text, kDateFormat));
    // The editor's own date is remembered, not the parse result, so an unparsable cell records the
    // default date it shows.
    rememberShown(editor, dateEdit->date());
}

void DateDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                const QModelIndex &index) const
{
    const QDate date = static_cast<QDateEdit *>(editor)->date();
    writeIfEdited(editor, model, index, date, date.toString(kDateFormat));
}
