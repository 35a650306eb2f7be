/*
 * Declares the time cell delegate, which overrides only the three editor hooks and keeps no state
 * of its own; its format constant lives in the source file.
 */
#ifndef TIMEDELEGATE_H
#define TIMEDELEGATE_H

#include "EditorDelegate.h"

// A time-of-day cell, stored as "hh:mm:ss" text.
class TimeDelegate : public EditorDelegate
{
public:
    explicit TimeDelegate(QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
};

#endif
