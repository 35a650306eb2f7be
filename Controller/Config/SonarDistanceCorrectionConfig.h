#ifndef SONARDISTANCECORRECTIONCONFIG_H
#define SONARDISTANCECORRECTIONCONFIG_H

#include <QDialog>

namespace Ui {
class SonarDistanceCorrectionConfig;
}

// Calibrates the winch's cable counter: the operator zeroes the counted
// length, pulls out a known length of cable and enters it; the correction
// factor is the true length over the counted one. The counter is read raw
// from the winch link, so the factor in force plays no part.
class SonarDistanceCorrectionConfig : public QDialog
{
    Q_OBJECT
public:
    explicit SonarDistanceCorrectionConfig(float factor, QWidget *parent = nullptr);
    ~SonarDistanceCorrectionConfig() override;

    // The caller takes it only after the dialog was accepted.
    float DistanceCorrectionFactor() const { return m_fFactor; }

    // Cable metres per raw count of the winch.
    static constexpr float kCountsPerMetre = 25000.0f;

private slots:
    void on_DistanceClearBtn_clicked();
    void on_DistanceCorrectionBtn_clicked();
    void on_OKBtn_clicked();
    void on_CANCELBtn_clicked();

private:
    // The counted length now; false, after telling the operator, while the
    // winch is not linked: its last counter would be stale or never set.
    bool ReadCountedLength(float &metres) const;
    void ShowFactor();

    float m_fFactor;
    float m_fZero = 0.0f;  // counted length, m, at the last zeroing
    Ui::SonarDistanceCorrectionConfig *ui;
};

#endif
