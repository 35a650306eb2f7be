/*
 * Qt Test cases for the pipe's 3D view, the plainer wire widget, the outline font behind the
 * view's labels and the dialog that hosts the view, all reading the global g_SonarDoc that tests
 * fill with synthetic ring frames and cleanup() empties. Feedback() captures what OpenGL would
 * rasterise and turns it back into scene coordinates and colours, while ModelView and ToPixel
 * place scene points on screen with a 45 degree perspective, so tests compare vertices, colours
 * and pixels against exact expectations. ProbeView and ProbeMyWidget lift protected members into
 * reach, and ModalAnswers answers the windows the dialog opens during a click. main selects the
 * xcb platform and software GL before QApplication exists.
 */
#include "C3DModelDlg.h"
#include "CSonarModelDoc.h"
#include "KeepGLDriverLoaded.h"
#include "MyWidget.h"
#include "OutlineFontDC.h"
#include "OutlineGlyph.h"
#include "Pipe3DModelView.h"
#include "WallPlanDlg.h"
#include "frmMessageBox.h"

#include <QtTest>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QFileSystemModel>
#include <QLabel>
#include <QMatrix4x4>
#include <QPointer>
#include <QPushButton>
#include <QRawFont>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <GL/glu.h>

#include <cmath>
#include <functional>


namespace {
// The test pipe: 360 beams of 100 samples, the wall at sample 80 on every
// beam, so the mesh is a cylinder 4.8 units round the axis.
const int kBeams = 360;
const int kSamples = 100;
const int kWall = 80;
// 80 of 100 samples times the 6 units a full beam reaches, as the meshGeometry rows show: 100 of
// 100 gives 6, 25 of 50 gives 3.
const float kWallRadius = 4.8f;
// Frames 0 to 49 at 0.2 m apart put the pipe's far end at 9.8 m.
const int kPipeFrames = 50;
const float kFrameSpacing = 0.2f;  // m

// Wall echoes by quarter: loud on the left, strong on top, middling on the
// right, weak at the bottom; each quarter takes its own palette colour.
qint16 QuarterEcho(int beam)
{
    if (beam >= 45 && beam < 135)
        return 250;  // left
    if (beam >= 135 && beam < 225)
        return 200;  // top
    if (beam >= 225 && beam < 315)
        return 128;  // right
    // Beams 315 to 359 and 0 to 44 both land here, so the bottom quarter straddles beam 0.
    return 60;       // bottom
}

// presetColours expects these on the wall in each quarter; kOrange is also what echoColours
// expects at and above full scale.
const QColor kOrange(255, 174, 0);  // echo 250
const QColor kYellow(255, 255, 55); // echo 200
const QColor kCyan(55, 255, 255);   // echo 128
const QColor kGold(255, 214, 0);    // echo 60

// A frame whose every beam has `samples` samples and its wall at sample
// `wall`, echoing echo(beam) there; the contour holds `contourLength`
// entries (all `wall`).
CSonarFrame *RingFrame(float distance, int beams, int samples, int wall, const std::function<qint16(int)> &echo,
                       int mudIndex = 0, int contourLength = -1)
{
    auto *frame = new CSonarFrame();
    frame->fDistance = distance;
    QVector<qint16> data(samples, 0);
    for (int b = 0; b < beams; ++b) {
        // One buffer serves every beam; clearing it first removes the previous beam's wall sample
        // before this beam's is set.
        data.fill(0);
        // A wall outside 0 .. samples - 1 leaves the beam silent while the contour still names it,
        // which the "wall twice the beam length" row relies on.
        if (wall >= 0 && wall < samples)
            data[wall] = echo(b);
        frame->InsertWaveBeam(new CSonarWaveBeam(samples, data.constData()));
    }
    // The contour has one entry per beam unless contourLength asks for fewer; beams past its end
    // have no entry and are drawn on the axis, as the "short contour" row expects.
    frame->m_wallContourParam.vecWallContour = QVector<int>(contourLength < 0 ? beams : contourLength, wall);
    // mudIndex names the beam at the sediment's centre; 0 puts it straight down, and meshGeometry
    // passes -1000 so no beam is within the band.
    frame->m_wallContourParam.nMudIndex = mudIndex;
    return frame;
}

void Insert(CSonarFrame *frame)
{
    // The same lock that cleanup() takes before releasing the frames guards each insertion.
    auto lock = g_SonarDoc.LockSonarVideo();
    g_SonarDoc.m_SonarVideo.InsertFrame(frame, false);
}

// Fifty frames 0.2 m apart, the sediment at beam 0 (straight down).
void RecordQuarterPipe()
{
    // Distances run from 0 to 9.8 m, each frame a full ring of quarter echoes with the sediment
    // centred on beam 0.
    for (int i = 0; i < kPipeFrames; ++i)
        Insert(RingFrame(kFrameSpacing * i, kBeams, kSamples, kWall, QuarterEcho, 0));
}

// The view with its drawing steps and inner state in reach, counting the
// scenes it draws.
class ProbeView : public Pipe3DModelView
{
public:
    using Pipe3DModelView::Pipe3DModelView;
    using Pipe3DModelView::bAltPressed;
    using Pipe3DModelView::drawMeasureRing;
    using Pipe3DModelView::drawPipe;
    using Pipe3DModelView::fRotateAccel;
    using Pipe3DModelView::glPrint;
    using Pipe3DModelView::gmf;
    using Pipe3DModelView::nFontBase;
    using Pipe3DModelView::resizeGL;
    using Pipe3DModelView::SetColorFromIndex;

