/*
 * Draws the cells of one chosen column as centred check boxes and toggles them in place; every
 * other column goes to QStyledItemDelegate unchanged. paint fills the cell's panel, then draws the
 * box at CheckBoxRect. editorEvent asks asksForToggle whether the event calls for a toggle: a
 * left-button release inside that same rectangle, or Space or Select. It then writes the flipped
 * value back, and createEditor gives the column no editor. The box state is read from the display
 * role as a bool and written as 1 or 0 in the edit role.
 */
#include "CheckBoxDelegate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

CheckBoxDelegate::CheckBoxDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

void CheckBoxDelegate::setColumn(int column)
{
    // A negative or out-of-range column matches no cell, so the delegate then behaves as a plain
    // styled delegate.
    m_column = column;
}

bool CheckBoxDelegate::isCheckColumn(const QModelIndex &index) const
{
    return index.isValid() && index.column() == m_column;
}

QRect CheckBoxDelegate::CheckBoxRect(const QStyleOptionViewItem &option)
{
    // Only the indicator's size is taken from the style; its position is recomputed. For example,
    // a 100×24 cell at (0,0) with a 13×13 indicator gives a top-left of (50-6, 12-6) = (44,6),
    // using integer division.
    QStyleOptionButton button;
    const QRect indicator =
        QApplication::style()->subElementRect(QStyle::SE_CheckBoxIndicator, &button);
    const QPoint topLeft(option.rect.x() + option.rect.width() / 2 - indicator.width() / 2,
                         option.rect.y() + option.rect.height() / 2 - indicator.height() / 2);
    return QRect(topLeft, indicator.size());
}

void CheckBoxDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    if (!isCheckColumn(index)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The cell's own background first, so that the selected row and the
    // alternating colours run through the check column too.
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    cell.text.clear();
    const QWidget *widget = option.widget;
    QStyle *cellStyle = widget ? widget->style() : QApplication::style();
    cellStyle->drawPrimitive(QStyle::PE_PanelItemViewItem, &cell, painter, widget);

    // QVariant::toBool counts true, non-zero numbers and any text other than "", "0" or "false" as
    // checked.
    const bool on = index.data(Qt::DisplayRole).toBool();
    QStyleOptionButton box;
    box.state = QStyle::State_Enabled | (on ? QStyle::State_On : QStyle::State_Off);
    box.rect = CheckBoxRect(option);
    // The box is drawn with the application style, the same style CheckBoxRect measures, so the
    // drawn box and the clickable area agree.
    QApplication::style()->drawControl(QStyle::CE_CheckBox, &box, painter);
}

bool CheckBoxDelegate::asksForToggle(const QEvent *event, const QStyleOptionViewItem &option,
                                     bool *consumed)
{
    *consumed = false;
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        const auto *mouse = static_cast<const QMouseEvent *>(event);
        *consumed = true;
        return mouse->button() == Qt::LeftButton
            && event->type() == QEvent::MouseButtonRelease
            && CheckBoxRect(option).contains(mouse->pos());
    }
    case QEvent::KeyPress: {
        const int key = static_cast<const QKeyEvent *>(event)->key();
        // Other keys leave consumed false and go back to the view.
        return key == Qt::Key_Space || key == Qt::Key_Select;
    }
    default:
        return false;
    }
}

bool CheckBoxDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                   const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (!isCheckColumn(index))
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    if (!event || !model)
        return false;
    bool consumed = false;
    if (!asksForToggle(event, option, &consumed))
        return consumed;
    const bool on = index.data(Qt::DisplayRole).toBool();
    // The model's answer is returned, so a model that refuses the write leaves the box as it was.
    return model->setData(index, on ? 0 : 1, Qt::EditRole);
}

QWidget *CheckBoxDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    // The box is the editor: a line edit over it would let any text into a
    // yes/no cell.
    if (isCheckColumn(index))
        return nullptr;
    return QStyledItemDelegate::createEditor(parent, option, index);
}
