/*
 * Builds the placeholder widget, passing only its parent to QWidget.
 */
#include "CWallPlanGraph.h"

CWallPlanGraph::CWallPlanGraph(QWidget *parent) : QWidget(parent)
{
}