    // Counts paintGL calls, so tests compare it before and after an action to tell whether the
    // view repainted, and how often.
    int paints = 0;

protected:
    void paintGL() override
    {
        ++paints;
        Pipe3DModelView::paintGL();
    }
};

// The plainer pipe widget with its drawing and camera in reach.
class ProbeMyWidget : public MyWidget
{
public:
    using MyWidget::drawPipe;
    using MyWidget::fRotateAccel;
    using MyWidget::resizeGL;
    using MyWidget::xRot;
    using MyWidget::yRot;
    using MyWidget::zRot;
    using MyWidget::xTrans;
    using MyWidget::yTrans;
    using MyWidget::zTrans;
};

// Shows a view of the given size and waits until GL has drawn it once.
void ShowView(QWidget &view, const QSize &size = QSize(400, 300))
{
    view.setGeometry(QRect(QPoint(0, 0), size));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
}

// Only nViewType differs from the defaults paramDefaults pins down, so UpdateParam with this
// switches the camera preset alone.
C3DModelParam ParamOf(int viewType)
{
    C3DModelParam param;
    param.nViewType = viewType;
    return param;
}

// --- what GL would rasterise: feedback mode -------------------------------

// An orthographic camera maps scene x and y in -8 .. 8 onto a square of
// 1600 px and z in -200 .. 200 onto the depth range, so feedback
// coordinates turn back into scene coordinates exactly.
const int kFeedbackPixels = 1600;
const float kFeedbackHalf = 8.0f;
const float kFeedbackDepth = 200.0f;

// One vertex as GL_3D_COLOR feedback reports it, seven floats of window x, y, depth and RGBA, held
// here as scene coordinates and colour.
struct FeedbackVertex
{
    QVector3D scene;
    QVector4D colour;
};

// token tells what GL produced (polygon, line segment, point); vertices holds its corners in the
// order GL reported them.
struct Primitive
{
    GLenum token;
    QVector<FeedbackVertex> vertices;
};

// Runs draw under a fixed orthographic camera with identity model-view in feedback mode, so
// nothing reaches the framebuffer, then parses the buffer into primitives whose vertices are back
// in scene units.
template <class View>
QVector<Primitive> Feedback(View &view, const std::function<void()> &draw)
{
    // The GL calls must go to this view's context, where its display lists and state live.
    view.makeCurrent();
    // 4 194 304 floats hold about 600 000 vertices at seven floats each; if a draw needs more,
    // glRenderMode returns a negative count and the run stops.
    QVector<GLfloat> buffer(1 << 22);
    glFeedbackBuffer(buffer.size(), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    glViewport(0, 0, kFeedbackPixels, kFeedbackPixels);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Window x is (scene x + 8) × 100, and depth d relates to scene z as z = -200 × (2d - 1):
    // glOrtho's near plane of -200 lies at eye z +200 and gets depth 0.
    glOrtho(-kFeedbackHalf, kFeedbackHalf, -kFeedbackHalf, kFeedbackHalf, -kFeedbackDepth, kFeedbackDepth);
    glMatrixMode(GL_MODELVIEW);
    // With identity model-view, the draw callbacks' own vertices come back untouched by the view's
    // camera.
    glLoadIdentity();
    draw();
    // Returns the number of floats written, negative on overflow, and switches back to drawing.
    const GLint used = glRenderMode(GL_RENDER);
    // The feedback setup replaced the view's viewport and projection; resizeGL is what sets them,
    // as projection() checks, so calling it restores them.
    view.resizeGL(view.width(), view.height());
    if (used < 0)
        qFatal("feedback buffer too small");

    // Reads the seven floats at at, maps window x, y and depth back with the same scale as above,
    // and moves at past them.
    auto vertexAt = [&](int &at) {
        FeedbackVertex v;
        const float scale = 2.0f * kFeedbackHalf / kFeedbackPixels;
        v.scene = QVector3D(buffer[at] * scale - kFeedbackHalf, buffer[at + 1] * scale - kFeedbackHalf,
                            -kFeedbackDepth * (2.0f * buffer[at + 2] - 1.0f));
        v.colour = QVector4D(buffer[at + 3], buffer[at + 4], buffer[at + 5], buffer[at + 6]);
        at += 7;
        return v;
    };
    QVector<Primitive> primitives;
    // Each token is followed by its vertex data, with a vertex count first for polygons; the loop
    // steps token by token until the used length.
    for (int at = 0; at < used;) {
        Primitive p;
        p.token = GLenum(buffer[at++]);
        int count = 0;
        switch (p.token) {
        case GL_POLYGON_TOKEN:
            count = int(buffer[at++]);
            break;
        case GL_LINE_TOKEN:
        // A reset token marks a segment where the line stipple restarts; like a plain line token
        // it carries two vertices.
        case GL_LINE_RESET_TOKEN:
            count = 2;
            break;
        // A pass-through token carries one float from glPassThrough and no vertex, so it is
        // skipped.
        case GL_PASS_THROUGH_TOKEN:
            ++at;
            continue;
        default:  // points, bitmaps, pixel rectangles
            count = 1;
            break;
        }
        for (int i = 0; i < count; ++i)
            p.vertices << vertexAt(at);
        primitives << p;
    }
    return primitives;
}

// The vertices of one triangle strip, in the order they were sent: the
// first triangle's three, then the newest vertex of every further one.
QVector<FeedbackVertex> StripVertices(const QVector<Primitive> &triangles)
{
    QVector<FeedbackVertex> vertices;
    for (const Primitive &t : triangles) {
        // Filled strips come back as separate triangles; anything else means the callback drew
        // something other than a filled strip, and the run stops.
        if (t.vertices.size() != 3)
            qFatal("not a triangle");
        // In a strip GL swaps the first two corners of every second triangle to keep its winding,
        // but the newest vertex is last in each, so taking last() rebuilds the send order.
        if (vertices.isEmpty())
            vertices << t.vertices;
        else
            vertices << t.vertices.last();
    }
    return vertices;
}

// Bounding box of all vertices in scene x and y; depth is dropped.
QRectF ExtentOf(const QVector<Primitive> &primitives)
{
    QRectF box;
    for (const Primitive &p : primitives)
        for (const FeedbackVertex &v : p.vertices)
            box = box.united(QRectF(v.scene.toPointF(), QSizeF(1e-6, 1e-6)));
    return box;
}

// --- where the camera puts things on the screen --------------------------

QMatrix4x4 ModelView(const Pipe3DModelView::Camera &c)
{
    // Translation first, then turns about x, y and z in that order; angles are in sixteenths of a
    // degree, so 5760 is a full turn.
    QMatrix4x4 m;
    m.translate(c.xTrans, c.yTrans, c.zTrans);
    m.rotate(c.xRot / 16.0f, 1, 0, 0);
    m.rotate(c.yRot / 16.0f, 0, 1, 0);
    m.rotate(c.zRot / 16.0f, 0, 0, 1);
    return m;
}

// Pixel (from the top left) of a scene point in a w x h view.
QPointF ToPixel(const Pipe3DModelView::Camera &c, const QSize &size, const QVector3D &p)
{
    QMatrix4x4 projection;
    // 45 degree vertical field, near 0.1, far 100, the matrix projection() reads back from the
    // view; y is flipped because image rows count from the top.
    projection.perspective(45.0f, float(size.width()) / size.height(), 0.1f, 100.0f);
    const QVector3D ndc = (projection * ModelView(c)).map(p);
    return QPointF((ndc.x() + 1.0f) / 2.0f * size.width(), (1.0f - ndc.y()) / 2.0f * size.height());
}

// The scene point of beam j of the test pipe at distance d.
QVector3D WallPoint(int beam, float distance)
{
    // Beam 0 at 270 degrees from +x, straight down, then clockwise: beam 90 of 360 gives 360 - (90
    // + 90) = 180 degrees, the left side at (-4.8, 0), and beam 180 gives 90 degrees, the top.
    const double theta = (360.0 - (beam * 360.0 / kBeams + 90.0)) * M_PI / 180.0;
    // z is minus the distance, so the pipe runs away from the viewer along -z.
    return QVector3D(float(kWallRadius * std::cos(theta)), float(kWallRadius * std::sin(theta)), -distance);
}

// How squarely the wall at that point faces the eye: above 0 its outside,
// below 0 its inside.
float Facing(const Pipe3DModelView::Camera &c, int beam, float distance)
{
    const QMatrix4x4 m = ModelView(c);
    const QVector3D eye = m.map(WallPoint(beam, distance));
    // The wall point at distance 0 over the radius is the unit outward normal; mapVector turns it
    // without translating.
    const QVector3D normal = m.mapVector(WallPoint(beam, 0.0f) / kWallRadius);
    // The eye sits at the origin in view space, so -eye normalised points from the wall to the
    // eye; 1 means squarely facing, 0 edge-on.
    return QVector3D::dotProduct(normal, -eye.normalized());
}

bool Near(const QColor &a, const QColor &b, int tolerance)
{
    // Each of red, green and blue within the tolerance; alpha is ignored.
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

// The sediment shades: blue with at most a little green.
bool IsSedimentBlue(const QColor &c)
{
    return c.red() <= 12 && c.blue() >= 240 && c.green() <= 120;
}

// Where glPrint moves a label for its alignment: by the black boxes side by
// side and the last glyph's height.
QPointF AlignShift(const ProbeView &view, const QByteArray &text, int align)
{
    // The width sums the glyphs' ink widths, not their advances, and the height is the last
    // glyph's alone.
    float width = 0.0f;
    for (char c : text)
        width += view.gmf[uchar(c) - 32].gmfBlackBoxX;
    const float height = view.gmf[uchar(text.back()) - 32].gmfBlackBoxY;
    switch (align) {
    case Qt::AlignLeft:
        // Left alignment shifts by the full width, so the label ends at the point; right alignment
        // starts it at the point.
        return QPointF(-width, 0.0);
    case Qt::AlignRight:
        return QPointF(0.0, 0.0);
    case Qt::AlignHCenter:
        return QPointF(-width / 2.0, 0.0);
    default:
        // Any other value, such as AlignTop | AlignHCenter, centres and moves down by the height:
        // y grows upwards in the scene.
        return QPointF(-width / 2.0, -height);
    }
}

// The ink box of a label as glPrint places it at the origin, from the
// view's glyph metrics: the glyphs side by side from the aligned start.
QRectF LabelInkBox(const ProbeView &view, const QByteArray &text, int align)
{
    const QPointF shift = AlignShift(view, text, align);
    qreal pen = shift.x();
    QRectF box;
    for (char c : text) {
        const GlyphMetricsFloat &m = view.gmf[uchar(c) - 32];
        // Each glyph's ink spans from origin.y - blackBoxY up to origin.y in scene y, starting at
        // the pen plus origin.x.
        box = box.united(QRectF(pen + m.gmfptGlyphOrigin.x, shift.y() + m.gmfptGlyphOrigin.y - m.gmfBlackBoxY,
                                m.gmfBlackBoxX, m.gmfBlackBoxY));
        // The pen moves by the advance, which for a label of several glyphs is wider than the ink.
        pen += m.gmfCellIncX;
    }
    return box;
}

// Screen rectangle around a label's ink box standing at `at`, with the
// glyphs' depth of 0.1.
QRect ScreenBox(const Pipe3DModelView::Camera &c, const QSize &size, const QVector3D &at, const QRectF &ink)
{
    QPolygonF corners;
    // Glyphs are extruded from z 0 back to -0.1, so both faces' corners count; toAlignedRect
    // rounds outwards to whole pixels.
    for (float z : {0.0f, -0.1f})
        for (const QPointF &p : {ink.topLeft(), ink.topRight(), ink.bottomLeft(), ink.bottomRight()})
            corners << ToPixel(c, size, at + QVector3D(float(p.x()), float(p.y()), z));
    return corners.boundingRect().toAlignedRect();
}

int CountColour(const QImage &image, const QRect &area, const QColor &colour)
{
    int count = 0;
    // The area is clipped to the image first; a colour counts when each channel lies within 3.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += Near(image.pixelColor(x, y), colour, 3) ? 1 : 0;
    return count;
}

// Pixels that differ between two pictures of one size, and by how much at most.
QPair<int, int> Differences(const QImage &a, const QImage &b)
{
    // b is read at a's coordinates, so both pictures must be the same size; most is the largest
    // channel difference at any pixel.
    int count = 0, most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            const int d = std::max({std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                                    std::abs(p.blue() - q.blue())});
            if (d > 0) {
                ++count;
                most = std::max(most, d);
            }
        }
    return {count, most};
}

// The colour most pixels around p show: a thin axis line or a label
// crossing the spot does not count.
QColor ColourAround(const QImage &image, const QPoint &p)
{
    // 7 × 7 = 49 pixels are tallied by exact colour.
    QMap<QRgb, int> counts;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
            ++counts[image.pixel(p + QPoint(dx, dy))];
    QRgb most = 0;
    int best = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > best) {
            best = it.value();
            most = it.key();
        }
    return QColor(most);
}

QImage ScreenOf(QWidget &widget)
{
    // The screen's pixels rather than the GL framebuffer, converted to RGB888, the format
    // catchPicSizes expects from CatchPic.
    return QApplication::primaryScreen()
        ->grabWindow(widget.winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB888);
}

// Answers the modal windows the dialog opens: file dialogs by the test's
// rule (asked again on the next tick while it returns false), message boxes
// by OK, noting their text.
class ModalAnswers : public QObject
{
public:
    // The text of each message box, taken before it is answered with OK.
    QStringList messages;
    // The name preselected in each file dialog, recorded once per dialog when it first appears.
    QStringList offeredNames;
    // Called on each tick that the file dialog is still the active modal window, whatever it
    // returned the time before.
    std::function<bool(QFileDialog *)> onFileDialog;

    ModalAnswers()
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalAnswers::Answer);
        // The 20 ms timer keeps firing inside the dialog's nested event loop, so the object has to
        // exist before the click that opens a modal window.
        m_timer.start(20);
    }

private:
    void Answer()
    {
        QWidget *modal = QApplication::activeModalWidget();
        // m_answering stops a tick that fires while an answer is still being given from answering
        // the same window a second time.
        if (!modal || !modal->isVisible() || m_answering)
            return;
        m_answering = true;
        if (auto *files = qobject_cast<QFileDialog *>(modal)) {
            // A QPointer turns null when its dialog is destroyed, so a later dialog created at the
            // same address still counts as new.
            if (files != m_lastFileDialog) {
                m_lastFileDialog = files;
                // value(0) gives an empty string when nothing is selected.
                offeredNames << files->selectedFiles().value(0);
            }
            // With no rule, every file dialog is cancelled.
            if (!onFileDialog)
                files->reject();
            else
                onFileDialog(files);
        } else if (auto *box = qobject_cast<frmMessageBox *>(modal)) {
            messages << box->findChild<QLabel *>("labInfo")->text();
            QTest::mouseClick(box->findChild<QPushButton *>("btnOk"), Qt::LeftButton);
        }
        m_answering = false;
    }

    QTimer m_timer;
    bool m_answering = false;
    QPointer<QFileDialog> m_lastFileDialog;
};

void SendMouse(QWidget *widget, QEvent::Type type, const QPoint &pos, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    // sendEvent delivers synchronously, so a test can read the camera straight after the call.
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, modifiers);
    QApplication::sendEvent(widget, &event);
}

void SendKey(QWidget *widget, QEvent::Type type, int key, bool autoRepeat = false)
{
    // autoRepeat marks the release X11 sends before each repeated press, the 'r' event of
    // arrowAcceleration.
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(widget, &event);
}

QPushButton *Button(C3DModelDlg &dlg, const char *name)
{
    auto *button = dlg.findChild<QPushButton *>(name);
    // A missing button stops the run with its name instead of failing later on a null pointer.
    if (!button)
        qFatal("no button %s", name);
    return button;
}

Pipe3DModelView *ViewOf(C3DModelDlg &dlg)
{
    return dlg.findChild<Pipe3DModelView *>("widget_3D");
}

bool IsRed(QPushButton *button)
{
    // The dialog marks its selected buttons with exactly this style sheet; any other text counts
    // as not red.
    return button->styleSheet() == QLatin1String("color: rgb(255,0,0);");
}
} // namespace

// Lets Camera values be QTest columns and be fetched with QFETCH.
Q_DECLARE_METATYPE(Pipe3DModelView::Camera)

class TestModel3D : public QObject
{
    Q_OBJECT
private slots:
    // Runs after every test function and data row, so each starts with no frames.
    void cleanup();

    void paramDefaults();
    void presets_data();
    void presets();
    void keys_data();
    void keys();
    void arrowAcceleration_data();
    void arrowAcceleration();
    void wheel_data();
    void wheel();
    void drag_data();
    void drag();
    void rotationSetters_data();
    void rotationSetters();
    void repaintsOnlyOnChange();
    void unnormalisedTurnDrawsTheSame();
    void projection_data();
    void projection();

    void courierNewResolves();
    void glyphOutlines_data();
    void glyphOutlines();
    void glyphsWithoutInk_data();
    void glyphsWithoutInk();
    void labelAlignment_data();
    void labelAlignment();
    void labelsInTheirBoxes_data();
    void labelsInTheirBoxes();

    void echoColours_data();
    void echoColours();
    void meshGeometry_data();
    void meshGeometry();
    void sedimentBand_data();
    void sedimentBand();
    void measureRingStaysBehindTheStart();

    void plainerWidgetMesh();
    void plainerWidgetPicture();
    void plainerWidgetCamera();

    void catchPicSizes_data();
    void catchPicSizes();
    void catchRightAfterShow();
    void presetColours_data();
    void presetColours();
    void destroyedViewLeavesOthersLabels();

    void dialogStartsFree();
    void dialogViewButtons_data();
    void dialogViewButtons();
    void dialogDrawModes_data();
    void dialogDrawModes();
    void dialogRotation_data();
    void dialogRotation();
    void dialogCameraButtons();
    void dialogKeys();
    void dialogPicture_data();
    void dialogPicture();
};

void TestModel3D::cleanup()
{
    auto lock = g_SonarDoc.LockSonarVideo();
    g_SonarDoc.m_SonarVideo.Release();
    // dialogPicture sets the current frame to 6; later tests expect it at 0 again.
    g_SonarDoc.m_VideoParam.nCurFrameIndex = 0;
}

// --- settings and camera ---------------------------------------------------

