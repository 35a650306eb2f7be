#include "WallPlanDlg.h"

#include "CSonarModelDoc.h"
#include "DistanceAxisTicker.h"
#include "WallPlanView.h"
#include "ui_WallPlanDlg.h"

#include <QImage>
#include <QLabel>
#include <QLinearGradient>
#include <QPixmap>

#include <cmath>

namespace {
// The plan starts at 0 m and shows at least 80 m, so a short run does not
// fill the height; a longer one gets 4 m of room below its deepest frame.
const float kShortestRange = 80.0f;  // m
const double kRoomBelow = 4.0;       // m

// Sub-ticks of the distance strip for a step with no round division; the
// step itself, and mostly its sub-ticks, follow the range.
const int kDistanceSubTicks = 80;
// Clock ticks every two hours carry 4 sub-ticks: one per 24 minutes.
const int kClockSubTicks = 4;
const double kClockColumns = 120.0;

// The captions of the clock strip (the form's) and the distance strip,
// shown translated and, in the report's picture, in the report's own words.
const char *const kClockCaption = "时钟6";
const char *const kDistanceCaption = QT_TRANSLATE_NOOP("WallPlanDlg", "距离(m)");

// Both strips shade down from the top over 350 px, as the plan's own
// background does.
QBrush VerticalShade(const QColor &top, const QColor &bottom)
{
    QLinearGradient gradient(0, 0, 0, 350);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    return QBrush(gradient);
}
}

WallPlanDlg::WallPlanDlg(QWidget *parent) : QWidget(parent), m_pColorMap(nullptr), ui(new Ui_WallPlanDlg)
{
    ui->setupUi(this);
    InitColor();
    InitXAxis();
    InitYAxis();
    UpdateGraph();
}

WallPlanDlg::~WallPlanDlg()
{
    delete ui;
}

void WallPlanDlg::InitColor()
{
    const QVector<QColor> &scale = WallPlanView::EchoScale();
    m_mapColor.clear();
    for (int i = 0; i < scale.size(); ++i)
        m_mapColor.insert(i * 0.1, scale.at(i));
}

void WallPlanDlg::StyleAxes(QCustomPlot &plot)
{
    const QPen white(Qt::white, 1, Qt::SolidLine);
    for (QCPAxis *axis : {plot.xAxis, plot.yAxis}) {
        axis->setBasePen(white);
        axis->setTickPen(white);
        axis->setSubTickPen(white);
        axis->setTickLabelColor(Qt::white);
        axis->setLabelColor(Qt::white);
        axis->grid()->setPen(QPen(QColor(140, 140, 140), 1, Qt::DotLine));
        axis->grid()->setSubGridPen(QPen(QColor(80, 80, 80), 1, Qt::DotLine));
        axis->grid()->setSubGridVisible(true);
        axis->grid()->setZeroLinePen(Qt::NoPen);
        // Ticks point out of the plot only, towards their labels.
        axis->setTickLength(0, 4);
        axis->setSubTickLength(0, 2);
        axis->setOffset(0);
        axis->setPadding(0);
    }
}

void WallPlanDlg::FixMargins(QCustomPlot &plot, const QMargins &margins)
{
    plot.axisRect()->setAutoMargins(QCP::msNone);
    plot.axisRect()->setMargins(margins);
    // QCustomPlot asks the layout for room for a 50 px axis rect; the
    // distance strip is 64 px wide with a 63 px margin, and would push the
    // plan out of line with the clock strip.
    plot.axisRect()->setMinimumSize(0, 0);
}

void WallPlanDlg::ShowClockTicks(QCustomPlot &plot)
{
    // Twenty columns are two clock hours. Column 0 is beam 0, which points
    // straight down from a level head, and the beams turn clockwise on the
    // sonar image: so 6 o'clock at both ends, where the pipe was
    // cut open, and 12 o'clock in the middle. The plan applies no roll
    // correction, so the hours are true for a level head only.
    QSharedPointer<QCPAxisTickerText> ticker(new QCPAxisTickerText);
    ticker->setTicks({0, 20, 40, 60, 80, 100, 120}, {"6", "8", "10", "12", "2", "4", "6"});
    ticker->setSubTickCount(kClockSubTicks);
    plot.xAxis->setTicker(ticker);
    plot.xAxis->setRange(0, kClockColumns);
}

void WallPlanDlg::InitXAxis()
{
    QCustomPlot &plot = *ui->XAxisView;
    StyleAxes(plot);
    plot.yAxis->setVisible(false);
    plot.yAxis2->setVisible(false);
    plot.legend->setVisible(false);
    ShowClockTicks(plot);
    // The axis rect is the plan's columns: the strip sits under the view,
    // whose plot ends 10 px short of its right edge.
    FixMargins(plot, QMargins(1, 0, 10, 31));
    plot.setBackground(VerticalShade(QColor(50, 50, 50), QColor(50, 50, 50)));
}

