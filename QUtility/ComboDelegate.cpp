/*
 * Edits a cell with a combo box filled from the delegate's item list. createEditor builds the box
 * and makes the delegate its event filter. setEditorData selects the cell's display text and
 * passes the shown text to rememberShown, and setModelData passes the current text to
 * writeIfEdited as both value and text.
 */
#include "ComboDelegate.h"

#include <QComboBox>

ComboDelegate::ComboDelegate(QObject *parent)
    : EditorDelegate(parent)
{
}

void ComboDelegate::setItems(QStringList items)
{
    // Only editors made after this call get the new list; an open combo keeps its items.
    m_items = items;
}

QWidget *ComboDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                     const QModelIndex &) const
{
    auto *editor = new QComboBox(parent);
    editor->addItems(m_items);
    editor->installEventFilter(const_cast<ComboDelegate *>(this));
    return editor;
}

void ComboDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *combo = static_cast<QComboBox *>(editor);
    const QString text = index.model()->data(index, Qt::DisplayRole).toString();
    // A text outside the list selects nothing (-1).
    combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    rememberShown(editor, combo->currentText());
}

void ComboDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                 const QModelIndex &index) const
{
    auto *combo = static_cast<QComboBox *>(editor);
    const QString text = combo->currentText();
    writeIfEdited(editor, model, index, text, text);
}
