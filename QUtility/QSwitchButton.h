#ifndef QSWITCHBUTTON_H
#define QSWITCHBUTTON_H

#include <QColor>
#include <QString>
#include <QWidget>

class QTimer;

// Animated on/off switch: the slider glides to the other end on a click.
class QSwitchButton : public QWidget
{
    Q_OBJECT
public:
    enum ButtonStyle {
        ButtonStyle_Rect = 0,       // rounded slider on a rounded background
        ButtonStyle_CircleIn = 1,   // round slider inside a capsule
        ButtonStyle_CircleOut = 2,  // round slider wider than its band
        ButtonStyle_Image = 3,      // a picture per state, no slider
    };
    Q_ENUM(ButtonStyle)

    explicit QSwitchButton(QWidget *parent = nullptr);

    bool isChecked() const { return checked; }
    int sliderPosition() const { return m_startX; }
    int targetPosition() const { return m_endX; }
    int stepSize() const { return m_step; }
    bool isAnimating() const;

public slots:
    void setChecked(bool checked);
    void setButtonStyle(ButtonStyle buttonStyle);
    void setBgColor(QColor bgColorOff, QColor bgColorOn);
    void setSliderColor(QColor sliderColorOff, QColor sliderColorOn);
    void setTextColor(QColor textColorOff, QColor textColorOn);
    void setText(QString textOff, QString textOn);
    void setImage(QString imageOff, QString imageOn);
    void setSpace(int space);
    void setRectRadius(int rectRadius);

signals:
    void checkedChanged(bool checked);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void updateValue();

private:
    int stepForWidth() const;
    int targetWhenOn() const;
    int targetFor(bool on) const;
    void drawBackground(QPainter *painter);
    void drawSlider(QPainter *painter);
    void drawText(QPainter *painter);
    void drawImage(QPainter *painter);

    bool checked = false;
    ButtonStyle buttonStyle = ButtonStyle_Rect;
    QColor bgColorOff = QColor(225, 225, 225);
    QColor bgColorOn = QColor(250, 250, 250);
    QColor sliderColorOff = QColor(100, 100, 100);
    QColor sliderColorOn = QColor(100, 184, 255);
    QColor textColorOff = QColor(255, 255, 255);
    QColor textColorOn = QColor(10, 10, 10);
    QString textOff;
    QString textOn;
    QString imageOff = QStringLiteral(":/image/btncheckoff1.png");
    QString imageOn = QStringLiteral(":/image/btncheckon1.png");
    int space = 2;      // inset of slider and background, px
    int rectRadius = 5; // corner radius, px
    int m_step = 0;     // slider travel per animation tick, px
    int m_startX = 0;   // current left offset of the slider, px
    int m_endX = 0;     // where the slider is moving to, px
    QTimer *m_timer = nullptr;
};

#endif
