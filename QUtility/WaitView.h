#ifndef WAITVIEW_H
#define WAITVIEW_H

#include <QDialog>
#include <QRect>

class QTimer;

// Busy box over its parent: a dark overlay with a turning green ring and a
// caption. Shown while a recording loads on a worker thread. The box lies
// inside its parent's window, where modality does not reach: while it is
// shown it keeps the operator's keys and clicks from that window itself.
class WaitView : public QDialog
{
    Q_OBJECT
public:
    explicit WaitView(QWidget *parent);
    ~WaitView() override;

    void setActive(bool active);
    void setTitle(QString title);

    bool isActive() const { return m_active; }
    long phase() const { return m_phase; }
    QString title() const { return m_title; }
    QRect ringRect() const { return m_ringRect; }
    QTimer *timer() const { return m_timer; }

public slots:
    void DoAnimate();
    void Close();

protected:
    void paintEvent(QPaintEvent *event) override;
    void paintAnimate(QPainter *painter, QRect ring, long phase);
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    long m_phase = 0; // animation clock in ms, 0..999
    bool m_active = false;
    QString m_title;
    QTimer *m_timer = nullptr;
    QRect m_ringRect;
};

#endif
