#ifndef WALLPLANDLG_H
#define WALLPLANDLG_H

#include <QColor>
#include <QMap>
#include <QMargins>
#include <QString>
#include <QWidget>

class QCPColorMap;
class QCustomPlot;
class Ui_WallPlanDlg;

// The wall plan panel: the plan itself with a distance strip on its left,
// a clock strip below and a fixed legend at the bottom. The main dialog
// refreshes it after each live frame, load and change of the shown frame,
// and saves it as a picture for the report.
class WallPlanDlg : public QWidget
{
    Q_OBJECT
public:
    explicit WallPlanDlg(QWidget *parent = nullptr);
    ~WallPlanDlg() override;

    void InitColor();
    void InitXAxis();
    void InitYAxis();
    // Fits the distance range to the frame list and repaints.
    void UpdateGraph();
    // The whole panel stretched to w x h pixels; the format follows the
    // path's suffix. False when the file could not be written.
    bool SavePng(QString path, int w, int h);
    // Sets the distance strip up as a plot of its own with a colour map.
    void InitGraph();

private:
    static void StyleAxes(QCustomPlot &plot);
    static void ShowClockTicks(QCustomPlot &plot);
    static void FixMargins(QCustomPlot &plot, const QMargins &margins);

    QMap<double, QColor> m_mapColor;  // the plan's eleven colours over 0 .. 1
    QCPColorMap *m_pColorMap;
    Ui_WallPlanDlg *ui;
};

#endif
