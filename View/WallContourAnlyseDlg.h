#ifndef WALLCONTOURANLYSEDLG_H
#define WALLCONTOURANLYSEDLG_H

#include <QString>
#include <QWidget>

class IWallContourPlayer;
class SonarVideoParam;
class Ui_WallContourAnlyseDlg;

// The side panel that switches the wall-contour overlay of the sonar image
// and its editing by mouse, sets the blank radius around the probe, turns
// the image for the probe's roll and judges the shown frame's defect.
//
// It keeps no settings of its own: every switch lives in the document's
// display state, which each handler writes at once and then hands to the
// image through the player. Edits and judgements go back into the open
// recording; while a recording is being made nothing is written back.
class WallContourAnlyseDlg : public QWidget
{
    Q_OBJECT
public:
    explicit WallContourAnlyseDlg(QWidget *parent = nullptr);
    ~WallContourAnlyseDlg() override;

    // Neither is owned: the document's display state and the main dialog's
    // player. Called once, before the panel is used.
    void InitParam(SonarVideoParam *param, IWallContourPlayer *player);
    // Every control in line with the display state, switches that depend on
    // one that is off turned off as well.
    void SetInfo();
    // Each handler writes its change at once; nothing is left to collect.
    void GetInfo();
    // The defect button names the defect of the recording's current frame.
    void UpdateDefectInfo();

private slots:
    void on_bShowWallContour_clicked();
    void on_bCapWallContour_clicked();
    void on_bEditWallContourEnabled_clicked();
    void on_bSaveWallContour_clicked();
    void on_bApplyToAllSonarFrame_clicked();
    void on_bAutoSetCenter_clicked();
    void on_bCorrectImageFromCorner_clicked();
    void on_bManualCorrectFromCorner_clicked();
    void on_nClearWallContourD_valueChanged(int value);
    void on_fCorrectPerAngle_valueChanged(double value);
    void on_LeftRotateBtn_clicked();
    void on_RightRotateBtn_clicked();
    void on_PipelineDefectBtn_clicked();

private:
    void SetBlankRadiusControls();
    void SetAngleStep();
    void SetEnabledAndChecked();
    void SetActiveLooks();
    void ToggleSwitch(bool SonarVideoParam::*flag);
    void RotateShownFrame(float degrees);
    bool MayWriteBack();
    void TellWriteFailed(const QString &what);
    bool JudgeCurrentFrame();

    SonarVideoParam *m_pVideoParam;
    IWallContourPlayer *m_pPlayer;
    Ui_WallContourAnlyseDlg *ui;
};

#endif
