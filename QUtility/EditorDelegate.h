#ifndef EDITORDELEGATE_H
#define EDITORDELEGATE_H

#include <QItemDelegate>

// Base of the delegates that open an editor over the cell. An editor the
// operator left alone writes nothing back: otherwise moving through a table
// would overwrite a value the editor cannot show (a combo text outside its
// list, a date that does not parse, a number outside the spin box's range)
// with the editor's stand-in.
class EditorDelegate : public QItemDelegate
{
public:
    explicit EditorDelegate(QObject *parent = nullptr);

    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

protected:
    // Call at the end of setEditorData with what the editor now shows.
    static void rememberShown(QWidget *editor, const QVariant &shown);
    // Writes `value` with the edit role unless the editor still shows what
    // it was filled with.
    static void writeIfEdited(QWidget *editor, QAbstractItemModel *model,
                              const QModelIndex &index, const QVariant &shown,
                              const QVariant &value);
};

#endif
