/*
 * Drives a firmware update from one window: the fields hold the head's address, port and firmware
 * file, and the update button copies them into the TCP transport and the Xymodem sender, then runs
 * the transfer to the end on the UI thread. Both transports are created and owned here, but only
 * the TCP one is handed to the sender. bUpdating marks the blocking run, so a close request made
 * meanwhile is kept in bCloseWhenDone and carried out once the run returns.
 */
#include "MainWindow.h"

#include "DeviceAddress.h"
#include "TcpCom.h"
#include "UdpCom.h"
#include "Xymodem.h"
#include "ui_MainWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace {
const int kHighestPort = 65535;

// The default firmware file sits next to the executable.
QString DefaultFirmwarePath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("firmware.bin"));
}
} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent),
      modem(nullptr),
      pUdpCom(nullptr),
      pTcpCom(nullptr),
      nServerPort(0),
      ui(new Ui_MainWindow)
{
    ui->setupUi(this);
    // The UDP transport is only created, closed and deleted here; nothing else in this window uses
    // it.
    pUdpCom = new UdpCom;
    pTcpCom = new TcpCom;
    bShowUpdateLog = false;
    bSendUpdateCmd = true;
    ui->bSendZEKUPDATE->setChecked(true);
    strFilePath = DefaultFirmwarePath();
    const DeviceAddress head = DeviceAddress::DefaultSonarHead();
    strServerIP = head.strHost;
    nServerPort = head.nPort;
    ShowSettings();
    modem = new Xymodem;
    modem->SetCom(pTcpCom);
    modem->SetFile(strFilePath);
}

MainWindow::~MainWindow()
{
    // The sender's link is closed before the transports are closed and deleted, so it never
    // touches a deleted transport.
    modem->CloseCom();
    pUdpCom->Close();
    pTcpCom->Close();
    delete modem;
    delete pUdpCom;
    delete pTcpCom;
    delete ui;
}

bool MainWindow::IsUpdating() const
{
    return bUpdating;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!bUpdating) {
        event->accept();
        return;
    }
    // The transfer runs inside this very call stack; tearing the window down
    // now would pull the transport from under it.
    if (!bCloseWhenDone)
        AppendLine(tr("正在升级,升级结束后关闭窗口..."));
    // Set every time, but the notice is logged only on the first deferred close.
    bCloseWhenDone = true;
    event->ignore();
}

void MainWindow::on_SelFileBtn_clicked()
{
    const QString chosen = QFileDialog::getOpenFileName(this, tr("sel file"), strFilePath);
    if (chosen.isEmpty())
        return;
    strFilePath = chosen;
    ui->strBinFilePath->setText(strFilePath);
}

void MainWindow::on_ClearList_clicked()
{
    ui->listLog->clear();
}

void MainWindow::on_bShowLog_clicked()
{
    // The toggle is mirrored into the transport so its byte trace follows the log switch.
    bShowUpdateLog = !bShowUpdateLog;
    pTcpCom->SetTrace(bShowUpdateLog);
}

void MainWindow::on_bSendZEKUPDATE_clicked()
{
    // Passed to modem->start on the next run.
    bSendUpdateCmd = !bSendUpdateCmd;
    qDebug() << "bSendZEKUPDATE:" << bSendUpdateCmd;
}

void MainWindow::on_pushButton_clicked()
{
    ReadSettingsFromUi();
    // Returns without a message; a non-numeric port reads as 0 and ends here.
    if (strFilePath.isEmpty() || strServerIP.isEmpty() || nServerPort <= 0)
        return;
    if (nServerPort > kHighestPort) {
        // quint16 would silently wrap it onto some other port.
        AppendLine(tr("端口号超出范围,请输入1到65535之间的端口号"));
        return;
    }
    RunUpdate();
    if (bCloseWhenDone)
        close();
}

void MainWindow::ShowSettings()
{
    ui->strBinFilePath->setText(strFilePath);
    ui->strIP->setText(strServerIP);
    ui->nPort->setText(QString::number(nServerPort));
}

void MainWindow::ReadSettingsFromUi()
{
    strFilePath = ui->strBinFilePath->text();
    strServerIP = ui->strIP->text();
    // toInt gives 0 on text that is not a number, e.g. "abc" or an empty field.
    nServerPort = ui->nPort->text().toInt(nullptr, 10);
}

void MainWindow::RunUpdate()
{
    ui->listLog->clear();
    AppendLine(tr("开始更新固件,请等待..."));
    AppendLine(QStringLiteral("[Start]:%1 %2").arg(strServerIP).arg(nServerPort));
    // File and peer are set anew on each run, so edits made since the last run take effect.
    modem->SetFile(strFilePath);
    pTcpCom->SetPeer(strServerIP, nServerPort);

    // Raised before the blocking call, so closeEvent during the transfer defers instead of
    // closing.
    bUpdating = true;
    ui->pushButton->setEnabled(false);
    // Its dialog would run inside the transfer's wait and stall the head.
    ui->SelFileBtn->setEnabled(false);
    // Blocks until the transfer ends; 0 means success, any other value is an error code from the
    // sender.
    const int result = modem->start(bSendUpdateCmd);
    // Whatever the outcome, the link ends with the run: a head left
    // connected after a failure would go on streaming into the log.
    modem->CloseCom();
    ui->SelFileBtn->setEnabled(true);
    ui->pushButton->setEnabled(true);
    // Cleared only after the link is closed, so a deferred close in on_pushButton_clicked comes
    // after cleanup.
    bUpdating = false;
    qDebug() << "modem->start ret:" << result;
    ShowResult(result);
}

void MainWindow::ShowResult(int result)
{
    if (result != 0) {
        AppendLine(modem->GetLastErrorInfo() + QStringLiteral(" ErrorCode:") + QString::number(result));
        AppendLine(tr("更新失败,请重试"));
    } else {
        AppendLine(tr("更新成功，请重启设备"));
        QMessageBox::information(this, QStringLiteral("Kobbel"), tr("更新成功，请重启设备"), QMessageBox::Yes);
    }
    // The sender's log is shown only when the log switch is on, after the result lines.
    if (bShowUpdateLog) {
        AppendLine(QString());
        AppendLine(QStringLiteral("\r\n更新日志信息:"));
        AppendLine(modem->GetLog());
    }
}

void MainWindow::AppendLine(const QString &line)
{
    ui->listLog->addItem(line);
}
