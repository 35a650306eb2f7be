#ifndef MERGEFILEDLG_H
#define MERGEFILEDLG_H

#include "CFileSNR.h"
#include "CSonarVideo.h"

#include <QDialog>
#include <QString>

#include <functional>

namespace Ui {
class MergeFileDlg;
}

// Appends every frame of a second recording to the recording open for
// playback: in the document's frame list and as new rows of its file,
// numbered on from its last frame, distances as stored. One dialog merges
// once. The views that show the frame list are refreshed by the caller
// after exec() returns.
//
// Reading the second file and writing the open one run on a worker thread
// while the window keeps painting; each file object is used only by the
// thread that opened it.
class MergeFileDlg : public QDialog
{
    Q_OBJECT
public:
    explicit MergeFileDlg(QWidget *parent = nullptr);
    ~MergeFileDlg() override;

    // Reads the file to merge into the dialog's frame list; false, after
    // telling the operator why, when it is no whole recording.
    bool LoadSNRFile(QString path);
    // The file the operator chose: loaded, and remembered for merging only
    // when it loaded whole.
    void ChooseMergeFile(QString path);
    void UpdateInfo();
    void UpdateBtnEnabled(bool on);

public slots:
    // Leaving is held back while a file is being read or written.
    void reject() override;

private slots:
    void on_SelMergeFilePathNameBtn_clicked();
    void on_OKBtn_clicked();
    void on_CANCELBtn_clicked();

private:
    static QString RefusalToMerge();
    bool ReadMergeFile(const QString &path, QString &error);
    bool WriteToOpenRecording(int firstFrameNo, QString &error);
    void NumberMergedFrames(qint64 firstFrameNo);
    // The frames join the document's list; the recording's tested length
    // and bore then cover them.
    void AppendToDocument();
    void AppendFrames();
    void RunAside(const std::function<void()> &work);

    CFileSNR m_MergeFile;
    CSonarVideo m_MergeVideo;
    QString m_strMergeFilePath;  // of the last file that loaded whole
    Ui::MergeFileDlg *m_pForm;
    bool m_bMerged;
    bool m_bBusy;
};

#endif
