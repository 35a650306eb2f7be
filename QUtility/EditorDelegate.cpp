/*
 * Keeps on each editor, as a dynamic property, the value it was filled with, and compares against
 * it before writing back; every editor is laid exactly over its cell's rectangle.
 */
#include "EditorDelegate.h"

#include <QWidget>

namespace {
const char kShownValue[] = "ardvaneShownValue";
}

EditorDelegate::EditorDelegate(QObject *parent)
    : QItemDelegate(parent)
{
}

void EditorDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                          const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

void EditorDelegate::rememberShown(QWidget *editor, const QVariant &shown)
{
    editor->setProperty(kShownValue, shown);
}

void EditorDelegate::writeIfEdited(QWidget *editor, QAbstractItemModel *model,
                                   const QModelIndex &index, const QVariant &shown,
                                   const QVariant &value)
{
    const QVariant remembered = editor->property(kShownValue);
    // An editor never passed to rememberShown has no such property, so it always writes; one
    // filled with "7" and still showing "7" writes nothing.
    if (remembered.isValid() && remembered == shown)
        return;
    model->setData(index, value, Qt::EditRole);
}
