#ifndef FRMMESSAGEBOX_H
#define FRMMESSAGEBOX_H

#include <QDialog>

namespace Ui {
class frmMessageBox;
}

// Frameless message box over a dimmed full-screen background. It is built
// on the heap for each message and deletes itself when it closes.
class frmMessageBox : public QDialog
{
    Q_OBJECT
public:
    explicit frmMessageBox(QWidget *parent = nullptr);
    ~frmMessageBox() override;

    // type 0 information, 1 question, 2 error; any other type sets the text only
    void SetMessage(const QString &msg, int type);

private slots:
    void on_btnOk_clicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Ui::frmMessageBox *ui;
};

#endif
