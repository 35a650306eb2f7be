#include "SonarUploadDlg.h"
#include "ui_SonarUploadDlg.h"

#include "CSonarUploadWBS.h"

#include <QEventLoop>

#include <functional>
#include <thread>

namespace {
// Runs the exchange on a thread of its own while this thread's event loop
// keeps turning, so the window paints and shows each step's line as it
// ends. Only the socket work moves: the texts are built, and the document
// read, on the calling thread before and after. The thread's end (join) is
// what hands the request and the answer back.
int RunBesideEventLoop(const std::function<int()> &exchange)
{
    QEventLoop loop;
    int status = 0;
    std::thread worker([&] {
        status = exchange();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    return status;
}
} // namespace

SonarUploadDlg::SonarUploadDlg(QWidget *parent)
    : QDialog(parent), ui(new Ui::SonarUploadDlg)
{
    ui->setupUi(this);
}

SonarUploadDlg::~SonarUploadDlg()
{
    delete ui;
}

void SonarUploadDlg::SetTimeOuts(int nConnectMs, int nSendRecvMs)
{
    m_nConnectMs = nConnectMs;
    m_nSendRecvMs = nSendRecvMs;
}

void SonarUploadDlg::reject()
{
    if (m_bSending)
        return;
    QDialog::reject();
}

void SonarUploadDlg::AddLine(const QString &line)
{
    ui->LogListWidget->addItem(line);
    ui->LogListWidget->scrollToBottom();
}

void SonarUploadDlg::SetSending(bool sending)
{
    m_bSending = sending;
    ui->SendBtn->setEnabled(!sending);
    ui->ClearBtn->setEnabled(!sending);
}

void SonarUploadDlg::on_SendBtn_clicked()
{
    if (m_bSending)
        return;
    AddLine(tr("Start Send Data"));
    SetSending(true);
    {
        CSonarUploadWBS client;
        if (m_nConnectMs >= 0)
            client.SetTimeOuts(m_nConnectMs, m_nSendRecvMs);
        client.SetExchangeRunner(RunBesideEventLoop);
        // In this order, each only after the one before was accepted.
        bool (CSonarUploadWBS::*const steps[])() = {
            &CSonarUploadWBS::sendSonarProjectParam, &CSonarUploadWBS::sendSonarPipelineParam,
            &CSonarUploadWBS::sendSonarFrame, &CSonarUploadWBS::sendSonarEndMsg};
        for (const auto step : steps) {
            const bool accepted = (client.*step)();
            AddLine(client.GetLastErrorInfo());
            if (!accepted)
                break;
        }
    }
    SetSending(false);
}

void SonarUploadDlg::on_ClearBtn_clicked()
{
    ui->LogListWidget->clear();
}
