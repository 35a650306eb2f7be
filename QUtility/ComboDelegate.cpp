#include "ComboDelegate.h"

#include "UntouchedEditor.h"

#include <QComboBox>

ComboDelegate::ComboDelegate(QObject *parent)
    : QItemDelegate(parent)
{
}

void ComboDelegate::setItems(QStringList items)
{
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
    UntouchedEditor::remember(editor, combo->currentText());
}

void ComboDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                 const QModelIndex &index) const
{
    auto *combo = static_cast<QComboBox *>(editor);
    const QString text = combo->currentText();
    if (UntouchedEditor::isUntouched(editor, text))
        return;
    model->setData(index, text, Qt::EditRole);
}

void ComboDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                         const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}
