#include "ColorMapDlg.h"

#include "ColorMapParam.h"
#include "IconHelper.h"
#include "ui_ColorMapDlg.h"

#include <QSignalBlocker>

namespace {
const QChar kPaletteGlyph(0xE69F);
const int kGlyphSize = 14;
}

ColorMapDlg::ColorMapDlg(QWidget *parent) : QWidget(parent), m_pColorMapParam(nullptr), ui(new Ui_ColorMapDlg)
{
    ui->setupUi(this);
    IconHelper::Instance()->SetIcon(ui->Icon_Palette, kPaletteGlyph, kGlyphSize);
}

ColorMapDlg::~ColorMapDlg()
{
    delete ui;
}

void ColorMapDlg::InitColorMapParam(ColorMapParam *colorMap)
{
    m_pColorMapParam = colorMap;
    ui->colorMapView->InitColorMapParam(colorMap);
    Init();
    UpdateControlInfo();
}

void ColorMapDlg::Init()
{
    if (!m_pColorMapParam)
        return;
    ColorMapParam &map = *m_pColorMapParam;

    ui->ImageNoiseSlider->setRange(0, 254);
    ui->ImageColorScaleSlider->setRange(1, 16);
    ui->ImageGainSlider->setRange(1, 255);
    ui->ImageNoiseSlider->setPageStep(10);
    ui->ImageColorScaleSlider->setPageStep(2);
    ui->ImageGainSlider->setPageStep(10);

    {
        // The list selects its first name as it fills; that is no choice of
        // the operator and must not replace the stored palette.
        const QSignalBlocker quiet(ui->nImagePalette);
        ui->nImagePalette->clear();
        ui->nImagePalette->addItems(map.strListPalette);
    }
    ui->nImagePalette->setCurrentIndex(map.nImagePalette);

    // A slider already at the stored value stays quiet; one that moves
    // writes the same value back through its slot.
    ui->ImageNoiseSlider->setValue(map.nImageNoiseReduction);
    ui->ImageColorScaleSlider->setValue(map.nImageColorScale);
    ui->ImageGainSlider->setValue(map.nImageGain);
}

void ColorMapDlg::UpdateControlInfo()
{
    if (!m_pColorMapParam)
        return;
    ui->ImageNoiseLabel->setText(QString::number(m_pColorMapParam->nImageNoiseReduction));
    ui->ImageGainLabel->setText(QString::number(m_pColorMapParam->nImageGain));
    ui->ImageColorScaleLabel->setText(QString::number(m_pColorMapParam->nImageColorScale));
}

void ColorMapDlg::Apply(int ColorMapParam::*field, int value)
{
    if (!m_pColorMapParam)
        return;
    m_pColorMapParam->*field = value;
    // The table may raise the gain above the noise floor; the gain slider
    // keeps the operator's position and only its label shows the raise.
    m_pColorMapParam->CalcColorMap();
    emit ColorChanged();
    ui->colorMapView->update();
    UpdateControlInfo();
}

void ColorMapDlg::on_ImageNoiseSlider_valueChanged(int value)
{
    Apply(&ColorMapParam::nImageNoiseReduction, value);
}

void ColorMapDlg::on_ImageGainSlider_valueChanged(int value)
{
    Apply(&ColorMapParam::nImageGain, value);
}

void ColorMapDlg::on_ImageColorScaleSlider_valueChanged(int value)
{
    Apply(&ColorMapParam::nImageColorScale, value);
}

void ColorMapDlg::on_nImagePalette_currentIndexChanged(int index)
{
    // No entry selected (a stored palette the list does not have) is no
    // palette to store.
    if (index < 0)
        return;
    Apply(&ColorMapParam::nImagePalette, index);
}
