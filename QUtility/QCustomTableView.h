#ifndef QCUSTOMTABLEVIEW_H
#define QCUSTOMTABLEVIEW_H

#include <QStringList>
#include <QTableView>

class QStandardItemModel;

// Table of whole-row selection without headers whose cells are edited
// through delegates installed per row or per column; a row delegate wins
// over a column delegate on the cells they share.
class QCustomTableView : public QTableView
{
    Q_OBJECT
public:
    explicit QCustomTableView(QWidget *parent = nullptr);
    ~QCustomTableView() override;

    void setItemReadOnlyForCol(int column);
    void setItemReadOnlyForRow(int row);
    void setItemWithComboForRow(int row, QStringList items);
    void ChangeItemWithComboForRow(int row, QStringList items);
    void setItemWithDateForRow(int row);
    void setItemWithBtnForRow(int row);

    // Cell text of the demonstration table; empty before init.
    QString GetItemData(int row, int column) const;
    // Fills the view with a self-contained demonstration table.
    void init(QStringList items);

signals:
    void OnOptionBtnClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QStandardItemModel *m_demoModel = nullptr;
};

#endif
