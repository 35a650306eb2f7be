#include "OptionBtnDelegate.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

OptionBtnDelegate::OptionBtnDelegate(QObject *parent)
    : EditorDelegate(parent)
    , m_button(new QPushButton(QStringLiteral("...")))
{
    m_button->setFixedWidth(40);
}

OptionBtnDelegate::~OptionBtnDelegate()
{
    delete m_button;
}

QWidget *OptionBtnDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                         const QModelIndex &) const
{
    auto *container = new QWidget(parent);
    auto *layout = new QHBoxLayout(container);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(1);

    auto *lineEdit = new QLineEdit(container);
    // Each editor has a button of its own that goes with it; moving one
    // button between editors would tear it out of a closing editor that
    // may still hold the focus.
    auto *button = new QPushButton(QStringLiteral("..."), container);
    button->setFixedWidth(40);
    // Focus stays in the line edit. A focused button would, as its editor
    // closes, pass the focus on through the view's Tab navigation and move
    // the current cell away from where the operator went.
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QPushButton::clicked, m_button, &QPushButton::clicked);
    layout->addWidget(lineEdit);
    layout->addWidget(button);

    // The view focuses the editor it opens; typing belongs in the line edit.
    container->setFocusProxy(lineEdit);
    lineEdit->installEventFilter(const_cast<OptionBtnDelegate *>(this));
    return container;
}

bool OptionBtnDelegate::eventFilter(QObject *object, QEvent *event)
{
    // Keys and focus changes of the line edit stand for the whole editor:
    // the view knows only the container.
    if (qobject_cast<QLineEdit *>(object) && object->parent())
        return QItemDelegate::eventFilter(object->parent(), event);
    return QItemDelegate::eventFilter(object, event);
}

void OptionBtnDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QString text = index.model()->data(index, Qt::DisplayRole).toString();
    editor->findChild<QLineEdit *>()->setText(text);
    rememberShown(editor, text);
}

void OptionBtnDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                     const QModelIndex &index) const
{
    const QString text = editor->findChild<QLineEdit *>()->text();
    writeIfEdited(editor, model, index, text, text);
}
