#ifndef FAKESCREENSAVER_H
#define FAKESCREENSAVER_H

#include <QList>
#include <QObject>
#include <QString>

// The desktop's screen saver on a test bus: hands out a cookie for every
// Inhibit and notes every UnInhibit.
class FakeScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    QList<uint> issued;
    QList<uint> returned;
    QString lastApplication;

    // Cookies handed out and not given back.
    QList<uint> Held() const;

public slots:
    uint Inhibit(const QString &application, const QString &reason);
    void UnInhibit(uint cookie);

private:
    uint m_nNextCookie = 41;
};

#endif
