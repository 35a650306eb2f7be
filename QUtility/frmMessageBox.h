#ifndef FRMMESSAGEBOX_H
#define FRMMESSAGEBOX_H

#include <QDialog>
#include <QRect>

namespace Ui {
class frmMessageBox;
}

// Frameless message box over a dimmed full-screen background. It is built
// on the heap for each message and deletes itself when it closes.
//
// The message panel keeps the form's size and place while its text fits.
// A longer text (a list of damaged frames, a long path) grows the panel,
// first downwards, then sideways, up to the screen's available area; what
// still does not fit scrolls inside the panel, below the title and above
// the buttons, which stay in view.
class frmMessageBox : public QDialog
{
    Q_OBJECT
public:
    explicit frmMessageBox(QWidget *parent = nullptr);
    ~frmMessageBox() override;

    // type 0 information, 1 question, 2 error; any other type sets the text only
    void SetMessage(const QString &msg, int type);
    // Sizes and places the panel for its text within an area given in
    // screen coordinates; SetMessage does it for the primary screen's
    // available area.
    void FitPanel(const QRect &available);

private slots:
    void on_btnOk_clicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void SetStandardIcon(int type);
    // The form's spacers between the text and the buttons, or none.
    void SetSpacersCollapsed(bool collapsed);
    // Lays the panel out now, outside in, so its parts' sizes can be read
    // before the box is shown.
    void LayOutPanel();
    // The room for the text in a panel of that size, and whether the text
    // fits it without scrolling; both leave the panel at that size.
    QSize TextArea(const QSize &panel);
    bool TextFits(const QSize &panel);

    Ui::frmMessageBox *ui;
    QRect m_formPanel;    // the form's panel where FormInCenter put it
};

#endif
