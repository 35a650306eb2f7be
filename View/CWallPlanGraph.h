#ifndef CWALLPLANGRAPH_H
#define CWALLPLANGRAPH_H

#include <QWidget>

// A plain widget kept for forms that place the wall plan graph by this
// class name; the plan itself is WallPlanDlg.
class CWallPlanGraph : public QWidget
{
    Q_OBJECT
public:
    explicit CWallPlanGraph(QWidget *parent = nullptr);
};

#endif
