#ifndef PIPE3DMODELVIEW_H
#define PIPE3DMODELVIEW_H

#include "C3DModelParam.h"
#include "GlyphMetricsFloat.h"
#include "OutlineFontDC.h"
#include "PipeMesh.h"

#include <QColor>
#include <QGLWidget>
#include <QImage>
#include <QPoint>
#include <QVector>

class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

// The open recording as a pipe in three dimensions: every frame's wall
// contour is one ring of a mesh at the frame's distance along the axis
// (one GL unit a metre, a beam's full length six units across), with axes,
// a distance scale, a measure ring and outline-glyph labels around it.
// Fixed-function GL: the pipe is rebuilt from the frame list at every
// repaint (into arrays kept between paints, drawn in one call), so every
// repaint shows the frame list as it stands.
//
// Angles are sixteenths of a degree; only the three setters normalise them.
// The scene drawing lives in Pipe3DModelScene.cpp.
class Pipe3DModelView : public QGLWidget
{
    Q_OBJECT
public:
    struct Camera
    {
        float xRot, yRot, zRot;        // sixteenths of a degree
        float xTrans, yTrans, zTrans;  // GL units
    };

    explicit Pipe3DModelView(QWidget *parent = nullptr);
    ~Pipe3DModelView() override;

    // Takes the dialog's settings and the camera preset of their view type;
    // the draw mode stays as SetDrawMode left it.
    void UpdateParam(C3DModelParam &param);
    void SetDrawMode(int mode);
    void Restore();
    void ZoomIn();
    void ZoomOut();
    void RotateLeft();
    void RotateRight();
    void setXRotation(int angle);
    void setYRotation(int angle);
    void setZRotation(int angle);
    // The camera preset of the view type; no repaint.
    void SetDefault();

    // The scene at the view's size as an upright RGB picture. Drawn into a
    // framebuffer of its own, so it holds the scene even before the window
    // system has shown the window once (the report captures right after
    // show()). A null picture where the platform gives no OpenGL (the
    // offscreen platform).
    QImage CatchPic();

    Camera CurrentCamera() const;
    int DrawMode() const;

    // Public: the 3D dialog hands the keys it receives to the view.
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;

    void InitFont();
    void buildFont();
    void killFont();

    // The scene (Pipe3DModelScene.cpp).
    void drawXYZ();
    void drawPipe();
    void drawMeasureRing(float fRadius, float fZ, float fWidth);
    // Formatted text in outline glyphs at the current position, placed by
    // a Qt::Alignment value; texts longer than 255 characters are cut.
    void glPrint(int nAlign, const char *fmt, ...) __attribute__((format(printf, 3, 4)));
    void InitColorMap();
    // The palette colour of an echo value, made the current GL colour.
    QColor SetColorFromIndex(int nValue, int nMax);
    // A cylinder of points, one ring per frame; for checking the camera.
    void drawPipeCoordinate();

    C3DModelParam m_Param;
    bool bAltPressed;
    QPoint lastPos;
    float xRot;
    float yRot;
    float zRot;
    float fRotateAccel;  // grows while Up or Down is held
    float zTrans;
    float xTrans;
    float yTrans;
    QVector<QColor> m_ColorMap;
    int nPolygonMode;
    OutlineFontDC hDC;
    int nFontHeight;
    GLuint nFontBase;            // first of the lists of characters 32 .. 127; 0 when none were made
    GlyphMetricsFloat gmf[256];  // entry k: character 32 + k

    PipeMesh m_pipeMesh;  // the pipe as the last paint built it

private:
    // Width and height of a label's ink: the black boxes side by side.
    void TextExtent(const QByteArray &text, float &width, float &height) const;

    bool m_bInitialized = false;
};

#endif
