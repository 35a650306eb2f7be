#include "Pipe3DModelView.h"

#include "PipeCameraKeys.h"
#include "PipeGLState.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLFramebufferObject>
#include <QWheelEvent>

#include <cstdlib>

namespace {
// One degree: a step of the rotation buttons.
const float kDegree = 16.0f;
const float kZoomStep = 0.2f;      // GL units
const float kWheelUnitsPerStep = 600.0f;  // 120 a notch: 0.2 units a notch
const float kPixelsPerUnit = 100.0f;      // a drag of 100 px pans one unit
const int kDragSixteenthsPerPixel = 8;

enum ViewType { FreeView = 0, InsideView = 1, OutsideView = 2 };
}

Pipe3DModelView::Pipe3DModelView(QWidget *parent)
    : QGLWidget(QGLFormat(QGL::DoubleBuffer | QGL::DepthBuffer), parent),
      bAltPressed(false),
      lastPos(0, 0),
      xRot(0),
      yRot(0),
      zRot(0),
      fRotateAccel(1.0f),
      zTrans(0),
      xTrans(0),
      yTrans(0),
      nPolygonMode(GL_LINE),
      nFontHeight(0),
      nFontBase(0)
{
    SetDefault();
    InitColorMap();
    InitFont();
}

Pipe3DModelView::~Pipe3DModelView()
{
    killFont();
}

void Pipe3DModelView::InitFont()
{
    // A negative height asks for the em square, not the cell, at 18 px.
    nFontHeight = -18;
}

void Pipe3DModelView::buildFont()
{
    nFontBase = glGenLists(96);
    // Without lists the labels draw nothing; the rest of the scene stands.
    if (nFontBase == 0)
        return;
    hDC.SelectFont(OutlineFontDC::CreateFont(nFontHeight, QFont::Bold, QStringLiteral("Courier New")));
    hDC.UseFontOutlines(32, 96, nFontBase, 0.1f, gmf);
}

void Pipe3DModelView::killFont()
{
    // The lists belong to this view's context: delete them only with that
    // context current, and only when they were made.
    if (nFontBase == 0 || !isValid())
        return;
    makeCurrent();
    glDeleteLists(nFontBase, 96);
    nFontBase = 0;
}

void Pipe3DModelView::UpdateParam(C3DModelParam &param)
{
    m_Param = param;
    SetDefault();
    updateGL();
}

void Pipe3DModelView::SetDrawMode(int mode)
{
    if (mode == nPolygonMode)
        return;
    nPolygonMode = mode;
    updateGL();
}

void Pipe3DModelView::Restore()
{
    SetDefault();
    updateGL();
}

void Pipe3DModelView::ZoomIn()
{
    zTrans += kZoomStep;
    updateGL();
}

void Pipe3DModelView::ZoomOut()
{
    zTrans -= kZoomStep;
    updateGL();
}

void Pipe3DModelView::RotateLeft()
{
    zRot += kDegree;
    updateGL();
}

void Pipe3DModelView::RotateRight()
{
    zRot -= kDegree;
    updateGL();
}

void Pipe3DModelView::setXRotation(int angle)
{
    if (PipeCameraKeys::SetAngle(xRot, angle))
        updateGL();
}

void Pipe3DModelView::setYRotation(int angle)
{
    if (PipeCameraKeys::SetAngle(yRot, angle))
        updateGL();
}

void Pipe3DModelView::setZRotation(int angle)
{
    if (PipeCameraKeys::SetAngle(zRot, angle))
        updateGL();
}

void Pipe3DModelView::SetDefault()
{
    switch (m_Param.nViewType) {
    case InsideView:  // on the axis, looking down the pipe
        xTrans = 0;
        yTrans = 0;
        zTrans = -10;
        xRot = 0;
        yRot = 0;
        zRot = 600;
        break;
    case OutsideView:  // from above, the pipe running down the screen
        xTrans = 0;
        yTrans = 0;
        zTrans = -12;
        xRot = 4500;
        yRot = 0;
        zRot = 600;
        break;
    default:  // from the side, the pipe going off to the right
        xTrans = 6;
        yTrans = 0;
        zTrans = -30;
        xRot = 45;
        yRot = 800;
        zRot = 600;
        break;
    }
}

