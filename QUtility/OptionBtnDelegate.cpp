#include "OptionBtnDelegate.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

OptionBtnDelegate::OptionBtnDelegate(QObject *parent)
    : EditorDelegate(parent)
    , m_button(new QPushButton)
{
}

OptionBtnDelegate::~OptionBtnDelegate()
{
    delete m_button.data();
}

QPushButton *OptionBtnDelegate::takeButton() const
{
    // The button normally survives its editors (see destroyEditor); only an
    // editor torn down with its view takes it along, and then a fresh one
    // serves editors opened elsewhere.
    if (!m_button)
        m_button = new QPushButton;
    return m_button;
}

QWidget *OptionBtnDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                         const QModelIndex &) const
{
    auto *container = new QWidget(parent);
    auto *layout = new QHBoxLayout(container);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(1);

    auto *lineEdit = new QLineEdit(container);
    QPushButton *button = takeButton();
    button->setParent(container);
    button->setText(QStringLiteral("..."));
    button->setFixedWidth(40);
    button->show();
    layout->addWidget(lineEdit);
    layout->addWidget(button);

    lineEdit->installEventFilter(const_cast<OptionBtnDelegate *>(this));
    return container;
}

void OptionBtnDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    // Take the button back before the container goes, so that the
    // connection made to it by the view holds for the next editor.
    if (m_button && m_button->parentWidget() == editor) {
        m_button->hide();
        m_button->setParent(nullptr);
    }
    QItemDelegate::destroyEditor(editor, index);
}

bool OptionBtnDelegate::eventFilter(QObject *object, QEvent *event)
{
    // Keys and focus changes of the line edit stand for the whole editor:
    // the view knows only the container, and focus moving to the button
    // stays inside it.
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
