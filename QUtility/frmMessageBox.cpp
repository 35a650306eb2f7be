#include "frmMessageBox.h"
#include "ui_frmMessageBox.h"

#include "myHelper.h"

frmMessageBox::frmMessageBox(QWidget *parent)
    : QDialog(parent), ui(new Ui::frmMessageBox)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::close);

    setWindowFlags(Qt::FramelessWindowHint | Qt::Dialog);
    setWindowOpacity(0.95);
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);

    myHelper::FormInCenter(ui->widget, QSize(600, 400));
    myHelper::FormInCenter(this, 1.0f, 1.0f);
}

frmMessageBox::~frmMessageBox()
{
    delete ui;
}

void frmMessageBox::SetMessage(const QString &msg, int type)
{
    struct Kind {
        const char *title;
        const char *iconStyle;
        bool cancelVisible;
    };
    static const Kind kinds[] = {
        {QT_TR_NOOP("提示"), "border-image: url(:/MsgImage/QUtility/MessageBox/info.png);", false},
        {QT_TR_NOOP("询问"), "border-image: url(:/MsgImage/QUtility/MessageBox/question.png);", true},
        {QT_TR_NOOP("错误"), "border-image: url(:/MsgImage/QUtility/MessageBox/error.png);", false},
    };
    if (type >= 0 && type <= 2) {
        const Kind &kind = kinds[type];
        ui->labIcoMain->setStyleSheet(kind.iconStyle);
        ui->lab_Title->setText(tr(kind.title));
        ui->btnCancel->setVisible(kind.cancelVisible);
    }
    ui->labInfo->setText(msg);
}

void frmMessageBox::on_btnOk_clicked()
{
    done(1);
    close();
}

void frmMessageBox::paintEvent(QPaintEvent *)
{
    // the dimmed background and the panel are painted by their own widgets
}
