#ifndef SONARUPLOADDLG_H
#define SONARUPLOADDLG_H

#include <QDialog>

namespace Ui {
class SonarUploadDlg;
}

// The operator's window for sending the open recording to the inspection
// data service: one press sends the project, the pipeline, every frame and
// the end message, stopping at the first step the service does not accept,
// and lists one line per finished step under the earlier runs.
class SonarUploadDlg : public QDialog
{
    Q_OBJECT
public:
    explicit SonarUploadDlg(QWidget *parent = nullptr);
    ~SonarUploadDlg() override;

    // Limits of every exchange of the uploads started from here, in
    // milliseconds; the client's own limits until this is called.
    void SetTimeOuts(int nConnectMs, int nSendRecvMs);

public slots:
    // Refused while an upload runs: the window stays open, and modal, until
    // the run has ended.
    void reject() override;

private slots:
    void on_SendBtn_clicked();
    void on_ClearBtn_clicked();

private:
    void AddLine(const QString &line);
    void SetSending(bool sending);

    Ui::SonarUploadDlg *ui;
    bool m_bSending = false;
    int m_nConnectMs = -1;
    int m_nSendRecvMs = -1;
};

#endif // SONARUPLOADDLG_H
