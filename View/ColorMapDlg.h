#ifndef COLORMAPDLG_H
#define COLORMAPDLG_H

#include <QWidget>

class ColorMapParam;
class Ui_ColorMapDlg;

// The side panel with which the operator tunes how echoes are coloured:
// noise floor, gain and colour step sliders, the palette list and a bar
// showing the resulting table. It edits the document's colour map in place;
// every change rebuilds the table and announces it once with ColorChanged.
class ColorMapDlg : public QWidget
{
    Q_OBJECT
public:
    explicit ColorMapDlg(QWidget *parent = nullptr);
    ~ColorMapDlg() override;

    // Not owned: the document's colour map. Call once, before the panel is
    // shown; no control changes anything before.
    void InitColorMapParam(ColorMapParam *colorMap);
    // Ranges, palette names and positions from the record.
    void Init();
    // The three value labels from the record.
    void UpdateControlInfo();

signals:
    void ColorChanged();

private slots:
    void on_ImageNoiseSlider_valueChanged(int value);
    void on_ImageGainSlider_valueChanged(int value);
    void on_ImageColorScaleSlider_valueChanged(int value);
    void on_nImagePalette_currentIndexChanged(int index);

private:
    void Apply(int ColorMapParam::*field, int value);

    ColorMapParam *m_pColorMapParam;
    Ui_ColorMapDlg *ui;
};

#endif
