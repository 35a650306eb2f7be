#include "WellDefectOptionsDlg.h"
#include "ui_WellDefectOptionsDlg.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include <array>

namespace {
const int kWellSegment = 0;
const int kInletSegment = 1;

bool AnyTicked(const QVector<QCheckBox *> &boxes)
{
    for (const QCheckBox *box : boxes) {
        if (box->isChecked())
            return true;
    }
    return false;
}

void AppendTicked(const QVector<QCheckBox *> &boxes, QStringList &names)
{
    for (const QCheckBox *box : boxes) {
        if (box->isChecked())
            names << box->text();
    }
}
} // namespace

WellDefectOptionsDlg::WellDefectOptionsDlg(SonarSysConfigParam sysParam, QStringList defects, QWidget *parent)
    : QDialog(parent), m_SysParam(sysParam), m_strListDefect(defects), ui(new Ui::WellDefectOptionsDlg)
{
    ui->setupUi(this);
    Init();
}

WellDefectOptionsDlg::~WellDefectOptionsDlg()
{
    delete ui;
}

void WellDefectOptionsDlg::Init()
{
    ui->segWellType->addTab({tr("检查井"), tr("雨水口")}, kWellSegment);
    connect(ui->segWellType, &QSegment::currentChanged, this, &WellDefectOptionsDlg::OnSegmentChanged);

    InitCheckBoxs(m_SysParam.strListOuterWellDefect, m_vecOuterWell, ui->OuterWellWidget);
    InitCheckBoxs(m_SysParam.strListInnerWellDefect, m_vecInnerWell, ui->InnerWellWidget);
    InitCheckBoxs(m_SysParam.strListOuterInletDefect, m_vecOuterInlet, ui->OuterInletWidget);
    InitCheckBoxs(m_SysParam.strListInnerInletDefect, m_vecInnerInlet, ui->InnerInletWidget);

    m_nSegIndex = kWellSegment;
    SetInfo();
    ui->segWellType->setCurrentIndex(m_nSegIndex, false);
    UpdateCheckBox();
}

void WellDefectOptionsDlg::InitCheckBoxs(const QStringList &texts, QVector<QCheckBox *> &boxes,
                                         QWidget *container)
{
    auto *layout = new QVBoxLayout;
    for (const QString &text : texts) {
        auto *box = new QCheckBox(text, container);
        layout->addWidget(box);
        boxes.append(box);
    }
    container->setLayout(layout);
}

// A name shared by a well list and an inlet list ticks both boxes; the
// dialog opens on the inlet segment unless a well box is ticked.
void WellDefectOptionsDlg::SetInfo()
{
    for (const QVector<QCheckBox *> *group : {&m_vecOuterWell, &m_vecInnerWell, &m_vecOuterInlet, &m_vecInnerInlet}) {
        for (QCheckBox *box : *group)
            box->setChecked(m_strListDefect.contains(box->text(), Qt::CaseSensitive));
    }
    m_nSegIndex = AnyTicked(m_vecOuterWell) || AnyTicked(m_vecInnerWell) ? kWellSegment : kInletSegment;
}

void WellDefectOptionsDlg::GetInfo()
{
    m_strListDefect.clear();
    if (m_nSegIndex == kWellSegment) {
        AppendTicked(m_vecOuterWell, m_strListDefect);
        AppendTicked(m_vecInnerWell, m_strListDefect);
    } else {
        AppendTicked(m_vecOuterInlet, m_strListDefect);
        AppendTicked(m_vecInnerInlet, m_strListDefect);
    }
}

// The leaving groups are hidden before the coming ones are shown: showing a
// widget lays its window out at once, and with all four groups side by side
// for that moment the dialog would widen to hold them and never narrow again.
void WellDefectOptionsDlg::UpdateCheckBox()
{
    const bool well = m_nSegIndex == kWellSegment;
    const std::array<QWidget *, 2> wellGroups{ui->widget_OuterWell, ui->widget_InnerWell};
    const std::array<QWidget *, 2> inletGroups{ui->widget_OutterInlet, ui->widget_InnerInlet};
    for (QWidget *group : well ? inletGroups : wellGroups)
        group->hide();
    for (QWidget *group : well ? wellGroups : inletGroups)
        group->show();
}

void WellDefectOptionsDlg::OnSegmentChanged(int index)
{
    if (sender() != ui->segWellType)
        return;
    m_nSegIndex = index;
    UpdateCheckBox();
}

void WellDefectOptionsDlg::on_OKBtn_clicked()
{
    GetInfo();
    accept();
}

void WellDefectOptionsDlg::on_CANCELBtn_clicked()
{
    reject();
}
