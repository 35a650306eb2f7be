#pragma once

#include <QMainWindow>
#include <QString>

class QCloseEvent;
class TcpCom;
class UdpCom;
class Ui_MainWindow;
class Xymodem;

// The updater's only window: the head's address and port, the firmware
// file, two switches, the update button and the list of what happened.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    bool IsUpdating() const;

protected:
    // While an update runs the window stays until the run has ended.
    void closeEvent(QCloseEvent *event) override;

private slots:
    void on_SelFileBtn_clicked();
    void on_ClearList_clicked();
    void on_bShowLog_clicked();
    void on_bSendZEKUPDATE_clicked();
    void on_pushButton_clicked();

private:
    void ShowSettings();
    void ReadSettingsFromUi();
    void RunUpdate();
    void ShowResult(int result);
    void AppendLine(const QString &line);

    Xymodem *modem;
    UdpCom *pUdpCom;
    TcpCom *pTcpCom;
    bool bSendUpdateCmd = true;
    bool bShowUpdateLog = false;
    QString strFilePath;
    QString strServerIP;
    int nServerPort;
    Ui_MainWindow *ui;
    bool bUpdating = false;
    bool bCloseWhenDone = false;
};
