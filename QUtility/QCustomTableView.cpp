/*
 * Sets up a table view whose cells are edited through delegates. Each setter installs one new
 * delegate, owned by the view, for a row or a column. init builds a demonstration model with a
 * delegate per column. A press of the left button selects the row under the cursor and emits
 * clicked before the base class handles the press.
 */
#include "QCustomTableView.h"

#include "ComboDelegate.h"
#include "DateDelegate.h"
#include "DoubleLineEditDelegate.h"
#include "OptionBtnDelegate.h"
#include "ReadOnlyDelegate.h"
#include "SpinBoxDelegate.h"
#include "TimeDelegate.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardItemModel>

// Delegates are children of the view: Qt does not own them, and a replaced
// delegate may still serve an open editor, so each lives as long as the view.

QCustomTableView::QCustomTableView(QWidget *parent)
    : QTableView(parent)
{
    horizontalHeader()->setVisible(false);
    verticalHeader()->setVisible(false);
    setAlternatingRowColors(true);
    // Any trigger, a single click included, opens the cell's editor.
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}

QCustomTableView::~QCustomTableView() = default;

void QCustomTableView::setItemReadOnlyForCol(int column)
{
    setItemDelegateForColumn(column, new ReadOnlyDelegate(this));
}

void QCustomTableView::setItemReadOnlyForRow(int row)
{
    setItemDelegateForRow(row, new ReadOnlyDelegate(this));
}

void QCustomTableView::setItemWithComboForRow(int row, QStringList items)
{
    auto *delegate = new ComboDelegate(this);
    delegate->setItems(items);
    setItemDelegateForRow(row, delegate);
}

void QCustomTableView::ChangeItemWithComboForRow(int row, QStringList items)
{
    // Does nothing when the row has no delegate of its own, or when its delegate is not a combo
    // one, as after setItemReadOnlyForRow.
    if (auto *combo = dynamic_cast<ComboDelegate *>(itemDelegateForRow(row)))
        combo->setItems(items);
}

void QCustomTableView::setItemWithDateForRow(int row)
{
    setItemDelegateForRow(row, new DateDelegate(this));
}

void QCustomTableView::setItemWithBtnForRow(int row)
{
    auto *delegate = new OptionBtnDelegate(this);
    // Every editor button in that row clicks the delegate's button, so a click on any of them
    // emits OnOptionBtnClicked.
    connect(delegate->button(), &QPushButton::clicked, this,
            &QCustomTableView::OnOptionBtnClicked);
    setItemDelegateForRow(row, delegate);
}

QString QCustomTableView::GetItemData(int row, int column) const
{
    if (!m_demoModel)
        return QString();
    return m_demoModel->data(m_demoModel->index(row, column), Qt::DisplayRole).toString();
}

void QCustomTableView::init(QStringList items)
{
    resize(600, 300);
    // The old model is deleted only after the view has switched to the new one, so the view never
    // holds a deleted model; on a first call the pointer is null and deleting it does nothing.
    QStandardItemModel *previous = m_demoModel;
    m_demoModel = new QStandardItemModel(4, 6, this);
    setModel(m_demoModel);
    delete previous;

    verticalHeader()->setVisible(false);
    const QStringList headers = {tr("姓名"), tr("生日"), tr("职业"),
                                 tr("收入"), tr("日期"), tr("时间")};
    for (int column = 0; column < headers.size(); ++column)
        m_demoModel->setHeaderData(column, Qt::Horizontal, headers.at(column));
    horizontalHeader()->setVisible(false);
    setAlternatingRowColors(true);
    setEditTriggers(QAbstractItemView::AllEditTriggers);

    // Column 0 opens no editor; the others get, in order, a decimal line edit limited to 0 to 999
    // with six decimals, a spin box, a combo of the given items, a date and a time editor.
    setItemDelegateForColumn(0, new ReadOnlyDelegate(this));
    auto *decimals = new DoubleLineEditDelegate(this);
    decimals->setRange(0, 999, 6);
    setItemDelegateForColumn(1, decimals);
    setItemDelegateForColumn(2, new SpinBoxDelegate(this));
    auto *combo = new ComboDelegate(this);
    combo->setItems(items);
    setItemDelegateForColumn(3, combo);
    setItemDelegateForColumn(4, new DateDelegate(this));
    setItemDelegateForColumn(5, new TimeDelegate(this));

    for (int row = 0; row < m_demoModel->rowCount(); ++row) {
        for (int column = 0; column < m_demoModel->columnCount(); ++column) {
            // The second column starts at the number 0, the others at the row and the column
            // joined as text: row 2, column 3 holds "23".
            const QVariant value = column == 1 ? QVariant(0) : QVariant(QString("%1%2").arg(row).arg(column));
            m_demoModel->setData(m_demoModel->index(row, column), value, Qt::EditRole);
        }
    }
}

void QCustomTableView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // Listeners act on the row at the press, before the view's own
        // handling opens an editor or waits for the release.
        const QModelIndex index = indexAt(event->pos());
        // A press below the last row gives an invalid index whose row is -1, and that index is
        // still emitted.
        selectRow(index.row());
        emit clicked(index);
    }
    QTableView::mousePressEvent(event);
}
