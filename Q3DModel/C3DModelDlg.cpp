/*
 * Drives the 3D view dialog. m_Param holds the chosen view, the draw mode and the rotation state.
 * Each button handler changes m_Param, has UpdateBtnStyle repaint the red marks, and passes the
 * change on to widget_3D. A QTimer runs at m_Param.nAnimateInterval while rotation is on and calls
 * UpdateTime, which turns the view one step per tick. Zoom, turn, reset and key events go straight
 * to widget_3D without touching m_Param.
 */
#include "C3DModelDlg.h"

#include "CSonarModelDoc.h"
#include "IconHelper.h"
#include "myHelper.h"
#include "ui_C3DModelDlg.h"

#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QKeyEvent>
#include <QTimer>
#include <qopengl.h>

namespace {
const QString kActiveStyle = QStringLiteral("color: rgb(255,0,0);");
const int kIconSize = 20;

// These are the numbers stored in m_Param.nViewType and m_Param.nAnimateDirection and compared
// against them here.
enum ViewType { FreeView = 0, InsideView = 1, OutsideView = 2 };
enum Direction { Left = 0, Right = 1 };

// An empty style sheet returns the button to its default look.
void MarkActive(QWidget *button, bool active)
{
    button->setStyleSheet(active ? kActiveStyle : QString());
}
}

C3DModelDlg::C3DModelDlg(QWidget *parent) : QDialog(parent), m_pTimer(nullptr), ui(new Ui_C3DModelDlg)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    // Marks and status text start from m_Param's default values before anything is clicked.
    UpdateBtnStyle();
    UpdateState();
    IconHelper *icons = IconHelper::Instance();
    icons->SetIcon(ui->ZoomIn, QChar(0xE620), kIconSize);
    icons->SetIcon(ui->ZoomOut, QChar(0xE61F), kIconSize);
    icons->SetIcon(ui->RotateLeft, QChar(0xE90E), kIconSize);
    icons->SetIcon(ui->RotateRight, QChar(0xE90F), kIconSize);
    icons->SetIcon(ui->Restore, QChar(0xE640), kIconSize);
    icons->SetIcon(ui->CatchPic, QChar(0xE6CA), kIconSize);
    // The timer stays stopped until a rotation button starts it.
    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, &C3DModelDlg::UpdateTime);
    // The plain rotation button is hidden, so rotation is driven by the left and right buttons
    // through ToggleRotation.
    ui->bAnimatedRotate->hide();
}

C3DModelDlg::~C3DModelDlg()
{
    delete ui;
}

void C3DModelDlg::UpdateState()
{
    // Any view type other than inside or outside is labelled as the free view.
    switch (m_Param.nViewType) {
    case InsideView:
        ui->label_state_Left->setText(tr("管内视图"));
        break;
    case OutsideView:
        ui->label_state_Left->setText(tr("管外视图"));
        break;
    default:
        ui->label_state_Left->setText(tr("自由视图"));
        break;
    }
}

void C3DModelDlg::UpdateBtnStyle()
{
    MarkActive(ui->Pipe3DShowInSide, m_Param.nViewType == InsideView);
    MarkActive(ui->Pipe3DShowOutSide, m_Param.nViewType == OutsideView);
    MarkActive(ui->Pipe3DShowAny, m_Param.nViewType == FreeView);
    // Exactly one draw-mode mark is lit when nDrawMode is GL_FILL, GL_LINE or GL_POINT, and none
    // is lit otherwise.
    MarkActive(ui->DrawModeFill, m_Param.nDrawMode == GL_FILL);
    MarkActive(ui->DrawModeLine, m_Param.nDrawMode == GL_LINE);
    MarkActive(ui->DrawModePoint, m_Param.nDrawMode == GL_POINT);
    MarkActive(ui->bAnimatedRotate, m_Param.bAnimatedRotate);
    // Direction marks light only while rotating, so stopping the rotation clears both.
    MarkActive(ui->bAnimatedRotate_Left, m_Param.bAnimatedRotate && m_Param.nAnimateDirection == Left);
    MarkActive(ui->bAnimatedRotate_Right, m_Param.bAnimatedRotate && m_Param.nAnimateDirection == Right);
}

void C3DModelDlg::UpdateVisible()
{
}

void C3DModelDlg::keyPressEvent(QKeyEvent *e)
{
    ui->widget_3D->keyPressEvent(e);
}

void C3DModelDlg::keyReleaseEvent(QKeyEvent *e)
{
    ui->widget_3D->keyReleaseEvent(e);
}

