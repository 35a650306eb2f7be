/*
 * Edits a cell as a decimal number. The editor is a line edit whose validator uses the stored
 * bounds and decimals. It is filled with the cell's display text, and that text goes back to the
 * model only if the operator changed it.
 */
#include "DoubleLineEditDelegate.h"

#include <QDoubleValidator>
#include <QLineEdit>

DoubleLineEditDelegate::DoubleLineEditDelegate(QObject *parent)
    : EditorDelegate(parent)
{
}

void DoubleLineEditDelegate::setRange(double minimum, double maximum, int decimals)
{
    m_min = static_cast<int>(minimum);
    m_max = static_cast<int>(maximum);
    m_decimals = decimals;
}

QWidget *DoubleLineEditDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                              const QModelIndex &) const
{
    auto *editor = new QLineEdit(parent);
    // The validator gets the truncated bounds, so after setRange(0.5, 99.9, 3) it accepts 0 to 99
    // with up to three decimals.
    editor->setValidator(new QDoubleValidator(m_min, m_max, m_decimals, editor));
    editor->installEventFilter(const_cast<DoubleLineEditDelegate *>(this));
    return editor;
}

void DoubleLineEditDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QString text = index.model()->data(index, Qt::DisplayRole).toString();
    static_cast<QLineEdit *>(editor)->setText(text);
    rememberShown(editor, text);
}

void DoubleLineEditDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                          const QModelIndex &index) const
{
    const QString text = static_cast<QLineEdit *>(editor)->text();
    // The edited text is both what is compared and what is written: a cell shown as "12.5" and
    // still reading "12.5" gets no write.
    writeIfEdited(editor, model, index, text, text);
}
