#include "Pipe3DModelView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLFramebufferObject>
#include <QWheelEvent>

#include <GL/glu.h>

#include <cstdlib>

namespace {
// A full turn in sixteenths of a degree.
const int kFullTurn = 360 * 16;
// One degree: a step of the rotation buttons and of the A, D, W, S keys.
const float kDegree = 16.0f;
const float kZoomStep = 0.2f;      // GL units
const float kPanKeyStep = 0.5f;    // GL units
const float kAccelStep = 0.5f;     // added to the arrow-key factor per press
const float kArrowDegrees = 8.0f;  // sixteenths per unit of the factor
const float kWheelUnitsPerStep = 600.0f;  // 120 a notch: 0.2 units a notch
const float kPixelsPerUnit = 100.0f;      // a drag of 100 px pans one unit
const int kDragSixteenthsPerPixel = 8;

enum ViewType { FreeView = 0, InsideView = 1, OutsideView = 2 };

void qNormalizeAngle(int &angle)
{
    while (angle < 0)
        angle += kFullTurn;
    while (angle > kFullTurn)
        angle -= kFullTurn;
}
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
    qNormalizeAngle(angle);
    if (angle != xRot) {
        xRot = angle;
        updateGL();
    }
}

void Pipe3DModelView::setYRotation(int angle)
{
    qNormalizeAngle(angle);
    if (angle != yRot) {
        yRot = angle;
        updateGL();
    }
}

void Pipe3DModelView::setZRotation(int angle)
{
    qNormalizeAngle(angle);
    if (angle != zRot) {
        zRot = angle;
        updateGL();
    }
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
    glClearColor(0.0f, 0.0f, 0.0f, 0.5f);
    glShadeModel(GL_SMOOTH);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    // Light 1 is set up but lighting stays off: every colour shows as set.
    const GLfloat ambient[] = {0.5f, 0.5f, 0.5f, 1.0f};
    const GLfloat diffuse[] = {1.0f, 1.0f, 1.0f, 1.0f};
    const GLfloat position[] = {0.0f, 0.0f, 2.0f, 1.0f};
    glLightfv(GL_LIGHT1, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT1, GL_POSITION, position);
    glEnable(GL_LIGHT1);
    m_bInitialized = true;
}

void Pipe3DModelView::resizeGL(int w, int h)
{
    if (h == 0)
        h = 1;
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, GLdouble(w) / GLdouble(h), 0.1, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void Pipe3DModelView::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Up:
        // Held down, the key turns faster with every repeat.
        fRotateAccel += kAccelStep;
        setXRotation(int(xRot + fRotateAccel * kArrowDegrees));
        updateGL();
        break;
    case Qt::Key_Down:
        fRotateAccel += kAccelStep;
        setXRotation(int(xRot - fRotateAccel * kArrowDegrees));
        updateGL();
        break;
    case Qt::Key_Left:
        xTrans -= kPanKeyStep;
        updateGL();
        break;
    case Qt::Key_Right:
        xTrans += kPanKeyStep;
        updateGL();
        break;
    case Qt::Key_PageUp:
        zTrans += kZoomStep;
        updateGL();
        break;
    case Qt::Key_PageDown:
        zTrans -= kZoomStep;
        updateGL();
        break;
    case Qt::Key_A:
        zRot += kDegree;
        updateGL();
        break;
    case Qt::Key_D:
        zRot -= kDegree;
        updateGL();
        break;
    case Qt::Key_W:
        yRot += kDegree;
        updateGL();
        break;
    case Qt::Key_S:
        yRot -= kDegree;
        updateGL();
        break;
    case Qt::Key_Alt:
        bAltPressed = true;
        break;
    default:
        break;
    }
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
