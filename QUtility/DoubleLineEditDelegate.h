#ifndef DOUBLELINEEDITDELEGATE_H
#define DOUBLELINEEDITDELEGATE_H

#include "EditorDelegate.h"

// A decimal number typed into a line edit that refuses other text.
class DoubleLineEditDelegate : public EditorDelegate
{
public:
    explicit DoubleLineEditDelegate(QObject *parent = nullptr);

    // The bounds are kept as whole numbers, truncated toward zero.
    void setRange(double minimum, double maximum, int decimals);
    int minimum() const { return m_min; }
    int maximum() const { return m_max; }
    int decimals() const { return m_decimals; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

private:
    int m_min = 0;
    int m_max = 99;
    int m_decimals = 2;
};

#endif
