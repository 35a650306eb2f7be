/*
 * Declares a delegate for date cells: the model keeps the date as text in one fixed format, and
 * editing goes through a date editor with a calendar popup.
 */
#ifndef DATEDELEGATE_H
#define DATEDELEGATE_H

#include "EditorDelegate.h"

// A date cell, stored as "yyyy-MM-dd" text.
class DateDelegate : public EditorDelegate
{
public:
    explicit DateDelegate(QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
};

#endif
