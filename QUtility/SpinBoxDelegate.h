/*
 * Declares the spin box delegate, whose range is 1.0 to 100.0 until setRange changes it; minimum
 * and maximum read the stored bounds back as given.
 */
#ifndef SPINBOXDELEGATE_H
#define SPINBOXDELEGATE_H

#include "EditorDelegate.h"

// A decimal number picked with a spin box in steps of 0.01.
class SpinBoxDelegate : public EditorDelegate
{
public:
    explicit SpinBoxDelegate(QObject *parent = nullptr);

    // Takes effect only for editors created afterwards; an open editor keeps the range it was
    // built with.
    void setRange(double minimum, double maximum);
    double minimum() const { return m_min; }
    double maximum() const { return m_max; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

private:
    double m_min = 1.0;
    double m_max = 100.0;
};

#endif
