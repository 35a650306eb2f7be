/*
 * Declares a delegate whose cells take one text from a list set by setItems. The list is copied
 * into each new editor, and a cell whose text is not in it opens with nothing selected.
 */
#ifndef COMBODELEGATE_H
#define COMBODELEGATE_H

#include "EditorDelegate.h"

#include <QStringList>

// A cell chosen from a fixed list of texts.
class ComboDelegate : public EditorDelegate
{
public:
    explicit ComboDelegate(QObject *parent = nullptr);

    void setItems(QStringList items);
    QStringList items() const { return m_items; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

private:
    QStringList m_items;
};

#endif
