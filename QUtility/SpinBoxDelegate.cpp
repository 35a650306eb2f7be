#include "SpinBoxDelegate.h"

#include "UntouchedEditor.h"

#include <QDoubleSpinBox>

SpinBoxDelegate::SpinBoxDelegate(QObject *parent)
    : QItemDelegate(parent)
{
}

void SpinBoxDelegate::setRange(double minimum, double maximum)
{
    m_min = minimum;
    m_max = maximum;
}

QWidget *SpinBoxDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                       const QModelIndex &) const
{
    auto *editor = new QDoubleSpinBox(parent);
    editor->setMinimum(m_min);
    editor->setMaximum(m_max);
    editor->setSingleStep(0.01);
    editor->installEventFilter(const_cast<SpinBoxDelegate *>(this));
    return editor;
}

void SpinBoxDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *spinBox = static_cast<QDoubleSpinBox *>(editor);
    // The spin box clamps what it cannot show; see setModelData.
    spinBox->setValue(index.model()->data(index, Qt::EditRole).toDouble());
    UntouchedEditor::remember(editor, spinBox->value());
}

void SpinBoxDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                   const QModelIndex &index) const
{
    auto *spinBox = static_cast<QDoubleSpinBox *>(editor);
    spinBox->interpretText();
    const double value = spinBox->value();
    if (UntouchedEditor::isUntouched(editor, value))
        return;
    model->setData(index, value, Qt::EditRole);
}

void SpinBoxDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                           const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}
