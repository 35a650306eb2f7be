#ifndef OPTIONBTNDELEGATE_H
#define OPTIONBTNDELEGATE_H

#include "EditorDelegate.h"

class QPushButton;

// A text cell with a "..." button beside its line edit for picking a value elsewhere.
class OptionBtnDelegate : public EditorDelegate
{
public:
    explicit OptionBtnDelegate(QObject *parent = nullptr);
    ~OptionBtnDelegate() override;

    // The delegate's "..." button: every editor's own button clicks it, so
    // one connection to it serves all editors.
    QPushButton *button() const { return m_button; }

    bool eventFilter(QObject *object, QEvent *event) override;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

private:
    QPushButton *m_button;
};

#endif
