// The scene of Pipe3DModelView: axes with the distance scale, the pipe mesh
// from every frame's wall contour, the measure ring and the labels.
#include "Pipe3DModelView.h"

#include "CSonarModelDoc.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {
Q_LOGGING_CATEGORY(lcPipe3D, "ardvane.pipe3d", QtInfoMsg)

const double kPi = 3.1415926;
// A beam's full length is this many units from the axis.
const float kPipeRadius = 6.0f;
// Not in the GL 1.1 headers; ignored where the driver has no such switch.
const GLenum kProgramPointSize = 0x8642;
// Half-widths of the sediment shades, in beams either side of nMudIndex.
const int kInnerShade = 49;
const int kOuterShade = 59;
// The next ring's vertex is taken this many beams further round, so the
// strip's triangles lean between the rings.
const int kPartnerOffset = 6;
const int kScaleLength = 100;  // m of axis with ticks
const int kLabelEvery = 10;    // m
const int kFirstGlyph = 32;
const int kGlyphCount = 96;

double Radians(double degrees)
{
    return degrees * kPi / 180.0;
}

// A frame the mesh can use: its beam 0 gives the scale of its contour.
bool HasSamples(const CSonarFrame *frame)
{
    if (!frame || frame->WaveBeamCount() <= 0)
        return false;
    const CSonarWaveBeam *first = frame->WaveBeam(0);
    return first && first->nDataLen > 0;
}
}

void Pipe3DModelView::paintGL()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glClearColor(0.0f, 0.0f, 0.0f, 0.5f);
    glPushMatrix();
    qCDebug(lcPipe3D).nospace() << "Translate:" << xTrans << "," << yTrans << "," << zTrans;
    glTranslatef(xTrans, yTrans, zTrans);
    glColor3f(1.0f, 0.0f, 0.0f);
    qCDebug(lcPipe3D).nospace() << "Rotate:" << xRot << "," << yRot << "," << zRot;
    glRotatef(xRot / 16.0f, 1.0f, 0.0f, 0.0f);
    glRotatef(yRot / 16.0f, 0.0f, 1.0f, 0.0f);
    glRotatef(zRot / 16.0f, 0.0f, 0.0f, 1.0f);
    drawXYZ();
    drawPipe();
    // Seen from outside, the wheel moves yTrans: the ring marks that
    // distance along the pipe.
    drawMeasureRing(3.0f, -yTrans, -0.4f);

    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glColor3f(0.0f, 0.8f, 0.0f);
    glTranslatef(0.0f, kPipeRadius, 0.0f);
    glPrint(Qt::AlignLeft, "N");
    glTranslatef(0.0f, -kPipeRadius, 0.0f);
    glPopMatrix();
}

void Pipe3DModelView::drawXYZ()
{
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glBegin(GL_LINES);
    glColor3f(1.0f, 0.0f, 0.0f);
    glVertex3f(-kPipeRadius, 0.0f, 0.0f);
    glVertex3f(kPipeRadius, 0.0f, 0.0f);
    glColor3f(0.0f, 0.0f, 1.0f);
    glVertex3f(0.0f, -kPipeRadius, 0.0f);
    glVertex3f(0.0f, kPipeRadius, 0.0f);
    // The pipe runs along -z: one unit a metre.
    glColor3f(1.0f, 1.0f, 1.0f);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glVertex3f(0.0f, 0.0f, -float(kScaleLength));
    glEnd();

    for (int i = 0; i < kScaleLength; ++i) {
        const bool labelled = i % kLabelEvery == 0;
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glBegin(GL_LINES);
        glVertex3f(0.0f, 0.0f, -float(i));
        glVertex3f(0.0f, labelled ? 0.2f : 0.1f, -float(i));
        glEnd();
        if (labelled) {
            glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
            glTranslatef(0.0f, 0.2f, -float(i));
            glPrint(Qt::AlignLeft, "%d", i);
            glTranslatef(0.0f, -0.2f, float(i));
        }
    }
}

void Pipe3DModelView::drawPipe()
{
    glPolygonMode(GL_FRONT_AND_BACK, GLenum(nPolygonMode));
    glEnable(kProgramPointSize);
    glPointSize(2.0f);
    glLineWidth(1.2f);

    // The frame list may still be growing on the sonar link's thread.
    auto lock = g_SonarDoc.LockSonarVideo();
    const CSonarVideo &video = g_SonarDoc.m_SonarVideo;
    const int n = video.SonarFrameCount();
    // One strip for the whole pipe: the last pair of a ring joins the first
    // pair of the next.
    glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i < n - 1; ++i) {
        const CSonarFrame *frame = video.SonarFrame(i);
        if (!HasSamples(frame))
            continue;
        const CSonarFrame *next = video.SonarFrame(i + 1);
        const bool partnered = HasSamples(next);
        const int beams = frame->WaveBeamCount();
        const double step = 360.0 / beams;
        for (int j = 0; j < beams; ++j) {
            WallVertex(*frame, j, step, 80.0f, 100.0f);
            if (!partnered)
                continue;
            int k = j + kPartnerOffset;
            if (k >= beams)
                k -= beams;
            // The partner takes the angle of this frame's beam step.
            WallVertex(*next, k, step, 100.0f, 120.0f);
        }
    }
    glEnd();
}

