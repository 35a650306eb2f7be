/*
 * Edits a cell's number in a QDoubleSpinBox bounded by the delegate's stored range. createEditor
 * copies m_min and m_max into each new spin box. setEditorData records the value the spin box ends
 * up showing, and setModelData passes the committed value to writeIfEdited so it can be compared
 * with that record.
 */
#include "SpinBoxDelegate.h"

#include <QDoubleSpinBox>

SpinBoxDelegate::SpinBoxDelegate(QObject *parent)
    : EditorDelegate(parent)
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
    // The delegate watches the editor's events; the const_cast is needed because createEditor is
    // const while installEventFilter takes a non-const object.
    editor->installEventFilter(const_cast<SpinBoxDelegate *>(this));
    return editor;
}

void SpinBoxDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *spinBox = static_cast<QDoubleSpinBox *>(editor);
    // The spin box clamps a value outside its range; left alone, the clamped
    // value is never written back.
    spinBox->setValue(index.model()->data(index, Qt::EditRole).toDouble());
    // With the default range of 1 to 100, a cell holding 250 shows 100, and 100 is what gets
    // remembered.
    rememberShown(editor, spinBox->value());
}

void SpinBoxDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                   const QModelIndex &index) const
{
    auto *spinBox = static_cast<QDoubleSpinBox *>(editor);
    // Commits text still being typed, so value() reflects it rather than the last stepped value.
    spinBox->interpretText();
    const double value = spinBox->value();
    writeIfEdited(editor, model, index, value, value);
}
