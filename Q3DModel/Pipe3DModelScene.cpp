// The scene of Pipe3DModelView: axes with the distance scale, the pipe mesh
// from every frame's wall contour, the measure ring and the labels.
#include "Pipe3DModelView.h"

#include "CSonarModelDoc.h"
#include "PipeGLState.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {
Q_LOGGING_CATEGORY(lcPipe3D, "ardvane.pipe3d", QtInfoMsg)

const double kPi = 3.1415926;
const float kPipeRadius = PipeMesh::kRadius;
// Not in the GL 1.1 headers; ignored where the driver has no such switch.
const GLenum kProgramPointSize = 0x8642;
const int kScaleLength = 100;  // m of axis with ticks
const int kLabelEvery = 10;    // m
const int kFirstGlyph = 32;
const int kGlyphCount = 96;

double Radians(double degrees)
{
    return degrees * kPi / 180.0;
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
    PipeGLState::Rotate(xRot, yRot, zRot);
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
    PipeGLState::DrawCrossAxes(kPipeRadius);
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
    {
        // The frame list may still be growing on the sonar link's thread.
        auto lock = g_SonarDoc.LockSonarVideo();
        m_pipeMesh.Fill(g_SonarDoc.m_SonarVideo, m_ColorMap);
    }
    m_pipeMesh.Draw();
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
    const QColor colour = m_ColorMap.at(PipeMesh::PaletteEntry(nValue, nMax, m_ColorMap.size()));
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