void TestModel3D::paramDefaults()
{
    C3DModelParam param;
    param.nViewType = 2;
    param.nDrawMode = GL_FILL;
    param.bAnimatedRotate = true;
    param.nAnimateInterval = 10;
    param.nAnimateDirection = 1;
    // A fresh C3DModelParam and a changed copy after SetDefault must both show these defaults.
    for (const C3DModelParam &p : {C3DModelParam(), C3DModelParam(param).SetDefault()}) {
        QCOMPARE(p.nViewType, 0);
        QCOMPARE(p.nDrawMode, GL_LINE);
        QCOMPARE(p.bAnimatedRotate, false);
        QCOMPARE(p.nAnimateInterval, 50);
        QCOMPARE(p.nAnimateDirection, 0);
    }
}

void TestModel3D::presets_data()
{
    QTest::addColumn<int>("viewType");
    QTest::addColumn<Pipe3DModelView::Camera>("camera");
    // Camera fields in order: xRot, yRot, zRot in sixteenths of a degree, then xTrans, yTrans,
    // zTrans.
    QTest::newRow("free") << 0 << Pipe3DModelView::Camera{45, 800, 600, 6, 0, -30};
    QTest::newRow("inside") << 1 << Pipe3DModelView::Camera{0, 0, 600, 0, 0, -10};
    QTest::newRow("outside") << 2 << Pipe3DModelView::Camera{4500, 0, 600, 0, 0, -12};
    // Any view type other than 1 or 2 gets the free preset.
    QTest::newRow("unknown type is free") << 7 << Pipe3DModelView::Camera{45, 800, 600, 6, 0, -30};
}

void TestModel3D::presets()
{
    QFETCH(int, viewType);
    QFETCH(Pipe3DModelView::Camera, camera);
    ProbeView view;
    ShowView(view);
    QCOMPARE(view.DrawMode(), GL_LINE);
    // Move everything away from the preset first: the preset comes back whole.
    view.ZoomIn();
    view.RotateLeft();
    view.setXRotation(100);
    view.setYRotation(200);
    SendKey(&view, QEvent::KeyPress, Qt::Key_Right);
    SendMouse(&view, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    SendMouse(&view, QEvent::MouseMove, QPoint(30, 50), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    // The draw mode is changed before UpdateParam so the check below can show that UpdateParam
    // leaves it alone.
    view.SetDrawMode(GL_FILL);

    C3DModelParam param = ParamOf(viewType);
    view.UpdateParam(param);
    const Pipe3DModelView::Camera c = view.CurrentCamera();
    QCOMPARE(c.xRot, camera.xRot);
    QCOMPARE(c.yRot, camera.yRot);
    QCOMPARE(c.zRot, camera.zRot);
    QCOMPARE(c.xTrans, camera.xTrans);
    QCOMPARE(c.yTrans, camera.yTrans);
    QCOMPARE(c.zTrans, camera.zTrans);
    QCOMPARE(view.DrawMode(), GL_FILL);  // the draw mode is not a camera setting

    view.ZoomOut();
    // Restore goes back to the current preset's zTrans, not the free view's -30.
    view.Restore();
    QCOMPARE(view.CurrentCamera().zTrans, camera.zTrans);
}

void TestModel3D::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Pipe3DModelView::Camera>("change");  // from the free preset
    QTest::addColumn<bool>("repaints");
    using C = Pipe3DModelView::Camera;
    // A first arrow press turns about x by 12; Left and Right pan x by 0.5, PageUp and PageDown
    // move z by 0.2, A and D turn about z and W and S about y by 16, one degree. Alt, Escape and Z
    // change nothing and cause no repaint; Alt is only remembered in bAltPressed.
    QTest::newRow("Up") << int(Qt::Key_Up) << C{12, 0, 0, 0, 0, 0} << true;
    QTest::newRow("Down") << int(Qt::Key_Down) << C{-12, 0, 0, 0, 0, 0} << true;
    QTest::newRow("Left") << int(Qt::Key_Left) << C{0, 0, 0, -0.5f, 0, 0} << true;
    QTest::newRow("Right") << int(Qt::Key_Right) << C{0, 0, 0, 0.5f, 0, 0} << true;
    QTest::newRow("PageUp") << int(Qt::Key_PageUp) << C{0, 0, 0, 0, 0, 0.2f} << true;
    QTest::newRow("PageDown") << int(Qt::Key_PageDown) << C{0, 0, 0, 0, 0, -0.2f} << true;
    QTest::newRow("A") << int(Qt::Key_A) << C{0, 0, 16, 0, 0, 0} << true;
    QTest::newRow("D") << int(Qt::Key_D) << C{0, 0, -16, 0, 0, 0} << true;
    QTest::newRow("W") << int(Qt::Key_W) << C{0, 16, 0, 0, 0, 0} << true;
    QTest::newRow("S") << int(Qt::Key_S) << C{0, -16, 0, 0, 0, 0} << true;
    QTest::newRow("Alt") << int(Qt::Key_Alt) << C{0, 0, 0, 0, 0, 0} << false;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << C{0, 0, 0, 0, 0, 0} << false;
    QTest::newRow("Z") << int(Qt::Key_Z) << C{0, 0, 0, 0, 0, 0} << false;
}

void TestModel3D::keys()
{
    QFETCH(int, key);
    QFETCH(Pipe3DModelView::Camera, change);
    QFETCH(bool, repaints);
    ProbeView view;
    ShowView(view);
    const Pipe3DModelView::Camera before = view.CurrentCamera();
    const int paints = view.paints;
    SendKey(&view, QEvent::KeyPress, key);
    const Pipe3DModelView::Camera after = view.CurrentCamera();
    QCOMPARE(after.xRot - before.xRot, change.xRot);
    QCOMPARE(after.yRot - before.yRot, change.yRot);
    QCOMPARE(after.zRot - before.zRot, change.zRot);
    // qFuzzyCompare cannot compare against zero, so 1 is added to both sides for the rows where
    // the change is 0.
    QVERIFY(qFuzzyCompare(1.0f + after.xTrans - before.xTrans, 1.0f + change.xTrans));
    QVERIFY(qFuzzyCompare(1.0f + after.zTrans - before.zTrans, 1.0f + change.zTrans));
    QCOMPARE(after.yTrans, before.yTrans);
    QCOMPARE(view.paints > paints, repaints);
    QCOMPARE(view.bAltPressed, key == Qt::Key_Alt);
}

void TestModel3D::arrowAcceleration_data()
{
    // Events: "U"/"D" press Up/Down, "u"/"d" release them, "r" an
    // auto-repeated release of Up (X11 sends one before every repeat).
    QTest::addColumn<QString>("events");
    QTest::addColumn<QVector<int>>("steps");  // xRot change at every press
    // Each press while held adds 4 to the step, 12, 16, 20, 24; a real release starts again at 12,
    // an auto-repeated one does not, and Up and Down share the factor, so Down straight after Up
    // steps by 16 the other way.
    QTest::newRow("held Up turns faster") << "UUUU" << QVector<int>{12, 16, 20, 24};
    QTest::newRow("a release starts again") << "UuUu" << QVector<int>{12, 12};
    QTest::newRow("auto-repeat keeps the pace") << "UrUrU" << QVector<int>{12, 16, 20};
    QTest::newRow("Down after a Down release") << "DdD" << QVector<int>{-12, -12};
    QTest::newRow("Up and Down share the factor") << "UD" << QVector<int>{12, -16};
}

void TestModel3D::arrowAcceleration()
{
    QFETCH(QString, events);
    QFETCH(QVector<int>, steps);
    ProbeView view;
    ShowView(view);
    QVector<int> seen;
    for (const QChar e : events) {
        const float before = view.CurrentCamera().xRot;
        switch (e.toLatin1()) {
        case 'U':
            SendKey(&view, QEvent::KeyPress, Qt::Key_Up);
            break;
        case 'D':
            SendKey(&view, QEvent::KeyPress, Qt::Key_Down);
            break;
        case 'u':
            SendKey(&view, QEvent::KeyRelease, Qt::Key_Up);
            break;
        case 'd':
            SendKey(&view, QEvent::KeyRelease, Qt::Key_Down);
            break;
        case 'r':
            SendKey(&view, QEvent::KeyRelease, Qt::Key_Up, true);
            break;
        }
        // Only upper-case letters are presses, and only they record the xRot change.
        if (e.isUpper())
            seen << int(view.CurrentCamera().xRot - before);
    }
    QCOMPARE(seen, steps);
}

void TestModel3D::wheel_data()
{
    QTest::addColumn<int>("viewType");
    QTest::addColumn<QPoint>("angleDelta");
    QTest::addColumn<float>("zChange");
    QTest::addColumn<float>("yChange");
    // One notch is an angleDelta of 120 and moves 0.2, so 15 moves 0.025; the free and inside
    // views move along z, away for a positive delta, the outside view moves yTrans instead, and a
    // sideways delta counts like a vertical one.
    QTest::newRow("free, notch away") << 0 << QPoint(0, 120) << -0.2f << 0.0f;
    QTest::newRow("free, notch back") << 0 << QPoint(0, -120) << 0.2f << 0.0f;
    QTest::newRow("inside, notch away") << 1 << QPoint(0, 120) << -0.2f << 0.0f;
    QTest::newRow("inside, fine wheel") << 1 << QPoint(0, 15) << -0.025f << 0.0f;
    QTest::newRow("outside walks the ring") << 2 << QPoint(0, 120) << 0.0f << 0.2f;
    QTest::newRow("outside, back") << 2 << QPoint(0, -360) << 0.0f << -0.6f;
    QTest::newRow("sideways wheel") << 0 << QPoint(120, 0) << -0.2f << 0.0f;
}

void TestModel3D::wheel()
{
    QFETCH(int, viewType);
    QFETCH(QPoint, angleDelta);
    QFETCH(float, zChange);
    QFETCH(float, yChange);
    ProbeView view;
    ShowView(view);
    C3DModelParam param = ParamOf(viewType);
    view.UpdateParam(param);
    const Pipe3DModelView::Camera before = view.CurrentCamera();
    const int paints = view.paints;
    const QPoint at(200, 150);
    // Only angleDelta is set; the pixel delta stays empty.
    QWheelEvent event(at, view.mapToGlobal(at), QPoint(), angleDelta, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &event);
    const Pipe3DModelView::Camera after = view.CurrentCamera();
    QVERIFY(qAbs(after.zTrans - before.zTrans - zChange) < 1e-5f);
    QVERIFY(qAbs(after.yTrans - before.yTrans - yChange) < 1e-5f);
    QCOMPARE(after.xRot, before.xRot);
    // Exactly one repaint for the step.
    QCOMPARE(view.paints, paints + 1);
}

void TestModel3D::drag_data()
{
    QTest::addColumn<Qt::MouseButtons>("buttons");
    QTest::addColumn<bool>("altKeyHeld");     // Alt pressed and not released on the view
    QTest::addColumn<bool>("altModifier");    // Alt down in the mouse event
    QTest::addColumn<QPoint>("move");
    QTest::addColumn<Pipe3DModelView::Camera>("change");  // from the free preset
    using C = Pipe3DModelView::Camera;
    // A left drag pans 0.01 per pixel, x to the right and y upwards: (30, -20) gives xTrans +0.3
    // and yTrans +0.2.
    QTest::newRow("left pans") << Qt::MouseButtons(Qt::LeftButton) << false << false << QPoint(30, -20)
                               << C{0, 0, 0, 0.3f, 0.2f, 0};
    // A right drag turns 8 sixteenths per pixel: about y, against dx, when the move is more
    // sideways than upright, otherwise about x with dy, so (-10, 10) gives xRot +80.
    QTest::newRow("right sideways turns about y")
        << Qt::MouseButtons(Qt::RightButton) << false << false << QPoint(40, 10) << C{0, -320, 0, 0, 0, 0};
    QTest::newRow("right upwards turns about x")
        << Qt::MouseButtons(Qt::RightButton) << false << false << QPoint(10, 40) << C{320, 0, 0, 0, 0, 0};
    QTest::newRow("right diagonal turns about x")
        << Qt::MouseButtons(Qt::RightButton) << false << false << QPoint(-10, 10) << C{80, 0, 0, 0, 0, 0};
    // From the free preset's yRot of 800, -960 gives -160, which wraps to 5600, a change of 4800.
    QTest::newRow("right, y wraps") << Qt::MouseButtons(Qt::RightButton) << false << false << QPoint(120, 0)
                                    << C{0, 5760 - 960, 0, 0, 0, 0};
    // With Alt, the left button turns about x by dy alone and the right button about z by dx
    // alone: (50, 10) gives xRot 80, (10, 50) gives zRot 80.
    QTest::newRow("Alt left turns about x")
        << Qt::MouseButtons(Qt::LeftButton) << true << true << QPoint(50, 10) << C{80, 0, 0, 0, 0, 0};
    QTest::newRow("Alt right turns about z")
        << Qt::MouseButtons(Qt::RightButton) << true << true << QPoint(10, 50) << C{0, 0, 80, 0, 0, 0};
    QTest::newRow("both buttons: left wins") << Qt::MouseButtons(Qt::LeftButton | Qt::RightButton) << false
                                             << false << QPoint(100, 0) << C{0, 0, 0, 1.0f, 0, 0};
    // The modifier in the mouse event decides: Alt in the event alone turns, while Alt remembered
    // from a key press without the modifier pans.
    QTest::newRow("Alt held in the event only")
        << Qt::MouseButtons(Qt::LeftButton) << false << true << QPoint(0, 10) << C{80, 0, 0, 0, 0, 0};
    QTest::newRow("Alt released elsewhere pans")
        << Qt::MouseButtons(Qt::LeftButton) << true << false << QPoint(0, -100) << C{0, 0, 0, 0, 1.0f, 0};
}

void TestModel3D::drag()
{
    QFETCH(Qt::MouseButtons, buttons);
    QFETCH(bool, altKeyHeld);
    QFETCH(bool, altModifier);
    QFETCH(QPoint, move);
    QFETCH(Pipe3DModelView::Camera, change);
    ProbeView view;
    ShowView(view);
    if (altKeyHeld)
        SendKey(&view, QEvent::KeyPress, Qt::Key_Alt);
    const Qt::KeyboardModifiers modifiers = altModifier ? Qt::AltModifier : Qt::NoModifier;
    const QPoint from(100, 100);
    const Pipe3DModelView::Camera before = view.CurrentCamera();
    // The press always names the left button; the buttons mask is what picks the drag.
    SendMouse(&view, QEvent::MouseButtonPress, from, Qt::LeftButton, buttons, modifiers);
    // In two moves: each takes the distance from the one before.
    SendMouse(&view, QEvent::MouseMove, from + move / 2, Qt::NoButton, buttons, modifiers);
    SendMouse(&view, QEvent::MouseMove, from + move, Qt::NoButton, buttons, modifiers);
    const Pipe3DModelView::Camera after = view.CurrentCamera();
    // Angles are floats, so the change is rounded before comparing with the integer expectation.
    auto angleChange = [](float a, float b) { return int(std::lround(a - b)); };
    QCOMPARE(angleChange(after.xRot, before.xRot), int(change.xRot));
    QCOMPARE(angleChange(after.yRot, before.yRot), int(change.yRot));
    QCOMPARE(angleChange(after.zRot, before.zRot), int(change.zRot));
    QVERIFY(qAbs(after.xTrans - before.xTrans - change.xTrans) < 1e-5f);
    QVERIFY(qAbs(after.yTrans - before.yTrans - change.yTrans) < 1e-5f);
    // No drag moves the camera along z.
    QCOMPARE(after.zTrans, before.zTrans);
}

void TestModel3D::rotationSetters_data()
{
    QTest::addColumn<int>("angle");
    QTest::addColumn<int>("stored");
    // Angles are kept in 0 .. 5760, as if 5760 were added while below 0 and taken off while above
    // 5760: 5761 gives 1, -16 gives 5744, 11520 gives 5760 rather than 0, -11521 gives 5759.
    QTest::newRow("-16") << -16 << 5744;
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("5760 stays") << 5760 << 5760;
    QTest::newRow("5761") << 5761 << 1;
    QTest::newRow("11520") << 11520 << 5760;
    QTest::newRow("-11521") << -11521 << 5759;
}

void TestModel3D::rotationSetters()
{
    QFETCH(int, angle);
    QFETCH(int, stored);
    ProbeView view;
    ShowView(view);
    view.setXRotation(angle);
    view.setYRotation(angle);
    view.setZRotation(angle);
    const Pipe3DModelView::Camera c = view.CurrentCamera();
    QCOMPARE(int(c.xRot), stored);
    QCOMPARE(int(c.yRot), stored);
    QCOMPARE(int(c.zRot), stored);
}

void TestModel3D::repaintsOnlyOnChange()
{
    ProbeView view;
    ShowView(view);
    int paints = view.paints;
    view.setXRotation(300);
    QCOMPARE(view.paints, ++paints);
    // Setting the angle it already has, or one that normalises to it (300 + 11520 gives 300), and
    // choosing the current draw mode cause no repaint.
    view.setXRotation(300);
    view.setXRotation(300 + 5760 * 2);  // normalises to 300 again
    view.SetDrawMode(GL_LINE);          // already the mode
    QCOMPARE(view.paints, paints);
    view.SetDrawMode(GL_POINT);
    QCOMPARE(view.paints, ++paints);
    // Each camera step repaints every time, Restore included.
    for (auto step : {&Pipe3DModelView::ZoomIn, &Pipe3DModelView::ZoomOut, &Pipe3DModelView::RotateLeft,
                      &Pipe3DModelView::RotateRight, &Pipe3DModelView::Restore}) {
        (view.*step)();
        QCOMPARE(view.paints, ++paints);
    }
}

void TestModel3D::unnormalisedTurnDrawsTheSame()
{
    RecordQuarterPipe();
    Pipe3DModelView turned;
    ShowView(turned);
    turned.setUpdatesEnabled(false);  // 400 repaints would only cost time
    for (int i = 0; i < 400; ++i)
        turned.RotateLeft();
    turned.setUpdatesEnabled(true);
    // Each RotateLeft adds 16 to the preset's 600 and does not normalise: 600 + 400 × 16 = 7000,
    // the same turn as 7000 - 5760 = 1240.
    QCOMPARE(turned.CurrentCamera().zRot, 7000.0f);

    Pipe3DModelView set;
    ShowView(set);
    set.setZRotation(1240);
    QCOMPARE(set.CurrentCamera().zRot, 1240.0f);
    // The same turn, up to a few edge pixels where rounding differs.
    const QImage a = turned.CatchPic();
    // Fewer than one pixel in a thousand may differ.
    QVERIFY(Differences(a, set.CatchPic()).first < a.width() * a.height() / 1000);
}

void TestModel3D::projection_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("viewport");
    QTest::addColumn<double>("aspect");
    QTest::newRow("1024 x 768") << QSize(1024, 768) << QRect(0, 0, 1024, 768) << 1024.0 / 768.0;
    // A height of 0 counts as 1 for the viewport and the aspect, so 800 × 0 gives an aspect of
    // 800.
    QTest::newRow("no height") << QSize(800, 0) << QRect(0, 0, 800, 1) << 800.0;
    // An integer division of 300 by 200 would give 1; 1.5 shows the aspect is a floating-point
    // quotient.
    QTest::newRow("odd aspect, not an integer division") << QSize(300, 200) << QRect(0, 0, 300, 200) << 1.5;
}

