#ifndef TIPVIEW_H
#define TIPVIEW_H

#include <QDialog>

class QTimer;

// Frameless translucent one-line tip that closes itself after a time-out.
class TipView : public QDialog
{
    Q_OBJECT
public:
    TipView(long ms, QWidget *parent);
    ~TipView() override;

    void setTitle(QString title);
    QString title() const { return m_title; }

public slots:
    void TimeOut();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    QTimer *m_timer = nullptr;
    long m_timeOut = 0;
};

#endif
