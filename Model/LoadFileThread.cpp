#include "LoadFileThread.h"

#include "CRecordingFiles.h"
#include "CSonarModelDoc.h"
#include "myHelper.h"

#include <QCoreApplication>

LoadFileThread::LoadFileThread(QString path, QObject *parent)
    : LoadFileThread(g_SonarDoc.RecordingFiles(), path, parent)
{
}

LoadFileThread::LoadFileThread(CRecordingFiles &files, QString path, QObject *parent)
    : QThread(parent), bResult(false), strFilePath(path), m_files(files)
{
    // The application is the receiver, not this thread object: the owner
    // destroys the thread right after the load, and the box must still
    // come up on the GUI thread once the loader has reported.
    if (QCoreApplication *app = QCoreApplication::instance()) {
        if (app->inherits("QApplication")) {
            connect(this, &LoadFileThread::loadFailed, app,
                    [](QString error) { myHelper::ShowMessageBoxQuesion(error); },
                    Qt::QueuedConnection);
            connect(this, &LoadFileThread::loadNotice, app,
                    [](QString notice) { myHelper::ShowMessageBoxInfo(notice); }, Qt::QueuedConnection);
        }
    }
}

void LoadFileThread::run()
{
    bResult = m_files.LoadSNRFile(strFilePath);
    if (!bResult) {
        strErrorInfo = m_files.LastLoadError();
        emit loadFailed(strErrorInfo);
    }
    strNoticeInfo = m_files.LastLoadNotice();
    if (!strNoticeInfo.isEmpty())
        emit loadNotice(strNoticeInfo);
    emit closeScrolDlg();
}