void TestModel3D::projection()
{
    QFETCH(QSize, size);
    QFETCH(QRect, viewport);
    QFETCH(double, aspect);
    ProbeView view;
    ShowView(view);
    view.makeCurrent();
    view.resizeGL(size.width(), size.height());
    GLint shown[4];
    glGetIntegerv(GL_VIEWPORT, shown);
    QCOMPARE(QRect(shown[0], shown[1], shown[2], shown[3]), viewport);
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    // For a 45 degree field the projection holds cot(22.5°) in element 5 and that value over the
    // aspect in element 0.
    const double f = 1.0 / std::tan(22.5 * M_PI / 180.0);
    QVERIFY(qAbs(projection[5] - f) < 1e-5);
    QVERIFY(qAbs(projection[0] - f / aspect) < 1e-5);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    // resizeGL has to leave the model-view matrix selected.
    QCOMPARE(mode, GL_MODELVIEW);
}

// --- outline font ------------------------------------------------------

void TestModel3D::courierNewResolves()
{
    // -18 asks for a pixel size of 18, as pixelSize() confirms.
    const QFont font = OutlineFontDC::CreateFont(-18, QFont::Bold, "Courier New");
    const QRawFont raw = QRawFont::fromFont(font);
    QVERIFY(raw.isValid());
    // fontconfig's metric alias: the same widths as the face asked for.
    QCOMPARE(raw.familyName(), QString("Liberation Mono"));
    QCOMPARE(raw.weight(), int(QFont::Bold));
    QCOMPARE(raw.pixelSize(), 18.0);
}

void TestModel3D::glyphOutlines_data()
{
    QTest::addColumn<QChar>("character");
    // The digits and N are the characters the view's labels are made of.
    for (const QChar c : QString("0123456789N"))
        QTest::newRow(QByteArray(1, c.toLatin1())) << c;
}

void TestModel3D::glyphOutlines()
{
    QFETCH(QChar, character);
    const QRawFont raw = QRawFont::fromFont(OutlineFontDC::CreateFont(-18, QFont::Bold, "Courier New"));
    const OutlineGlyph glyph = OutlineGlyph::FromFont(raw, character.unicode());
    QVERIFY(glyph.HasOutline());
    const GlyphMetricsFloat &m = glyph.Metrics();
    // A fixed-pitch face: every advance 0.6 em; digits and capitals stand
    // on the baseline and reach less than an em high.
    QVERIFY(qAbs(m.gmfCellIncX - 0.6f) < 1e-3f);
    QCOMPARE(m.gmfCellIncY, 0.0f);
    QVERIFY(m.gmfBlackBoxX > 0.3f && m.gmfBlackBoxX < 0.6f);
    QVERIFY(m.gmfBlackBoxY > 0.5f && m.gmfBlackBoxY < 0.8f);
    QVERIFY(qAbs(m.gmfptGlyphOrigin.y - m.gmfBlackBoxY) < 0.02f);

    // Drawn from its display list: ink only inside the black box, faces at
    // z = 0 and -0.1, and the pen moved on by the advance.
    ProbeView view;
    ShowView(view);
    // 0 would mean the display lists were never built.
    QVERIFY(view.nFontBase != 0);
    // Lists are numbered from the space character, so list k draws character k + 32.
    const int k = character.unicode() - 32;
    QCOMPARE(view.gmf[k].gmfBlackBoxX, m.gmfBlackBoxX);
    GLfloat penAfter[16];
    const QVector<Primitive> ink = Feedback(view, [&] {
        // Filled polygons make feedback report the glyph as polygons, which the loop below
        // requires.
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glCallList(view.nFontBase + GLuint(k));
        // Read inside the callback, after the list has run: element 12 is the x translation, how
        // far the list moved the pen.
        glGetFloatv(GL_MODELVIEW_MATRIX, penAfter);
    });
    QVERIFY(!ink.isEmpty());
    // Feedback's identity model-view leaves the glyph in its own units, so the black box from the
    // metrics can be compared directly.
    const QRectF box(m.gmfptGlyphOrigin.x, m.gmfptGlyphOrigin.y - m.gmfBlackBoxY, m.gmfBlackBoxX, m.gmfBlackBoxY);
    const float eps = 1e-3f;
    float nearest = 1.0f, farthest = -1.0f;
    for (const Primitive &p : ink) {
        QCOMPARE(p.token, GLenum(GL_POLYGON_TOKEN));
        for (const FeedbackVertex &v : p.vertices) {
            QVERIFY2(v.scene.x() >= box.left() - eps && v.scene.x() <= box.right() + eps, qPrintable(QString::number(v.scene.x())));
            QVERIFY2(v.scene.y() >= box.top() - eps && v.scene.y() <= box.bottom() + eps, qPrintable(QString::number(v.scene.y())));
            nearest = std::min(nearest, v.scene.z());
            farthest = std::max(farthest, v.scene.z());
        }
    }
    QVERIFY(qAbs(farthest) < eps);
    // The glyph is a solid from z 0 back to -0.1.
    QVERIFY(qAbs(nearest + 0.1f) < eps);
    QVERIFY(qAbs(ExtentOf(ink).width() - box.width()) < eps);
    QVERIFY(qAbs(penAfter[12] - m.gmfCellIncX) < 1e-6f);
}

