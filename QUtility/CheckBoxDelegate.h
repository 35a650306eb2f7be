#ifndef CHECKBOXDELEGATE_H
#define CHECKBOXDELEGATE_H

#include <QStyledItemDelegate>

// Shows the cells of one column as a painted check box that the operator
// toggles with a click inside the box or with Space.
class CheckBoxDelegate : public QStyledItemDelegate
{
public:
    explicit CheckBoxDelegate(QObject *parent = nullptr);

    void setColumn(int column);
    int column() const { return m_column; }

    // The style's check box indicator, centred in the cell.
    static QRect CheckBoxRect(const QStyleOptionViewItem &option);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model,
                     const QStyleOptionViewItem &option, const QModelIndex &index) override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;

private:
    bool isCheckColumn(const QModelIndex &index) const;
    // Whether the event asks for a toggle; sets `consumed` for events that
    // are swallowed without one.
    static bool asksForToggle(const QEvent *event, const QStyleOptionViewItem &option,
                              bool *consumed);

    int m_column = -1; // no column until setColumn
};

#endif
