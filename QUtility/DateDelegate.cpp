#include "DateDelegate.h"

#include "UntouchedEditor.h"

#include <QDateEdit>

namespace {
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
}

DateDelegate::DateDelegate(QObject *parent)
    : QItemDelegate(parent)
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
    UntouchedEditor::remember(editor, dateEdit->date());
}

void DateDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                const QModelIndex &index) const
{
    const QDate date = static_cast<QDateEdit *>(editor)->date();
    if (UntouchedEditor::isUntouched(editor, date))
        return;
    model->setData(index, date.toString(kDateFormat), Qt::EditRole);
}

void DateDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                        const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}