void TestModel3D::glyphsWithoutInk_data()
{
    QTest::addColumn<int>("character");
    QTest::addColumn<float>("advance");
    // The space draws no ink yet moves the pen by 0.6 like every glyph; DEL, code 127, draws
    // nothing and leaves the pen where it was.
    QTest::newRow("space moves on") << 32 << 0.6f;
    QTest::newRow("DEL has no glyph") << 127 << 0.0f;
}

void TestModel3D::glyphsWithoutInk()
{
    QFETCH(int, character);
    QFETCH(float, advance);
    ProbeView view;
    ShowView(view);
    GLfloat penAfter[16];
    const QVector<Primitive> ink = Feedback(view, [&] {
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        // Character 127 uses the last list, nFontBase + 95, so the font holds 96 lists.
        glCallList(view.nFontBase + GLuint(character - 32));
        glGetFloatv(GL_MODELVIEW_MATRIX, penAfter);
    });
    QVERIFY(ink.isEmpty());
    QVERIFY(qAbs(penAfter[12] - advance) < 1e-3f);
    QCOMPARE(view.gmf[character - 32].gmfBlackBoxX, 0.0f);
}

void TestModel3D::labelAlignment_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("align");
    QTest::addColumn<QString>("placement");  // where the ink box goes against the "Right" one
    QTest::newRow("N left") << QByteArray("N") << int(Qt::AlignLeft) << "left by its width";
    QTest::newRow("N right") << QByteArray("N") << int(Qt::AlignRight) << "at the point";
    QTest::newRow("N centred") << QByteArray("N") << int(Qt::AlignHCenter) << "left by half";
    QTest::newRow("N top centred") << QByteArray("N") << int(Qt::AlignTop | Qt::AlignHCenter)
                                   << "left by half, down by its height";
    QTest::newRow("180 top centred") << QByteArray("180") << int(Qt::AlignTop | Qt::AlignHCenter)
                                     << "left by half, down by its height";
    QTest::newRow("90 right") << QByteArray("90") << int(Qt::AlignRight) << "at the point";
    QTest::newRow("270 left") << QByteArray("270") << int(Qt::AlignLeft) << "left by its width";
}

void TestModel3D::labelAlignment()
{
    QFETCH(QByteArray, text);
    QFETCH(int, align);
    ProbeView view;
    ShowView(view);
    // Ink extent of the label printed at the origin with alignment a.
    auto inkOf = [&](int a) {
        return ExtentOf(Feedback(view, [&] {
            glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
            view.glPrint(a, "%s", text.constData());
        }));
    };
    // Right alignment leaves the label at the point, the unshifted reference for the shift check
    // below.
    const QRectF atPoint = inkOf(Qt::AlignRight);
    const QRectF placed = inkOf(align);
    QVERIFY(!placed.isEmpty());
    const QRectF expected = LabelInkBox(view, text, align);
    const float eps = 1e-3f;
    QVERIFY2(qAbs(placed.left() - expected.left()) < eps && qAbs(placed.right() - expected.right()) < eps
                 && qAbs(placed.top() - expected.top()) < eps && qAbs(placed.bottom() - expected.bottom()) < eps,
             qPrintable(QString("ink %1,%2 .. %3,%4").arg(placed.left()).arg(placed.top()).arg(placed.right())
                            .arg(placed.bottom())));
    // The shift itself against the unshifted label.
    const QPointF shift = AlignShift(view, text, align);
    QVERIFY(qAbs(placed.left() - atPoint.left() - shift.x()) < eps);
    QVERIFY(qAbs(placed.top() - atPoint.top() - shift.y()) < eps);

    // Bytes without a glyph draw nothing and take no room; no format, nothing.
    const QVector<Primitive> none = Feedback(view, [&] {
        // Neither call may draw or crash.
        view.glPrint(Qt::AlignLeft, "%s", "\x7f\x80\xc8\x1f");
        view.glPrint(Qt::AlignLeft, nullptr);
    });
    QVERIFY(none.isEmpty());
}

void TestModel3D::labelsInTheirBoxes_data()
{
    QTest::addColumn<int>("viewType");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("align");
    QTest::addColumn<QVector3D>("at");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("alone");  // nothing else of its colour near it
    const QColor ring(0, 230, 0);
    const QColor white(255, 255, 255);
    // "N" stands above the free view's axis in green; the ring labels sit at radius 3 round the
    // axis in the inside view, each aligned away from the ring; the scale labels stand 0.2 above
    // the axis at 20 and 50 m.
    QTest::newRow("N") << 0 << QByteArray("N") << int(Qt::AlignLeft) << QVector3D(0, 6, 0) << QColor(0, 204, 0)
                       << true;
    QTest::newRow("ring 0") << 1 << QByteArray("0") << int(Qt::AlignLeft) << QVector3D(0, 3, 0) << ring << true;
    QTest::newRow("ring 90") << 1 << QByteArray("90") << int(Qt::AlignRight) << QVector3D(3, 0, 0) << ring << true;
    QTest::newRow("ring 180") << 1 << QByteArray("180") << int(Qt::AlignTop | Qt::AlignHCenter)
                              << QVector3D(0, -3, 0) << ring << true;
    QTest::newRow("ring 270") << 1 << QByteArray("270") << int(Qt::AlignLeft) << QVector3D(-3, 0, 0) << ring
                              << true;
    // Beside the white scale line, which runs on past them.
    QTest::newRow("scale 20") << 0 << QByteArray("20") << int(Qt::AlignLeft) << QVector3D(0, 0.2f, -20) << white
                              << false;
    QTest::newRow("scale 50") << 0 << QByteArray("50") << int(Qt::AlignLeft) << QVector3D(0, 0.2f, -50) << white
                              << false;
}

void TestModel3D::labelsInTheirBoxes()
{
    QFETCH(int, viewType);
    QFETCH(QByteArray, text);
    QFETCH(int, align);
    QFETCH(QVector3D, at);
    QFETCH(QColor, colour);
    QFETCH(bool, alone);
    // No frames: the axes, the scale, the ring and the labels alone.
    ProbeView view;
    // The size the report uses; no frames are recorded, so only axes, scale, ring and labels are
    // drawn.
    ShowView(view, QSize(1024, 768));
    C3DModelParam param = ParamOf(viewType);
    view.UpdateParam(param);
    const QImage picture = view.CatchPic();
    // The box where a label placed by the camera and the glyph metrics must appear; a label drawn
    // elsewhere leaves it nearly empty.
    const QRect box = ScreenBox(view.CurrentCamera(), picture.size(), at, LabelInkBox(view, text, align));
    QVERIFY(picture.rect().contains(box));
    // Strokes cover a good part of a label's box.
    const int inBox = CountColour(picture, box.adjusted(-1, -1, 1, 1), colour);
    // Strokes must cover at least an eighth of the box's pixels, with one pixel of margin for
    // rasterisation.
    QVERIFY2(inBox >= box.width() * box.height() / 8,
             qPrintable(QString("%1 px in %2x%3").arg(inBox).arg(box.width()).arg(box.height())));
    if (alone) {
        // An area twice the box in each direction must hold no more of the colour than the box
        // plus two pixels, so the label is not drawn twice nearby.
        const QRect around = box.adjusted(-box.width() / 2, -box.height() / 2, box.width() / 2, box.height() / 2);
        QCOMPARE(CountColour(picture, around, colour), CountColour(picture, box.adjusted(-2, -2, 2, 2), colour));
    }
}

// --- the pipe mesh -------------------------------------------------------

void TestModel3D::echoColours_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QColor>("colour");
    // The value scaled against the maximum picks a palette colour: 0 to 21 give (255, 150, 0), 22
    // gives (255, 174, 0), 128 gives (55, 255, 255), and 233 and 234 fall either side of a
    // boundary. Full scale, values above it and negative values are held to the ends. With a
    // maximum of 0 the value is used unscaled, so 300 matches full scale and 0 matches silence.
    QTest::newRow("silence is the last colour") << 0 << 255 << QColor(255, 150, 0);
    QTest::newRow("21 still the last") << 21 << 255 << QColor(255, 150, 0);
    QTest::newRow("22 the one before") << 22 << 255 << QColor(255, 174, 0);
    QTest::newRow("128 in the middle") << 128 << 255 << QColor(55, 255, 255);
    QTest::newRow("233") << 233 << 255 << QColor(255, 214, 0);
    QTest::newRow("234 the first") << 234 << 255 << QColor(255, 174, 0);
    QTest::newRow("full scale") << 255 << 255 << QColor(255, 174, 0);
    QTest::newRow("over the scale") << 400 << 255 << QColor(255, 174, 0);
    QTest::newRow("no maximum: the value itself") << 300 << 0 << QColor(255, 174, 0);
    QTest::newRow("negative echo") << -5 << 255 << QColor(255, 150, 0);
    QTest::newRow("nothing to scale by") << 0 << 0 << QColor(255, 150, 0);
}

void TestModel3D::echoColours()
{
    QFETCH(int, value);
    QFETCH(int, maximum);
    QFETCH(QColor, colour);
    ProbeView view;
    ShowView(view);
    view.makeCurrent();
    // The colour is both returned and made GL's current colour, so the next vertex takes it.
    QCOMPARE(view.SetColorFromIndex(value, maximum), colour);
    GLfloat current[4];
    glGetFloatv(GL_CURRENT_COLOR, current);
    QCOMPARE(QColor::fromRgbF(current[0], current[1], current[2]), colour);
}

void TestModel3D::meshGeometry_data()
{
    // Frames as "beams/samples/wall/contour entries" at 1 m steps; "0/" a
    // frame without beams, "1/0" beam 0 without samples.
    QTest::addColumn<QStringList>("frames");
    QTest::addColumn<int>("vertices");
    QTest::addColumn<float>("radius");  // of every vertex that has its contour entry
    // A wall at 100 of 100 samples lies 6 units out; two frames of 360 beams give one strip of 720
    // vertices, two for each beam of the first frame.
    QTest::newRow("two rings: a cylinder of radius 6") << QStringList{"360/100/100/360", "360/100/100/360"} << 720
                                                       << 6.0f;
    // A wall past the last sample is held at the full 6 units.
    QTest::newRow("wall twice the beam length: still 6") << QStringList{"90/50/100/90", "90/50/100/90"} << 180
                                                         << 6.0f;
    QTest::newRow("half way out") << QStringList{"90/50/25/90", "90/50/25/90"} << 180 << 3.0f;
    // With 60 contour entries for 90 beams, beams 60 to 89 lie on the axis.
    QTest::newRow("short contour: the rest on the axis") << QStringList{"90/50/25/60", "90/50/25/60"} << 180
                                                         << 3.0f;
    // Each pair of neighbouring frames adds two vertices per beam of the first: 2 × 90 + 2 × 90 =
    // 360.
    QTest::newRow("three rings") << QStringList{"90/50/25/90", "90/50/25/90", "90/50/25/90"} << 360 << 3.0f;
    QTest::newRow("one frame: nothing") << QStringList{"90/50/25/90"} << 0 << 3.0f;
    // A beamless frame in between drops the partners of the frame before it: 90 single vertices,
    // then 180 for the last two frames, 270 in all.
    QTest::newRow("frame without beams between") << QStringList{"90/50/25/90", "0/50/25/0", "90/50/25/90", "90/50/25/90"}
                                                 << 270 << 3.0f;
    QTest::newRow("frame without beams") << QStringList{"0/50/25/0", "90/50/25/90", "90/50/25/90"} << 180 << 3.0f;
    // The frame whose beam 0 has no samples counts as unusable, so frame 0 gives 90 single
    // vertices and the last frame, having no next frame, none.
    QTest::newRow("beam 0 without samples") << QStringList{"90/50/25/90", "1/0/0/1", "90/50/25/90"} << 90 << 3.0f;
    // A partner past the next frame's beams lies on the axis, at the angle
    // of this frame's step.
    QTest::newRow("fewer beams, then more") << QStringList{"90/50/25/90", "60/50/25/60", "90/50/25/90"} << 300
                                            << 3.0f;
    QTest::newRow("more beams, then fewer") << QStringList{"60/50/25/60", "90/50/25/90", "60/50/25/60"} << 300
                                            << 3.0f;
}