Pipe3DModelView::Camera Pipe3DModelView::CurrentCamera() const
{
    return Camera{xRot, yRot, zRot, xTrans, yTrans, zTrans};
}

int Pipe3DModelView::DrawMode() const
{
    return nPolygonMode;
}

void Pipe3DModelView::initializeGL()
{
    buildFont();
    PipeGLState::SetUp(0.5f);
    m_bInitialized = true;
}

void Pipe3DModelView::resizeGL(int w, int h)
{
    PipeGLState::SetProjection(w, h);
}

void Pipe3DModelView::keyPressEvent(QKeyEvent *e)
{
    PipeCameraKeys::Press(*this, e->key(), {xRot, yRot, zRot, fRotateAccel, xTrans, zTrans, bAltPressed});
}

void Pipe3DModelView::keyReleaseEvent(QKeyEvent *e)
{
    // X11 repeats a held key as release and press pairs: only the real
    // release ends the acceleration.
    if (e->isAutoRepeat())
        return;
    switch (e->key()) {
    case Qt::Key_Alt:
        bAltPressed = false;
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        fRotateAccel = 1.0f;
        break;
    default:
        break;
    }
}

void Pipe3DModelView::mousePressEvent(QMouseEvent *e)
{
    lastPos = e->pos();
}

void Pipe3DModelView::mouseMoveEvent(QMouseEvent *e)
{
    const int dx = e->x() - lastPos.x();
    const int dy = e->y() - lastPos.y();
    // The key events may not reach the view (a release over another
    // window); the mouse event knows whether Alt is down now.
    bAltPressed = e->modifiers().testFlag(Qt::AltModifier);
    const bool left = e->buttons().testFlag(Qt::LeftButton);
    const bool right = e->buttons().testFlag(Qt::RightButton);
    if (bAltPressed) {
        if (left)
            setXRotation(int(xRot + kDragSixteenthsPerPixel * dy));
        else if (right)
            setZRotation(int(zRot + kDragSixteenthsPerPixel * dx));
    } else if (left) {
        xTrans += dx / kPixelsPerUnit;
        yTrans -= dy / kPixelsPerUnit;
        updateGL();
    } else if (right) {
        if (std::abs(dx) > std::abs(dy))
            setYRotation(int(yRot - kDragSixteenthsPerPixel * dx));
        else
            setXRotation(int(xRot + kDragSixteenthsPerPixel * dy));
    }
    lastPos = e->pos();
}

void Pipe3DModelView::wheelEvent(QWheelEvent *e)
{
    // The larger of the two deltas, as a wheel of one axis reports it.
    const QPoint angle = e->angleDelta();
    const float d = float(std::abs(angle.x()) > std::abs(angle.y()) ? angle.x() : angle.y());
    // From outside, the wheel walks the measure ring along the pipe.
    if (m_Param.nViewType == OutsideView)
        yTrans += d / kWheelUnitsPerStep;
    else
        zTrans -= d / kWheelUnitsPerStep;
    updateGL();
}

QImage Pipe3DModelView::CatchPic()
{
    const int w = rect().width();
    const int h = rect().height();
    if (w <= 0 || h <= 0 || !isValid())
        return QImage();
    makeCurrent();
    if (!m_bInitialized)
        glInit();

    // Right after show() the window system may not have given the window
    // its buffers yet, and the back buffer of a hidden window holds nothing
    // defined: draw into a framebuffer of our own, depth included.
    QOpenGLFramebufferObject target(w, h, QOpenGLFramebufferObject::Depth);
    const bool offscreen = target.isValid() && target.bind();
    resizeGL(w, h);
    paintGL();

    // GL packs each row to a multiple of 4 bytes, as QImage lays rows out.
    const int stride = (3 * w + 3) / 4 * 4;
    QByteArray pixels(stride * h, '\0');
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    if (offscreen)
        target.release();

    // GL rows run bottom up; the mirrored copy owns its pixels.
    const QImage bottomUp(reinterpret_cast<const uchar *>(pixels.constData()), w, h, stride,
                          QImage::Format_RGB888);
    return bottomUp.mirrored(false, true);
}
