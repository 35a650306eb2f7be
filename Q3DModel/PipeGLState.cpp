/*
 * Sets up the fixed-function GL state, projection and camera rotation the pipe views share, on
 * whatever context is current; SetProjection leaves the model-view matrix current so Rotate and
 * DrawCrossAxes act on the scene.
 */
#include "PipeGLState.h"

#include <QtOpenGL/qgl.h>

#include <GL/glu.h>

void PipeGLState::SetUp(float clearAlpha)
{
    glClearColor(0.0f, 0.0f, 0.0f, clearAlpha);
    glShadeModel(GL_SMOOTH);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    // LEQUAL lets a fragment at the same depth as an earlier one pass, so lines drawn over a
    // surface at equal depth still show.
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    const GLfloat ambient[] = {0.5f, 0.5f, 0.5f, 1.0f};
    const GLfloat diffuse[] = {1.0f, 1.0f, 1.0f, 1.0f};
    // A w of 1 makes this a point light, placed through the model-view matrix current at this
    // call.
    const GLfloat position[] = {0.0f, 0.0f, 2.0f, 1.0f};
    glLightfv(GL_LIGHT1, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT1, GL_POSITION, position);
    glEnable(GL_LIGHT1);
}

void PipeGLState::SetProjection(int w, int h)
{
    if (h == 0)
        h = 1;
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // An 800 x 600 view gives an aspect of 1.333; anything nearer than 0.1 or farther than 100
    // units (metres) is clipped.
    gluPerspective(45.0, GLdouble(w) / GLdouble(h), 0.1, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void PipeGLState::Rotate(float xRot, float yRot, float zRot)
{
    // 1440 sixteenths turn 90 degrees; the z rotation reaches the vertices first, the x rotation
    // last.
    glRotatef(xRot / 16.0f, 1.0f, 0.0f, 0.0f);
    glRotatef(yRot / 16.0f, 0.0f, 1.0f, 0.0f);
    glRotatef(zRot / 16.0f, 0.0f, 0.0f, 1.0f);
}

void PipeGLState::DrawCrossAxes(float radius)
{
    glColor3f(1.0f, 0.0f, 0.0f);
    glVertex3f(-radius, 0.0f, 0.0f);
    glVertex3f(radius, 0.0f, 0.0f);
    glColor3f(0.0f, 0.0f, 1.0f);
    glVertex3f(0.0f, -radius, 0.0f);
    glVertex3f(0.0f, radius, 0.0f);
}