void C3DModelDlg::UpdateTime()
{
    // A tick that arrives after rotation is switched off does nothing.
    if (!m_Param.bAnimatedRotate)
        return;
    if (m_Param.nAnimateDirection == Left)
        ui->widget_3D->RotateLeft();
    else
        ui->widget_3D->RotateRight();
}

void C3DModelDlg::ShowView(int viewType)
{
    m_Param.nViewType = viewType;
    UpdateBtnStyle();
    // The view takes the preset camera of the view again, even when the
    // view was already selected.
    ui->widget_3D->UpdateParam(m_Param);
    UpdateState();
}

void C3DModelDlg::ShowDrawMode(int mode)
{
    m_Param.nDrawMode = mode;
    // Only the draw mode goes to the view; the rest of the param is not sent again here.
    ui->widget_3D->SetDrawMode(mode);
    UpdateBtnStyle();
}

void C3DModelDlg::on_Pipe3DShowInSide_clicked()
{
    ShowView(InsideView);
}

void C3DModelDlg::on_Pipe3DShowOutSide_clicked()
{
    ShowView(OutsideView);
}

void C3DModelDlg::on_Pipe3DShowAny_clicked()
{
    ShowView(FreeView);
}

void C3DModelDlg::on_DrawModeFill_clicked()
{
    ShowDrawMode(GL_FILL);
}

void C3DModelDlg::on_DrawModeLine_clicked()
{
    ShowDrawMode(GL_LINE);
}

void C3DModelDlg::on_DrawModePoint_clicked()
{
    ShowDrawMode(GL_POINT);
}

void C3DModelDlg::on_bAnimatedRotate_clicked()
{
    // Toggling keeps the stored direction, so a restart turns the way last chosen.
    m_Param.bAnimatedRotate = !m_Param.bAnimatedRotate;
    UpdateBtnStyle();
    if (m_Param.bAnimatedRotate)
        m_pTimer->start(m_Param.nAnimateInterval);
    else
        m_pTimer->stop();
}

void C3DModelDlg::ToggleRotation(int direction)
{
    // Starting from rest with Right sets direction 1 and starts the timer. Right again stops the
    // rotation, and Left while turning right only flips the direction.
    if (!m_Param.bAnimatedRotate) {
        m_Param.bAnimatedRotate = true;
        m_Param.nAnimateDirection = direction;
        m_pTimer->start(m_Param.nAnimateInterval);
    } else if (m_Param.nAnimateDirection == direction) {
        m_Param.bAnimatedRotate = false;
        m_pTimer->stop();
    } else {
        // The next tick turns the other way; the period stays.
        m_Param.nAnimateDirection = direction;
    }
    UpdateBtnStyle();
}

void C3DModelDlg::on_bAnimatedRotate_Left_clicked()
{
    ToggleRotation(Left);
}

void C3DModelDlg::on_bAnimatedRotate_Right_clicked()
{
    ToggleRotation(Right);
}

void C3DModelDlg::on_ZoomIn_clicked()
{
    ui->widget_3D->ZoomIn();
}

void C3DModelDlg::on_ZoomOut_clicked()
{
    ui->widget_3D->ZoomOut();
}

void C3DModelDlg::on_Restore_clicked()
{
    ui->widget_3D->Restore();
}

void C3DModelDlg::on_RotateLeft_clicked()
{
    ui->widget_3D->RotateLeft();
}

void C3DModelDlg::on_RotateRight_clicked()
{
    ui->widget_3D->RotateRight();
}

void C3DModelDlg::on_CatchPic_clicked()
{
    const QString path = QFileDialog::getSaveFileName(this, tr("保存截图文件"), g_SonarDoc.GetCatchPicPathName(),
                                                      tr("Images (*.png)"));
    // A cancelled dialog returns an empty path, and nothing is captured.
    if (path.isEmpty())
        return;
    // The picture is grabbed only after a path is chosen, and a null image counts as a failed
    // save.
    const QImage picture = ui->widget_3D->CatchPic();
    // The format follows the name's suffix. A picture that was not written
    // must not pass for saved.
    if (picture.isNull() || !picture.save(path))
        myHelper::ShowMessageBoxInfo(tr("截图保存失败：%1").arg(QDir::toNativeSeparators(path)));
}

void C3DModelDlg::on_Back_clicked()
{
    // Closes the window through QDialog::close, the same as the window's close button.
    close();
}
