#include "MyWidget.h"

#include "CSonarModelDoc.h"
#include "PipeCameraKeys.h"
#include "PipeGLState.h"

#include <QKeyEvent>
#include <QLoggingCategory>
#include <QWheelEvent>

#include <cmath>
#include <cstdlib>

namespace {
Q_LOGGING_CATEGORY(lcMyWidget, "ardvane.pipe3d", QtInfoMsg)

const double kPi = 3.1415926;
// A beam's full length is this many units from the axis.
const float kPipeRadius = 6.0f;
// Frames stand this far apart along -z, whatever their distances.
const float kRingSpacing = 0.5f;
// The partner vertex on the next ring is this many beams further round.
const int kPartnerOffset = 6;
const float kWheelUnitsPerStep = 600.0f;  // 120 a notch: 0.2 units a notch

// A frame the mesh can use: beam 0 gives the contour's scale, and the
// contour has an entry for every beam.
bool Usable(const CSonarFrame *frame, int beams)
{
    if (!frame || frame->WaveBeamCount() <= 0)
        return false;
    const CSonarWaveBeam *first = frame->WaveBeam(0);
    return first && first->nDataLen > 0 && frame->m_wallContourParam.vecWallContour.size() >= beams;
}

void Vertex(int beam, int beams, double radius, float z)
{
    const double theta = beam * 360.0 / beams * kPi / 180.0;
    glVertex3f(float(radius * std::cos(theta)), float(radius * std::sin(theta)), z);
}
}

MyWidget::MyWidget(QWidget *parent)
    : QGLWidget(QGLFormat(QGL::DoubleBuffer | QGL::DepthBuffer), parent),
      bAltPressed(false),
      lastPos(0, 0),
      xRot(45),
      yRot(480),
      zRot(600),
      // As the 3D view's: the first arrow press turns by 12 sixteenths.
      fRotateAccel(1.0f),
      zTrans(-6),
      xTrans(0),
      yTrans(0)
{
}

void MyWidget::setXRotation(int angle)
{
    if (PipeCameraKeys::SetAngle(xRot, angle))
        updateGL();
}

void MyWidget::setYRotation(int angle)
{
    if (PipeCameraKeys::SetAngle(yRot, angle))
        updateGL();
}

void MyWidget::setZRotation(int angle)
{
    if (PipeCameraKeys::SetAngle(zRot, angle))
        updateGL();
}

void MyWidget::initializeGL()
{
    PipeGLState::SetUp(0.0f);
}

void MyWidget::resizeGL(int w, int h)
{
    PipeGLState::SetProjection(w, h);
}

void MyWidget::paintGL()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    qCDebug(lcMyWidget).nospace() << "Translate:" << xTrans << "," << yTrans << "," << zTrans;
    glTranslatef(xTrans, yTrans, zTrans);
    glPushMatrix();
    glColor3f(1.0f, 0.0f, 0.0f);
    qCDebug(lcMyWidget).nospace() << "Rotate:" << xRot << "," << yRot << "," << zRot;
    PipeGLState::Rotate(xRot, yRot, zRot);
    drawCylinder();
    drawPipe();
    glPopMatrix();
}

void MyWidget::drawCylinder()
{
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glBegin(GL_LINES);
    PipeGLState::DrawCrossAxes(kPipeRadius);
    glColor3f(1.0f, 1.0f, 1.0f);
    glVertex3f(0.0f, 0.0f, -kPipeRadius);
    glVertex3f(0.0f, 0.0f, kPipeRadius);
    glEnd();
}

void MyWidget::drawPipe()
{
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    // The frame list may still be growing on the sonar link's thread.
    auto lock = g_SonarDoc.LockSonarVideo();
    const CSonarVideo &video = g_SonarDoc.m_SonarVideo;
    const int n = video.SonarFrameCount();
    glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i < n - 1; ++i) {
        const CSonarFrame *frame = video.SonarFrame(i);
        const int beams = frame ? frame->WaveBeamCount() : 0;
        // A frame without a whole contour is left out, and so is a partner
        // without one: the contours are read beam by beam.
        if (!Usable(frame, beams))
            continue;
        const CSonarFrame *next = video.SonarFrame(i + 1);
        const bool partnered = Usable(next, beams);
        // Both rings take this frame's scale.
        const double scale = kPipeRadius / frame->WaveBeam(0)->nDataLen;
        const float z = -kRingSpacing * i;
        const QVector<int> &contour = frame->m_wallContourParam.vecWallContour;
        for (int j = 0; j < beams; ++j) {
            if (j % 2 == 0)
                glColor3f(0.0f, 0.8f, 0.0f);
            else
                glColor3f(0.6f, 0.2f, 0.0f);
            Vertex(j, beams, contour.at(j) * scale, z);
            if (!partnered)
                continue;
            const int k = (j + kPartnerOffset) % beams;
            glColor3f(0.8f, 0.4f, 0.0f);
            Vertex(k, beams, next->m_wallContourParam.vecWallContour.at(k) * scale, z - kRingSpacing);
        }
    }
    glEnd();
}

void MyWidget::keyPressEvent(QKeyEvent *e)
{
    PipeCameraKeys::Press(*this, e->key(), {xRot, yRot, zRot, fRotateAccel, xTrans, zTrans, bAltPressed});
}

void MyWidget::wheelEvent(QWheelEvent *e)
{
    // The larger of the two deltas, as a wheel of one axis reports it.
    const QPoint angle = e->angleDelta();
    const float d = float(std::abs(angle.x()) > std::abs(angle.y()) ? angle.x() : angle.y());
    zTrans += d / kWheelUnitsPerStep;
    updateGL();
}