void Pipe3DModelView::WallVertex(const CSonarFrame &frame, int beam, double step, float innerDivisor,
                                 float outerDivisor)
{
    // Beam 0 points straight down; the beams go round clockwise.
    const double theta = Radians(360.0 - (beam * step + 90.0));
    const QVector<int> &contour = frame.m_wallContourParam.vecWallContour;
    const int wall = beam < contour.size() ? contour.at(beam) : 0;
    const float scale = kPipeRadius / frame.WaveBeam(0)->nDataLen;
    const float r = std::min(wall * scale, kPipeRadius);

    SetColorFromIndex(frame.GetWallContourValue(beam), 255);
    // The sediment band compares beam numbers as they are: it does not
    // wrap round past beam 0.
    const int d = frame.m_wallContourParam.nMudIndex - beam;
    const float distance = float(std::abs(d));
    if (std::abs(d) <= kInnerShade)
        glColor3f(0.0f, distance / innerDivisor, 1.0f);
    else if (std::abs(d) <= kOuterShade)
        glColor3f(distance / outerDivisor, 1.0f, 1.0f);
    glVertex3f(float(r * std::cos(theta)), float(r * std::sin(theta)), -frame.fDistance);
}

void Pipe3DModelView::drawMeasureRing(float fRadius, float fZ, float fWidth)
{
    // The ring never stands before the start of the pipe.
    if (fZ > 0.0f)
        fZ = 0.0f;
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glBegin(GL_TRIANGLE_STRIP);
    for (int a = 0; a <= 360; a += 10) {
        const float x = float(fRadius * std::sin(Radians(a)));
        const float y = float(fRadius * std::cos(Radians(a)));
        glColor4f(0.0f, 0.8f, 0.0f, 0.5f);
        glVertex3f(x, y, fZ);
        glColor4f(0.0f, 0.5f, 0.0f, 0.5f);
        glVertex3f(x, y, fZ + fWidth);
    }
    glEnd();

    // Clock angles from the top: 0 up, 90 right, 180 down, 270 left.
    glColor3f(0.0f, 0.9f, 0.0f);
    for (int a = 0; a < 360; a += 90) {
        const float x = float(fRadius * std::sin(Radians(a)));
        const float y = float(fRadius * std::cos(Radians(a)));
        int align = Qt::AlignLeft;
        if (a == 90)
            align = Qt::AlignRight;
        else if (a == 180)
            align = Qt::AlignTop | Qt::AlignHCenter;
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glTranslatef(x, y, fZ);
        glPrint(align, "%d", a);
        glTranslatef(-x, -y, -fZ);
    }
}

void Pipe3DModelView::glPrint(int nAlign, const char *fmt, ...)
{
    if (!fmt || nFontBase == 0)
        return;
    char formatted[256];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(formatted, sizeof formatted, fmt, args);
    va_end(args);

    // Only characters 32 to 127 have lists; any other byte would call a
    // list that is not a glyph.
    QByteArray text;
    for (const char *c = formatted; *c; ++c) {
        const int code = static_cast<unsigned char>(*c);
        if (code >= kFirstGlyph && code < kFirstGlyph + kGlyphCount)
            text.append(*c);
    }
    if (text.isEmpty())
        return;

    float width = 0.0f;
    float height = 0.0f;
    TextExtent(text, width, height);
    glPushMatrix();
    switch (nAlign) {
    case Qt::AlignLeft:  // ends at the current point
        glTranslatef(-width, 0.0f, 0.0f);
        break;
    case Qt::AlignRight:  // starts at it
        break;
    case Qt::AlignHCenter:
        glTranslatef(-width / 2.0f, 0.0f, 0.0f);
        break;
    default:  // centred, and hanging below the point
        glTranslatef(-width / 2.0f, -height, 0.0f);
        break;
    }
    glPushAttrib(GL_LIST_BIT);
    glListBase(nFontBase - kFirstGlyph);
    glCallLists(text.size(), GL_UNSIGNED_BYTE, text.constData());
    glPopAttrib();
    glPopMatrix();
}

void Pipe3DModelView::TextExtent(const QByteArray &text, float &width, float &height) const
{
    width = 0.0f;
    height = 0.0f;
    for (const char c : text) {
        const GlyphMetricsFloat &metrics = gmf[static_cast<unsigned char>(c) - kFirstGlyph];
        width += metrics.gmfBlackBoxX;
        height = metrics.gmfBlackBoxY;
    }
}

void Pipe3DModelView::InitColorMap()
{
    // Strong echoes orange, middling ones pale cyan, weak ones orange again.
    m_ColorMap << QColor(255, 174, 0) << QColor(255, 214, 0) << QColor(255, 255, 55) << QColor(255, 255, 155)
               << QColor(155, 255, 255) << QColor(55, 255, 255) << QColor(155, 255, 255) << QColor(255, 255, 155)
               << QColor(255, 255, 55) << QColor(255, 214, 0) << QColor(255, 174, 0) << QColor(255, 150, 0);
}

QColor Pipe3DModelView::SetColorFromIndex(int nValue, int nMax)
{
    if (nMax <= 0)
        nMax = nValue;
    const int m = m_ColorMap.size();
    // Nothing to scale by (both at 0 or below): the weakest echo's colour.
    double scaled = nMax > 0 ? double(nValue) * m / nMax : 0.0;
    // Bounded before the conversion; the index is bounded again below, so
    // the colours are those of the unbounded quotient.
    scaled = qBound(0.0, scaled, double(m));
    const int index = qBound(1, m - int(scaled), m);
    const QColor colour = m_ColorMap.at(index - 1);
    glColor3f(colour.red() / 255.0f, colour.green() / 255.0f, colour.blue() / 255.0f);
    return colour;
}

void Pipe3DModelView::drawPipeCoordinate()
{
    int frames = 0;
    {
        auto lock = g_SonarDoc.LockSonarVideo();
        frames = g_SonarDoc.m_SonarVideo.SonarFrameCount();
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_POINT);
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i < frames - 1; ++i) {
        for (int a = 0; a < 360; ++a)
            glVertex3f(float(kPipeRadius * std::cos(Radians(a))), float(kPipeRadius * std::sin(Radians(a))),
                       -0.5f * i);
    }
    glEnd();
}
