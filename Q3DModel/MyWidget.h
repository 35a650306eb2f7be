#ifndef MYWIDGET_H
#define MYWIDGET_H

#include <QGLWidget>
#include <QPoint>

class QKeyEvent;
class QWheelEvent;

// A plainer pipe view than Pipe3DModelView, kept beside it; no window
// creates it. It draws three axes and the frames' wall contours as a wire
// mesh, each frame half a unit further down the axis whatever its distance,
// with no palette, labels or mouse control.
//
// Angles are sixteenths of a degree; only the three setters normalise them.
class MyWidget : public QGLWidget
{
    Q_OBJECT
public:
    explicit MyWidget(QWidget *parent = nullptr);

    void setXRotation(int angle);
    void setYRotation(int angle);
    void setZRotation(int angle);

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    // The 3D view's keys. Nothing answers a release, so the arrow keys'
    // factor keeps growing from press to press.
    void keyPressEvent(QKeyEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;

    void drawCylinder();
    void drawPipe();

    bool bAltPressed;  // noted by the Alt key, read by nothing
    QPoint lastPos;    // read by nothing
    float xRot;
    float yRot;
    float zRot;
    float fRotateAccel;  // grows with every Up or Down press
    float zTrans;
    float xTrans;
    float yTrans;
};

#endif
