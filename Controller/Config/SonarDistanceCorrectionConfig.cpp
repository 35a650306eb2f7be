#include "SonarDistanceCorrectionConfig.h"
#include "ui_SonarDistanceCorrectionConfig.h"

#include "CSonarModelDoc.h"
#include "myHelper.h"

namespace {
// A factor outside these bounds means a mistyped length or a slipping
// counter, not a real cable.
constexpr double kMinFactor = 0.05;
constexpr float kMaxFactor = 1.5f;
// Below a metre of travel the counter's resolution spoils the factor.
constexpr float kMinCalibrationLength = 1.0f;

float ReadNumber(const QLineEdit *edit)
{
    return edit->text().trimmed().toFloat();  // 0 when it is not a number
}
} // namespace

SonarDistanceCorrectionConfig::SonarDistanceCorrectionConfig(float factor, QWidget *parent)
    : QDialog(parent), m_fFactor(factor), ui(new Ui::SonarDistanceCorrectionConfig)
{
    ui->setupUi(this);
    ShowFactor();
}

SonarDistanceCorrectionConfig::~SonarDistanceCorrectionConfig()
{
    delete ui;
}

void SonarDistanceCorrectionConfig::ShowFactor()
{
    ui->fDistanceCorrectionFactor->setText(QString::number(m_fFactor, 'f', 4));
}

bool SonarDistanceCorrectionConfig::ReadCountedLength(float &metres) const
{
    // A stopped link keeps the linked flag of its last heartbeat, and its
    // last counter is as old as that.
    const CSonarCtrl &winch = g_SonarDoc.m_WinchCtrl;
    if (winch.ThreadState() != CSonarCtrl::Running || !winch.IsLinked()) {
        myHelper::ShowTipView(tr("绞车未连接,无法读取线缆长度"), 800);
        return false;
    }
    // The link thread rewrites its packet as status arrives; LastWinchPacket()
    // hands over a copy taken under the link's lock.
    metres = winch.LastWinchPacket().Counter() / kCountsPerMetre;
    return true;
}

void SonarDistanceCorrectionConfig::on_DistanceClearBtn_clicked()
{
    float counted = 0.0f;
    if (ReadCountedLength(counted))
        m_fZero = counted;
}

void SonarDistanceCorrectionConfig::on_DistanceCorrectionBtn_clicked()
{
    float current = 0.0f;
    if (!ReadCountedLength(current))
        return;
    const float real = ReadNumber(ui->fRealWinchDistance);
    if (real < kMinCalibrationLength) {
        myHelper::ShowMessageBoxInfo(tr("输入的实际线缆拉出长度小于1m,请核对输入是否正确"));
        return;
    }
    const float delta = current - m_fZero;
    if (delta < kMinCalibrationLength) {
        myHelper::ShowMessageBoxInfo(tr("线缆拉出长度小于1m,请重新校准"));
        return;
    }
    m_fFactor = real / delta;
    ShowFactor();
    myHelper::ShowMessageBoxInfo(tr("校准完成"));
}

void SonarDistanceCorrectionConfig::on_OKBtn_clicked()
{
    // The shown factor may have been typed over by hand; that one counts.
    m_fFactor = ReadNumber(ui->fDistanceCorrectionFactor);
    if (m_fFactor >= kMinFactor && m_fFactor <= kMaxFactor) {
        accept();
        return;
    }
    myHelper::ShowMessageBoxInfo(tr("请检查校准系数是否合理"));
}

void SonarDistanceCorrectionConfig::on_CANCELBtn_clicked()
{
    reject();
}