void TestModel3D::meshGeometry()
{
    QFETCH(QStringList, frames);
    QFETCH(int, vertices);
    QFETCH(float, radius);
    QVector<int> contourLengths;
    for (int i = 0; i < frames.size(); ++i) {
        const QStringList f = frames[i].split('/');
        const int beams = f[0].toInt(), samples = f[1].toInt(), wall = f[2].toInt(), entries = f[3].toInt();
        // Frame i lies i metres along; the far-off sediment index keeps the sediment band off
        // every beam.
        auto *frame = RingFrame(float(i), beams, samples, wall, [](int) { return qint16(100); }, -1000, entries);
        if (samples == 0) {
            // Empties the frame and gives it one beam whose nDataLen is 0, which usable() below
            // rejects.
            frame->Release();
            frame->InsertWaveBeam(new CSonarWaveBeam());
        }
        Insert(frame);
        contourLengths << entries;
    }
    ProbeView view;
    ShowView(view);
    // Fill mode makes feedback report triangles that StripVertices can read.
    view.SetDrawMode(GL_FILL);
    const QVector<Primitive> triangles = Feedback(view, [&] { view.drawPipe(); });
    if (vertices == 0) {
        QVERIFY(triangles.isEmpty());
        return;
    }
    // n vertices in one strip give n - 2 triangles, so even with a frame left out everything is
    // drawn as a single strip.
    QCOMPARE(triangles.size(), vertices - 2);
    const QVector<FeedbackVertex> strip = StripVertices(triangles);
    QCOMPARE(strip.size(), vertices);

    // Pairs: beam j of a frame, then beam j + 6 of the next, at their
    // distances; beam 0 points down and the beams go round clockwise.
    int at = 0;
    for (int i = 0; i + 1 < frames.size(); ++i) {
        CSonarFrame *frame = g_SonarDoc.m_SonarVideo.SonarFrame(i);
        CSonarFrame *next = g_SonarDoc.m_SonarVideo.SonarFrame(i + 1);
        auto usable = [](CSonarFrame *f) {
            return f && f->WaveBeamCount() > 0 && f->WaveBeam(0) && f->WaveBeam(0)->nDataLen > 0;
        };
        if (!usable(frame))
            continue;
        const int beams = frame->WaveBeamCount();
        for (int j = 0; j < beams; ++j) {
            const FeedbackVertex &v = strip.at(at++);
            // Beams without a contour entry lie on the axis.
            const float expectedRadius = j < contourLengths[i] ? radius : 0.0f;
            const double theta = (360.0 - (j * 360.0 / beams + 90.0)) * M_PI / 180.0;
            QVERIFY2((v.scene - QVector3D(float(expectedRadius * std::cos(theta)),
                                          float(expectedRadius * std::sin(theta)), -float(i)))
                             .length() < 2e-3f,
                     qPrintable(QString("frame %1 beam %2").arg(i).arg(j)));
            if (!usable(next))
                continue;
            const FeedbackVertex &w = strip.at(at++);
            // The partner is six beams on, counted in this frame's beams and wrapped.
            const int k = (j + 6) % beams;
            const double thetaK = (360.0 - (k * 360.0 / beams + 90.0)) * M_PI / 180.0;
            const float partnerRadius = k < contourLengths[i + 1] ? radius : 0.0f;
            QVERIFY((w.scene - QVector3D(float(partnerRadius * std::cos(thetaK)),
                                         float(partnerRadius * std::sin(thetaK)), -float(i + 1)))
                        .length() < 2e-3f);
        }
    }
    // Every vertex sent has been checked, and no others were sent.
    QCOMPARE(at, vertices);
}

void TestModel3D::sedimentBand_data()
{
    QTest::addColumn<int>("mudIndex");
    QTest::addColumn<int>("beam");
    QTest::addColumn<QString>("shade");  // "blue", "cyan" or "palette"
    QTest::newRow("100: its own beam pure blue") << 100 << 100 << "blue";
    QTest::newRow("100: 51 blue") << 100 << 51 << "blue";
    QTest::newRow("100: 149 blue") << 100 << 149 << "blue";
    QTest::newRow("100: 50 cyan") << 100 << 50 << "cyan";
    QTest::newRow("100: 41 cyan") << 100 << 41 << "cyan";
    QTest::newRow("100: 159 cyan") << 100 << 159 << "cyan";
    QTest::newRow("100: 40 palette") << 100 << 40 << "palette";
    QTest::newRow("100: 160 palette") << 100 << 160 << "palette";
    QTest::newRow("10: 0 blue") << 10 << 0 << "blue";
    QTest::newRow("10: 59 blue") << 10 << 59 << "blue";
    QTest::newRow("10: 69 cyan") << 10 << 69 << "cyan";
    QTest::newRow("10: no wrap past 0") << 10 << 359 << "palette";
    QTest::newRow("10: 311 palette") << 10 << 311 << "palette";
}

void TestModel3D::sedimentBand()
{
    QFETCH(int, mudIndex);
    QFETCH(int, beam);
    QFETCH(QString, shade);
    // Both frames carry the sediment; echo 128 everywhere (palette entry 5).
    for (int i = 0; i < 2; ++i)
        Insert(RingFrame(float(i), 360, 100, 50, [](int) { return qint16(128); }, mudIndex));
    ProbeView view;
    ShowView(view);
    view.SetDrawMode(GL_FILL);
    const QVector<FeedbackVertex> strip = StripVertices(Feedback(view, [&] { view.drawPipe(); }));
    // 360 beams, each a ring vertex followed by its partner.
    QCOMPARE(strip.size(), 720);
    // Ring i takes the divisors 80 and 100; its partner, beam 6 further on
    // the next frame, 100 and 120.
    const QVector4D ring = strip.at(2 * beam).colour;
    // A ring vertex's partner is beam j + 6, so the partner standing for this beam belongs to j =
    // beam - 6, wrapped to beam + 354, at odd index 2j + 1.
    const int k = (beam + 354) % 360;  // the partner vertex that stands for this beam
    const QVector4D partner = strip.at(2 * k + 1).colour;
    const float d = float(std::abs(mudIndex - beam));
    QVector4D expectedRing, expectedPartner;
    if (shade == "blue") {
        // Within 49 beams of the sediment the shade is blue with green rising with d: mud 100,
        // beam 149 gives d 49, green 49/80 on the ring and 49/100 on the partner. From 50 to 59
        // red rises the same way over cyan; from 60 on the palette colour returns.
        expectedRing = QVector4D(0, d / 80, 1, 1);
        expectedPartner = QVector4D(0, d / 100, 1, 1);
    } else if (shade == "cyan") {
        expectedRing = QVector4D(d / 100, 1, 1, 1);
        expectedPartner = QVector4D(d / 120, 1, 1, 1);
    } else {
        expectedRing = expectedPartner = QVector4D(55 / 255.0f, 1, 1, 1);
    }
    QVERIFY2((ring - expectedRing).length() < 1e-3f, qPrintable(QString("ring %1 %2 %3").arg(ring.x()).arg(ring.y()).arg(ring.z())));
    QVERIFY2((partner - expectedPartner).length() < 1e-3f,
             qPrintable(QString("partner %1 %2 %3").arg(partner.x()).arg(partner.y()).arg(partner.z())));
}

void TestModel3D::measureRingStaysBehindTheStart()
{
    ProbeView view;
    ShowView(view);
    // Depth range of what drawMeasureRing draws at radius 3 for the given z.
    auto depths = [&](float z) {
        float nearest = 1e9f, farthest = -1e9f;
        for (const Primitive &p : Feedback(view, [&] { view.drawMeasureRing(3.0f, z, -0.4f); }))
            for (const FeedbackVertex &v : p.vertices) {
                // Ring and labels stand round the axis at radius 3.
                if (p.vertices.size() == 3 && qAbs(v.scene.toVector2D().length() - 3.0f) > 1e-3f)
                    continue;
                nearest = std::min(nearest, v.scene.z());
                farthest = std::max(farthest, v.scene.z());
            }
        return QPair<float, float>(nearest, farthest);
    };
    const auto inFront = depths(2.5f);
    // Placed at +2.5, in front of the pipe's start, the ring is held back to 0 and reaches to -0.4
    // behind it.
    QVERIFY(qAbs(inFront.second) < 1e-3f);
    QVERIFY(qAbs(inFront.first + 0.4f) < 1e-3f);
    const auto along = depths(-7.0f);
    // At -7 the ring's front stands at -7 itself.
    QVERIFY(qAbs(along.second + 7.0f) < 1e-3f);
}

// --- the plainer pipe widget ---------------------------------------------

// Every frame half a unit further along -z whatever its distance, beam j
// at j x 360 / B degrees from +x, its radius the contour entry over the
// samples of beam 0 times 6; the partner six beams on, on the next ring,
// measured with this frame's scale. A frame without a whole contour, and
// a partner without one, are left out.
void TestModel3D::plainerWidgetMesh()
{
    // Twelve beams keep the expected-vertex list short enough to search for every line end.
    const int beams = 12;
    auto echo = [](int) { return qint16(100); };
    Insert(RingFrame(7.0f, beams, 100, 20, echo));  // radius 1.2
    Insert(RingFrame(3.0f, beams, 200, 30, echo));  // 0.9 on its own ring, 1.8 as the first one's partner
    Insert(RingFrame(9.0f, beams, 100, 20, echo, 0, beams - 1));  // contour short by one
    Insert(RingFrame(9.5f, beams, 100, 20, echo));
    ProbeMyWidget widget;
    ShowView(widget);
    // Drawn as this widget draws it: as line segments.
    const QVector<Primitive> lines = Feedback(widget, [&] { widget.drawPipe(); });

    struct Expected
    {
        QVector3D place;
        QVector4D colour;
    };
    QVector<Expected> expected;
    auto add = [&](int beam, float radius, float z, const QVector4D &colour) {
        const double theta = beam * 360.0 / beams * M_PI / 180.0;
        expected.append({QVector3D(float(radius * std::cos(theta)), float(radius * std::sin(theta)), z), colour});
    };
    // Even beams green, odd beams brown on their own ring; every partner orange.
    const QVector4D green(0.0f, 0.8f, 0.0f, 1.0f), brown(0.6f, 0.2f, 0.0f, 1.0f), orange(0.8f, 0.4f, 0.0f, 1.0f);
    // Frame 0 with its partners; frame 1 alone, as its partner's contour is
    // short; frame 2 left out, and with it the last frame.
    for (int j = 0; j < beams; ++j) {
        add(j, 1.2f, 0.0f, j % 2 == 0 ? green : brown);
        add((j + 6) % beams, 1.8f, -0.5f, orange);
    }
    for (int j = 0; j < beams; ++j)
        add(j, 0.9f, -0.5f, j % 2 == 0 ? green : brown);

    // One strip drawn as a wire mesh: three edges to each of its triangles,
    // and every end of an edge one of the vertices sent.
    QCOMPARE(lines.size(), 3 * (expected.size() - 2));
    QVector<bool> met(expected.size(), false);
    for (const Primitive &p : lines) {
        QVERIFY(p.token == GL_LINE_TOKEN || p.token == GL_LINE_RESET_TOKEN);
        for (const FeedbackVertex &v : p.vertices) {
            int found = -1;
            // A line end has to match an expected vertex in both place and colour.
            for (int e = 0; e < expected.size() && found < 0; ++e) {
                if ((v.scene - expected.at(e).place).length() < 2e-3f
                    && (v.colour - expected.at(e).colour).length() < 2e-3f)
                    found = e;
            }
            QVERIFY2(found >= 0, qPrintable(QString("(%1, %2, %3) not sent").arg(v.scene.x()).arg(v.scene.y())
                                                .arg(v.scene.z())));
            met[found] = true;
        }
    }
    // No expected vertex may be missing.
    QVERIFY(!met.contains(false));
}

