#ifndef C3DMODELDLG_H
#define C3DMODELDLG_H

#include "C3DModelParam.h"

#include <QDialog>

class QKeyEvent;
class QTimer;
class Ui_C3DModelDlg;

// The modal window that shows the open recording as a 3D pipe beside a
// second wall plan, with the buttons that pick the camera view, the draw
// mode and the automatic rotation, zoom, turn and reset the camera and save
// a picture of the 3D view. Every opening starts from the default settings.
class C3DModelDlg : public QDialog
{
    Q_OBJECT
public:
    explicit C3DModelDlg(QWidget *parent = nullptr);
    ~C3DModelDlg() override;

    void UpdateState();
    void UpdateBtnStyle();
    void UpdateVisible();

protected:
    // Keys go to the view and nowhere else: Escape does not close the window.
    void keyPressEvent(QKeyEvent *e) override;
    // Releases follow, so the view sees a held key end.
    void keyReleaseEvent(QKeyEvent *e) override;

private slots:
    void UpdateTime();
    void on_Pipe3DShowInSide_clicked();
    void on_Pipe3DShowOutSide_clicked();
    void on_Pipe3DShowAny_clicked();
    void on_DrawModeFill_clicked();
    void on_DrawModeLine_clicked();
    void on_DrawModePoint_clicked();
    void on_bAnimatedRotate_clicked();
    void on_bAnimatedRotate_Left_clicked();
    void on_bAnimatedRotate_Right_clicked();
    void on_ZoomIn_clicked();
    void on_ZoomOut_clicked();
    void on_Restore_clicked();
    void on_RotateLeft_clicked();
    void on_RotateRight_clicked();
    void on_CatchPic_clicked();
    void on_Back_clicked();

private:
    void ShowView(int viewType);
    void ShowDrawMode(int mode);
    // The left (0) or right (1) rotation button: starts the rotation that
    // way, stops it when it already turns that way, else turns it round.
    void ToggleRotation(int direction);

    C3DModelParam m_Param;
    QTimer *m_pTimer;
    Ui_C3DModelDlg *ui;
};

#endif
