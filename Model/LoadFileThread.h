#ifndef LOADFILETHREAD_H
#define LOADFILETHREAD_H

#include <QString>
#include <QThread>

class CRecordingFiles;

// Loads a recording on a thread of its own while the GUI thread waits in
// a modal wait box. The owner starts it, runs the wait box until
// closeScrolDlg() closes it, waits for the thread to end and only then
// reads bResult. A failed load is shown to the operator in a question box
// on the GUI thread, with the recording file's error text; frames left out
// of a load are named in an information box.
class LoadFileThread : public QThread
{
    Q_OBJECT
public:
    // Loads into the document g_SonarDoc.
    LoadFileThread(QString path, QObject *parent);
    LoadFileThread(CRecordingFiles &files, QString path, QObject *parent);

    bool bResult;
    QString strFilePath;
    QString strErrorInfo;   // why the load failed; read after the thread ended
    QString strNoticeInfo;  // the damaged frames a successful load left out

signals:
    void closeScrolDlg();
    void loadFailed(QString error);
    void loadNotice(QString notice);

protected:
    void run() override;

private:
    CRecordingFiles &m_files;
};

#endif
