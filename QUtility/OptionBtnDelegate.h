#ifndef OPTIONBTNDELEGATE_H
#define OPTIONBTNDELEGATE_H

#include "EditorDelegate.h"

#include <QPointer>

class QPushButton;

// A text cell with a "..." button beside its line edit for picking a value elsewhere.
class OptionBtnDelegate : public EditorDelegate
{
public:
    explicit OptionBtnDelegate(QObject *parent = nullptr);
    ~OptionBtnDelegate() override;

    // The one "..." button, moved into whichever editor is open.
    QPushButton *button() const { return m_button; }

    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;
    bool eventFilter(QObject *object, QEvent *event) override;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

private:
    QPushButton *takeButton() const;

    mutable QPointer<QPushButton> m_button;
};

#endif