void WallPlanDlg::InitYAxis()
{
    QCustomPlot &plot = *ui->YAxisView;
    StyleAxes(plot);
    plot.xAxis->setVisible(false);
    plot.xAxis2->setVisible(false);
    plot.yAxis2->setOffset(0);
    plot.yAxis2->setPadding(0);
    plot.yAxis->setLabel(tr(kDistanceCaption));
    plot.xAxis->setRange(0, 0.001);
    plot.yAxis->setTicker(QSharedPointer<DistanceAxisTicker>::create(kDistanceSubTicks));
    plot.yAxis->setRange(0, kShortestRange);
    // Distances grow downwards, as the bands do.
    plot.yAxis->setRangeReversed(true);
    // The axis rect spans the rows of the view's plot (10 px down, 1 px up).
    FixMargins(plot, QMargins(63, 10, 0, 1));
    plot.setBackground(VerticalShade(QColor(80, 80, 80), QColor(50, 50, 50)));
}

void WallPlanDlg::UpdateGraph()
{
    float deepest = 0.0f;
    float shallowest = 0.0f;
    {
        // The link thread widens both while it records.
        auto lock = g_SonarDoc.LockSonarVideo();
        deepest = g_SonarDoc.m_SonarVideo.GetMaxDistance();
        shallowest = g_SonarDoc.m_SonarVideo.GetMinDistance();
    }
    float maximum = kShortestRange;
    if (deepest > kShortestRange)
        maximum = static_cast<float>(std::trunc(deepest + kRoomBelow));
    const float minimum = shallowest < 0.0f ? shallowest : 0.0f;

    ui->widget_2->SetYRange(minimum, maximum);
    ui->widget_2->update();
    ui->YAxisView->yAxis->setRange(minimum, maximum);
    ui->YAxisView->replot(QCustomPlot::rpRefreshHint);
}

bool WallPlanDlg::SavePng(QString path, int w, int h)
{
    // The picture is the report's, which speaks its template's language
    // whatever the station's: its two captions are the report's words while
    // it is taken.
    QLabel *clock = ui->label_10;
    QCPAxis *distance = ui->YAxisView->yAxis;
    const QString shownClock = clock->text();
    const QString shownDistance = distance->label();
    clock->setText(QString::fromUtf8(kClockCaption));
    distance->setLabel(QString::fromUtf8(kDistanceCaption));
    ui->YAxisView->replot(QCustomPlot::rpImmediateRefresh);
    const QImage panel = grab(QRect(QPoint(0, 0), QSize(-1, -1))).toImage();
    clock->setText(shownClock);
    distance->setLabel(shownDistance);
    ui->YAxisView->replot(QCustomPlot::rpImmediateRefresh);
    return panel.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation).save(path);
}

void WallPlanDlg::InitGraph()
{
    QCustomPlot &plot = *ui->YAxisView;
    plot.xAxis->setVisible(true);
    plot.xAxis2->setVisible(false);
    plot.yAxis->setLabel(tr(kDistanceCaption));
    StyleAxes(plot);
    plot.legend->setVisible(false);
    QFont legendFont = font();
    legendFont.setPointSize(10);
    plot.legend->setFont(legendFont);
    plot.legend->setSelectedFont(legendFont);
    plot.legend->setSelectableParts(QCPLegend::spItems);
    plot.xAxis->grid()->setVisible(true);
    ShowClockTicks(plot);
    plot.yAxis->setRange(0, kShortestRange);
    plot.yAxis->setTicker(QSharedPointer<DistanceAxisTicker>::create(kDistanceSubTicks));
    plot.yAxis->setRangeReversed(true);
    plot.setBackground(VerticalShade(QColor(80, 80, 80), QColor(50, 50, 50)));
    plot.axisRect()->setBackground(VerticalShade(QColor(80, 80, 80), QColor(30, 30, 30)));

    m_pColorMap = new QCPColorMap(plot.xAxis, plot.yAxis);
    QCPColorGradient gradient(QCPColorGradient::gpCold);
    gradient.setColorStops(m_mapColor);
    m_pColorMap->setGradient(gradient);

    QCPGraph *graph = plot.addGraph(plot.xAxis, plot.yAxis);
    graph->setName(tr("  "));
    graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssPeace, QPen(Qt::black, 1.5), QBrush(Qt::white), 9));
    graph->setPen(QPen(QColor(255, 255, 255, 178), 4));
    plot.rescaleAxes(false);
}