// What a person sees: the red and blue axes across the middle and the mesh
// in its green, brown and orange around them.
void TestModel3D::plainerWidgetPicture()
{
    for (int i = 0; i < 10; ++i)
        Insert(RingFrame(float(i), 90, 100, 20, [](int) { return qint16(100); }));
    MyWidget widget;
    ShowView(widget, QSize(400, 300));
    const QImage picture = widget.grabFrameBuffer();
    QCOMPARE(picture.size(), QSize(400, 300));
    auto count = [&](const QColor &colour) { return CountColour(picture, picture.rect(), colour); };
    // At least 20 pure red and 20 pure blue pixels, the axes.
    QVERIFY2(count(QColor(255, 0, 0)) > 20, qPrintable(QString::number(count(QColor(255, 0, 0)))));
    QVERIFY2(count(QColor(0, 0, 255)) > 20, qPrintable(QString::number(count(QColor(0, 0, 255)))));
    int mesh = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            // Between green (0, 204, 0), brown (153, 51, 0) and orange (204, 102, 0): no blue.
            mesh += c.blue() < 8 && c.red() + c.green() > 150 && !(c.red() > 250 && c.green() < 5) ? 1 : 0;
        }
    QVERIFY2(mesh > 1000, qPrintable(QString::number(mesh)));
    // Without frames only the axes remain.
    {
        auto lock = g_SonarDoc.LockSonarVideo();
        // Emptied under the same lock the inserts take.
        g_SonarDoc.m_SonarVideo.Release();
    }
    // Repaints the widget so the next grab shows the scene without frames.
    widget.updateGL();
    const QImage bare = widget.grabFrameBuffer();
    QVERIFY(Differences(picture, bare).first > 1000);
    QCOMPARE(CountColour(bare, bare.rect(), QColor(0, 204, 0)), 0);
}

// Its camera starts where its constructor puts it; the keys are the 3D
// view's, but no release ends the arrows' speeding up; the wheel moves the
// scene nearer.
void TestModel3D::plainerWidgetCamera()
{
    ProbeMyWidget widget;
    ShowView(widget);
    // The constructor's camera differs from the 3D view's free preset: xRot 45, yRot 480, zRot
    // 600, zTrans -6.
    QCOMPARE(widget.xRot, 45.0f);
    QCOMPARE(widget.yRot, 480.0f);
    QCOMPARE(widget.zRot, 600.0f);
    QCOMPARE(widget.zTrans, -6.0f);
    QCOMPARE(widget.xTrans, 0.0f);
    QCOMPARE(widget.yTrans, 0.0f);
    QCOMPARE(widget.fRotateAccel, 1.0f);

    QVector<int> steps;
    for (int i = 0; i < 3; ++i) {
        const float before = widget.xRot;
        SendKey(&widget, QEvent::KeyPress, Qt::Key_Up);
        steps << int(widget.xRot - before);
        SendKey(&widget, QEvent::KeyRelease, Qt::Key_Up);
    }
    // Each release would reset the 3D view's step to 12; here the steps still grow.
    QCOMPARE(steps, (QVector<int>{12, 16, 20}));
    const float before = widget.xRot;
    SendKey(&widget, QEvent::KeyPress, Qt::Key_Down);
    // Down continues the factor: the fourth step is 24.
    QCOMPARE(int(before - widget.xRot), 24);
    SendKey(&widget, QEvent::KeyPress, Qt::Key_A);
    QCOMPARE(widget.zRot, 616.0f);
    SendKey(&widget, QEvent::KeyPress, Qt::Key_PageDown);
    QVERIFY(qAbs(widget.zTrans - -6.2f) < 1e-5f);

    QWheelEvent notch(QPointF(10, 10), QPointF(widget.mapToGlobal(QPoint(10, 10))), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &notch);
    // A positive notch moves zTrans back up by 0.2, the scene nearer, where the 3D view moves it
    // away.
    QVERIFY(qAbs(widget.zTrans - -6.0f) < 1e-5f);

    widget.setXRotation(-16);
    // The same wrap as the 3D view: -16 gives 5744.
    QCOMPARE(widget.xRot, 5744.0f);
}

// --- pictures ------------------------------------------------------------

void TestModel3D::catchPicSizes_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("report, 1024 x 768") << QSize(1024, 768);
    // 1023 RGB pixels make rows of 3069 bytes, not a multiple of four, GL's default pack
    // alignment, so row padding must be handled for the picture to come out whole.
    QTest::newRow("odd width, padded rows") << QSize(1023, 767);
    QTest::newRow("small") << QSize(321, 199);
}

void TestModel3D::catchPicSizes()
{
    QFETCH(QSize, size);
    RecordQuarterPipe();
    Pipe3DModelView view;
    ShowView(view, size);
    QTest::qWait(100);
    const QImage picture = view.CatchPic();
    QCOMPARE(picture.size(), size);
    QCOMPARE(picture.format(), QImage::Format_RGB888);
    // Upright, rows whole: the same as the screen shows.
    view.updateGL();
    QTest::qWait(100);
    // (up to a few pixels where the mesh lines meet at one depth and the
    // window's depth buffer and ours settle them apart)
    const QImage screen = ScreenOf(view);
    QCOMPARE(screen.size(), size);
    const QPair<int, int> differences = Differences(picture, screen);
    // Fewer than one pixel in a thousand may differ from the screen.
    QVERIFY2(differences.first < size.width() * size.height() / 1000, qPrintable(QString::number(differences.first)));
}

void TestModel3D::catchRightAfterShow()
{
    RecordQuarterPipe();
    // As the report does it: a parentless view at 1024 x 768, captured
    // before the window system has shown it.
    Pipe3DModelView view;
    view.setGeometry(0, 0, 1024, 768);
    view.show();
    // Captured before the window system has exposed the window; it must equal a capture taken once
    // it has.
    const QImage first = view.CatchPic();
    QCOMPARE(first.size(), QSize(1024, 768));
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTest::qWait(200);
    const QImage later = view.CatchPic();
    QCOMPARE(first, later);
    // And it holds the scene: the wire mesh is there, not a cleared buffer.
    QVERIFY(CountColour(first, first.rect(), kYellow) > 1000);
}

void TestModel3D::presetColours_data()
{
    QTest::addColumn<int>("viewType");
    QTest::addColumn<QVector<int>>("frames");  // where to look along the pipe
    // Frame numbers along the pipe where the probes look.
    QTest::newRow("free") << 0 << QVector<int>{10, 20, 30, 40, 49};
    // From inside, clear of the measure ring and its labels, which stand
    // before the wall from about 2.5 m to 7.5 m.
    QTest::newRow("inside") << 1 << QVector<int>{5, 10, 44, 47};
    QTest::newRow("outside") << 2 << QVector<int>{10, 20, 30, 40, 49};
}

void TestModel3D::presetColours()
{
    QFETCH(int, viewType);
    QFETCH(QVector<int>, frames);
    RecordQuarterPipe();
    Pipe3DModelView view;
    ShowView(view, QSize(1024, 768));
    C3DModelParam param = ParamOf(viewType);
    view.UpdateParam(param);
    view.SetDrawMode(GL_FILL);
    const QImage picture = view.CatchPic();
    const Pipe3DModelView::Camera c = view.CurrentCamera();

    struct Probe
    {
        int beam;
        const char *where;
    };
    // Beam 20 lies inside the sediment band round beam 0; beams 90, 180 and 270 are the left, top
    // and right quarters; beam 340, though 20 beams from 0 the other way, gets the bottom
    // quarter's palette colour.
    const Probe probes[] = {{20, "sediment"}, {90, "left"}, {180, "top"}, {270, "right"}, {340, "bottom right"}};
    QStringList seen;
    for (int frame : frames) {
        for (const Probe &probe : probes) {
            const float distance = kFrameSpacing * frame;
            const float facing = Facing(c, probe.beam, distance);
            // From outside the near side of the wall shows, from inside its far side.
            if (viewType == 1 ? facing > -0.2f : facing < 0.2f)
                continue;
            const QPoint pixel = ToPixel(c, picture.size(), WallPoint(probe.beam, distance)).toPoint();
            // Points within 5 pixels of the edge are skipped, so the 7 × 7 patch round them stays
            // inside.
            if (!picture.rect().adjusted(5, 5, -5, -5).contains(pixel))
                continue;
            const QColor shown = ColourAround(picture, pixel);
            const QString what = QString("%1 at %2 m (%3, %4): %5").arg(probe.where).arg(distance).arg(pixel.x())
                                     .arg(pixel.y()).arg(shown.name());
            if (probe.beam == 20)
                QVERIFY2(IsSedimentBlue(shown), qPrintable(what));
            else {
                const QColor expected = probe.beam == 90    ? kOrange
                                        : probe.beam == 180 ? kYellow
                                        : probe.beam == 270 ? kCyan
                                                            : kGold;  // the band does not wrap past beam 0
                QVERIFY2(Near(shown, expected, 6), qPrintable(what));
            }
            seen << probe.where;
        }
    }
    // Each preset shows a good part of the wall from its side.
    seen.removeDuplicates();
    // At least two different probes have to be seen from each preset.
    QVERIFY2(seen.size() >= 2, qPrintable(seen.join(", ")));
    qInfo("%s sees: %s", QTest::currentDataTag(), qPrintable(seen.join(", ")));
}

void TestModel3D::destroyedViewLeavesOthersLabels()
{
    ProbeView kept;
    ShowView(kept);
    const GLuint keptBase = kept.nFontBase;
    QVERIFY(keptBase != 0);
    {
        ProbeView shown;
        ShowView(shown);
        QCOMPARE(shown.nFontBase, keptBase);  // each context numbers its lists alike
        Pipe3DModelView neverShown;
        // kept's context is current when the other two views are destroyed.
        kept.makeCurrent();
        // Both go while the other view's context is current.
    }
    kept.makeCurrent();
    QVERIFY(glIsList(keptBase));
    // All 96 lists, from the space to DEL, still exist in kept's context.
    QVERIFY(glIsList(keptBase + 95));
    const QVector<Primitive> ink = Feedback(kept, [&] {
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        kept.glPrint(Qt::AlignRight, "N");
    });
    QVERIFY(!ink.isEmpty());
}

// --- the dialog ----------------------------------------------------------

void TestModel3D::dialogStartsFree()
{
    C3DModelDlg dlg;
    // The dialog's fixed title and size.
    QCOMPARE(dlg.windowTitle(), QString("管道三维展示"));
    QCOMPARE(dlg.size(), QSize(1386, 870));
    QCOMPARE(dlg.findChild<QLabel *>("label_state_Left")->text(), QString("自由视图"));
    QVERIFY(dlg.findChild<QLabel *>("label_state_Right")->text().isEmpty());
    // The free view and line drawing start selected.
    for (const char *name : {"Pipe3DShowAny", "DrawModeLine"})
        QVERIFY2(IsRed(Button(dlg, name)), name);
    for (const char *name : {"Pipe3DShowInSide", "Pipe3DShowOutSide", "DrawModeFill", "DrawModePoint",
                             "bAnimatedRotate", "bAnimatedRotate_Left", "bAnimatedRotate_Right"})
        QVERIFY2(Button(dlg, name)->styleSheet().isEmpty(), name);
    QVERIFY(ViewOf(dlg));
    QVERIFY(dlg.findChild<WallPlanDlg *>("widget"));
    QCOMPARE(ViewOf(dlg)->DrawMode(), GL_LINE);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // Hidden once the dialog is shown.
    QVERIFY(!Button(dlg, "bAnimatedRotate")->isVisible());
    // The picture buttons carry icon glyphs instead of their captions.
    const QVector<QPair<const char *, ushort>> glyphs = {{"ZoomIn", 0xE620},     {"ZoomOut", 0xE61F},
                                                         {"RotateLeft", 0xE90E}, {"RotateRight", 0xE90F},
                                                         {"Restore", 0xE640},    {"CatchPic", 0xE6CA}};
    for (const auto &g : glyphs)
        QCOMPARE(Button(dlg, g.first)->text(), QString(QChar(g.second)));
    QCOMPARE(Button(dlg, "Back")->text(), QString(" 返回 "));
    // With no button able to take focus, key presses go to the dialog, which dialogKeys relies on.
    for (QPushButton *button : dlg.findChildren<QPushButton *>())
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    // The 3D view takes four fifths of the upper row.
    QVERIFY(ViewOf(dlg)->width() > 3 * dlg.findChild<WallPlanDlg *>("widget")->width());
}

