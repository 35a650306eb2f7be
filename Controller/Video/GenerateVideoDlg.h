#ifndef GENERATEVIDEODLG_H
#define GENERATEVIDEODLG_H

#include <QDialog>
#include <QString>

class CSonarFrame;
class CVideoExporter;

namespace Ui {
class GenerateVideoDlg;
}

// Exports every frame of the open recording as a video: proposes a file
// beside the recording, draws and encodes the frames while its progress bar
// follows, and offers to play the result. Run modally while a recording is
// open; everything happens on the GUI thread.
class GenerateVideoDlg : public QDialog
{
    Q_OBJECT
public:
    explicit GenerateVideoDlg(QWidget *parent = nullptr);
    ~GenerateVideoDlg() override;

    void UpdateBtnEnabled(bool enabled);

    // The video proposed for a recording: its path with the final ".snr"
    // (in any case) turned into ".mp4", or ".mp4" appended when it has no
    // such suffix; without a recording, the section's name in the video
    // folder.
    static QString ProposedVideoPath(const QString &recordingPath, const QString &videoFolder,
                                     const QString &wellId);

public slots:
    // While an export runs, Escape and closing the window must not end the
    // dialog: the main window would take commands again (open another
    // recording, say) while the export still walks the frame list.
    void reject() override;

protected:
    // The frames exported: the document's frame list.
    virtual int ExportFrameCount() const;
    virtual CSonarFrame *ExportFrame(int i) const;

private slots:
    void on_OKBtn_clicked();
    void on_CANCELBtn_clicked();
    void on_VideoPathNameBtn_clicked();

private:
    bool IsRecordingPath(const QString &path) const;
    void ShowProgress(int percent);
    static QString FailureText(const CVideoExporter &exporter, const QString &path);

    Ui::GenerateVideoDlg *ui;
    bool m_bBusy;
};

#endif // GENERATEVIDEODLG_H