void TestModel3D::dialogViewButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("label");
    QTest::addColumn<float>("zTrans");
    QTest::newRow("inside") << "Pipe3DShowInSide" << "管内视图" << -10.0f;
    QTest::newRow("outside") << "Pipe3DShowOutSide" << "管外视图" << -12.0f;
    QTest::newRow("free again") << "Pipe3DShowAny" << "自由视图" << -30.0f;
}

void TestModel3D::dialogViewButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, label);
    QFETCH(float, zTrans);
    C3DModelDlg dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    Pipe3DModelView *view = ViewOf(dlg);
    QPushButton *pressed = Button(dlg, qPrintable(button));
    // The second round presses the already selected view button again.
    for (int round = 0; round < 2; ++round) {
        // Pressing the selected view again still resets its camera.
        view->ZoomIn();
        view->RotateLeft();
        QTest::mouseClick(pressed, Qt::LeftButton);
        QCOMPARE(view->CurrentCamera().zTrans, zTrans);
        // Every preset puts zRot back to 600.
        QCOMPARE(view->CurrentCamera().zRot, 600.0f);
        QCOMPARE(dlg.findChild<QLabel *>("label_state_Left")->text(), label);
        for (const char *name : {"Pipe3DShowInSide", "Pipe3DShowOutSide", "Pipe3DShowAny"})
            QCOMPARE(IsRed(Button(dlg, name)), button == name);
        // Switching view leaves the draw mode button selected.
        QVERIFY(IsRed(Button(dlg, "DrawModeLine")));
    }
}

void TestModel3D::dialogDrawModes_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("mode");
    QTest::newRow("fill") << "DrawModeFill" << GL_FILL;
    QTest::newRow("points") << "DrawModePoint" << GL_POINT;
    QTest::newRow("lines") << "DrawModeLine" << GL_LINE;
}

void TestModel3D::dialogDrawModes()
{
    QFETCH(QString, button);
    QFETCH(int, mode);
    C3DModelDlg dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    Pipe3DModelView *view = ViewOf(dlg);
    // The outside view and a zoom first, so the check below shows that a draw mode button leaves
    // the camera alone.
    QTest::mouseClick(Button(dlg, "Pipe3DShowOutSide"), Qt::LeftButton);
    view->ZoomOut();
    const Pipe3DModelView::Camera before = view->CurrentCamera();
    QTest::mouseClick(Button(dlg, qPrintable(button)), Qt::LeftButton);
    QCOMPARE(view->DrawMode(), mode);
    const Pipe3DModelView::Camera after = view->CurrentCamera();
    QCOMPARE(after.zTrans, before.zTrans);
    QCOMPARE(after.xRot, before.xRot);
    for (const char *name : {"DrawModeFill", "DrawModeLine", "DrawModePoint"})
        QCOMPARE(IsRed(Button(dlg, name)), button == name);
    QVERIFY(IsRed(Button(dlg, "Pipe3DShowOutSide")));
}

void TestModel3D::dialogRotation_data()
{
    // Clicks: "L" the left-rotation button, "R" the right one.
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<int>("direction");  // 0 none, +1 left (zRot grows), -1 right
    // A direction's first click starts turning that way, a second click on the same side stops,
    // and the other side's button reverses.
    QTest::newRow("left starts") << "L" << 1;
    QTest::newRow("left twice stops") << "LL" << 0;
    QTest::newRow("right starts") << "R" << -1;
    QTest::newRow("left then right reverses") << "LR" << -1;
    QTest::newRow("right then left reverses") << "RL" << 1;
    QTest::newRow("reversed, then stopped from its side") << "LRR" << 0;
    QTest::newRow("stopped, started again") << "RRL" << 1;
}

void TestModel3D::dialogRotation()
{
    QFETCH(QString, clicks);
    QFETCH(int, direction);
    C3DModelDlg dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    for (const QChar c : clicks)
        QTest::mouseClick(Button(dlg, c == 'L' ? "bAnimatedRotate_Left" : "bAnimatedRotate_Right"), Qt::LeftButton);
    // The first QTimer among the dialog's children drives the turning.
    auto *timer = dlg.findChild<QTimer *>();
    QVERIFY(timer);
    QCOMPARE(timer->isActive(), direction != 0);
    if (direction != 0)
        QCOMPARE(timer->interval(), 50);
    QCOMPARE(IsRed(Button(dlg, "bAnimatedRotate_Left")), direction == 1);
    QCOMPARE(IsRed(Button(dlg, "bAnimatedRotate_Right")), direction == -1);
    // The centre button is styled only while turning.
    QVERIFY(Button(dlg, "bAnimatedRotate")->styleSheet().isEmpty() == (direction == 0));

    // Each tick turns the model one degree about the pipe axis.
    Pipe3DModelView *view = ViewOf(dlg);
    const float before = view->CurrentCamera().zRot;
    if (direction == 0) {
        QTest::qWait(300);
        QCOMPARE(view->CurrentCamera().zRot - before, 0.0f);
    } else {
        // At least two ticks; a loaded machine may take longer than 100 ms.
        QTRY_VERIFY_WITH_TIMEOUT((view->CurrentCamera().zRot - before) * direction >= 16.0f * 2, 5000);
        // Whole ticks only: the change is a multiple of 16.
        QCOMPARE(std::fmod(view->CurrentCamera().zRot - before, 16.0f), 0.0f);
    }
}

void TestModel3D::dialogCameraButtons()
{
    C3DModelDlg dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    Pipe3DModelView *view = ViewOf(dlg);
    struct Step
    {
        const char *button;
        float zTrans;
        float zRot;
    };
    // ZoomIn and ZoomOut move zTrans by 0.2, RotateLeft and RotateRight move zRot by 16, and
    // Restore goes back to the free preset's -30 and 600.
    const Step steps[] = {{"ZoomIn", -29.8f, 600}, {"ZoomIn", -29.6f, 600},  {"ZoomOut", -29.8f, 600},
                          {"RotateLeft", -29.8f, 616}, {"RotateRight", -29.8f, 600}, {"RotateRight", -29.8f, 584},
                          {"Restore", -30.0f, 600}};
    for (const Step &s : steps) {
        QTest::mouseClick(Button(dlg, s.button), Qt::LeftButton);
        QVERIFY2(qAbs(view->CurrentCamera().zTrans - s.zTrans) < 1e-4f, s.button);
        QCOMPARE(view->CurrentCamera().zRot, s.zRot);
    }
    // The dialog's own settings did not move: still the free view in lines.
    QCOMPARE(dlg.findChild<QLabel *>("label_state_Left")->text(), QString("自由视图"));
    QCOMPARE(view->DrawMode(), GL_LINE);
}

void TestModel3D::dialogKeys()
{
    C3DModelDlg dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    Pipe3DModelView *view = ViewOf(dlg);
    // The window takes the keys (no button or view has the focus) and hands
    // them to the view, releases too.
    QTest::keyClick(&dlg, Qt::Key_A);
    // A click of A reaches the view: zRot 600 + 16.
    QCOMPARE(view->CurrentCamera().zRot, 616.0f);
    QTest::keyPress(&dlg, Qt::Key_Up);
    QTest::keyPress(&dlg, Qt::Key_Up);
    // Two presses: 12, then 16 as the step grows.
    QCOMPARE(view->CurrentCamera().xRot, 45.0f + 12 + 16);
    QTest::keyRelease(&dlg, Qt::Key_Up);
    QTest::keyPress(&dlg, Qt::Key_Up);
    // The release reaches the view too, so the step starts again at 12.
    QCOMPARE(view->CurrentCamera().xRot, 45.0f + 12 + 16 + 12);
    // Escape goes to the view too: the window stays.
    QTest::keyClick(&dlg, Qt::Key_Escape);
    QTest::keyClick(&dlg, Qt::Key_Return);
    // Escape and Return, which would close a QDialog, go to the view, so the dialog stays open
    // with result 0.
    QVERIFY(dlg.isVisible());
    QCOMPARE(dlg.result(), 0);

    // Back ends exec with 0.
    QTimer::singleShot(100, [&] { QTest::mouseClick(Button(dlg, "Back"), Qt::LeftButton); });
    QCOMPARE(dlg.exec(), 0);
    QVERIFY(!dlg.isVisible());
}

void TestModel3D::dialogPicture_data()
{
    QTest::addColumn<QString>("answer");  // "save", "cancel", or a name of a format without a writer
    QTest::newRow("saved") << "save";
    QTest::newRow("cancelled") << "cancel";
    QTest::newRow("not written") << "pipe.xyz";
}

void TestModel3D::dialogPicture()
{
    QFETCH(QString, answer);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // An earlier snapshot lies in the folder.
    QVERIFY(QImage(8, 8, QImage::Format_RGB888).save(dir.filePath("earlier.png")));
    RecordQuarterPipe();
    g_SonarDoc.m_PipelineParam.startWell.strID = "Y12";
    g_SonarDoc.m_PipelineParam.endWell.strID = "Y13";
    g_SonarDoc.m_SysConfigParam.strCatchPicPath = dir.path();
    g_SonarDoc.m_VideoParam.nCurVideoState = 0;
    // Frame index 6 is frame 7 counted from 1, as the offered name shows.
    g_SonarDoc.m_VideoParam.nCurFrameIndex = 6;

    C3DModelDlg dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // Created before the click, so its timer is running when the file dialog appears.
    ModalAnswers answers;
    answers.onFileDialog = [&](QFileDialog *files) {
        if (answer == "cancel") {
            files->reject();
            return true;
        }
        // The dialog puts its offered name back when it has read the
        // folder: name a file of our own only after that.
        auto *model = files->findChild<QFileSystemModel *>();
        if (answer != "save") {
            // While the folder has not been read, returning leaves the dialog open for the next
            // tick.
            if (!model || model->rowCount(model->index(dir.path())) == 0)
                return false;
            // selectFile() leaves a name field that has the focus alone:
            // type the name where the operator would.
            if (auto *name = files->findChild<QLineEdit *>("fileNameEdit"))
                name->setText(dir.filePath(answer));
            else
                files->selectFile(dir.filePath(answer));
        }
        // Accepts as the dialog's OK button would.
        QMetaObject::invokeMethod(files, "accept");
        return true;
    };
    // Returns once the save path, modal windows included, has run; the timer answers them
    // meanwhile.
    QTest::mouseClick(Button(dlg, "CatchPic"), Qt::LeftButton);

    // The offered name: the section id and the frame number counted from 1.
    const QString offered = dir.filePath("Y12-Y13-Frame7.png");
    // Exactly one file dialog was opened, preselecting this name.
    QCOMPARE(answers.offeredNames, QStringList{offered});
    const QStringList before{"earlier.png"};
    if (answer == "save") {
        const QImage saved(offered);
        // The saved picture has the 3D view's size.
        QCOMPARE(saved.size(), ViewOf(dlg)->size());
        QVERIFY(answers.messages.isEmpty());
    } else if (answer == "cancel") {
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), before);
        QVERIFY(answers.messages.isEmpty());
    } else {
        // Told, not passed over.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), before);
        QCOMPARE(answers.messages.size(), 1);
        // The message names the path with the platform's separators.
        QVERIFY2(answers.messages.first().contains(QDir::toNativeSeparators(dir.filePath(answer))),
                 qPrintable(answers.messages.first()));
    }
}

int main(int argc, char *argv[])
{
    // OpenGL needs a window system: the offscreen platform has none. Mesa
    // draws in software under Xvfb.
    qputenv("QT_QPA_PLATFORM", "xcb");
    // An existing setting is left alone.
    if (qEnvironmentVariableIsEmpty("LIBGL_ALWAYS_SOFTWARE"))
        qputenv("LIBGL_ALWAYS_SOFTWARE", "1");
    QApplication app(argc, argv);
    KeepGLDriverLoaded();
    TestModel3D test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_model3d.moc"
