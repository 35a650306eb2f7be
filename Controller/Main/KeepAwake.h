#ifndef KEEPAWAKE_H
#define KEEPAWAKE_H

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QString>

class QDBusPendingCallWatcher;

// Keeps the machine and its screen awake while the station acquires: a
// survey runs for hours with nobody at the keyboard, and a machine that
// goes to sleep drops both device links in the middle of a recording.
//
// Two locks are asked for on D-Bus: the desktop's screen saver is
// inhibited on the session bus (org.freedesktop.ScreenSaver), and logind
// is asked on the system bus for a "sleep:idle" block, held as long as
// the file descriptor it hands back stays open. The calls are made without
// waiting, so a slow or absent service never stalls the window. Without a
// bus the station acquires all the same; the log says so once.
class KeepAwake : public QObject
{
    Q_OBJECT
public:
    // On the desktop's session bus and the system bus, reached at the
    // first Hold.
    explicit KeepAwake(QObject *parent = nullptr);
    KeepAwake(const QDBusConnection &sessionBus, const QDBusConnection &systemBus, QObject *parent = nullptr);
    ~KeepAwake() override;

    // Asks for both locks; a second call while held does nothing.
    void Hold();
    // Gives back what was granted; a grant that arrives later is given
    // back on arrival.
    void Release();

    bool IsHeld() const { return m_bHeld; }
    bool ScreenSaverInhibited() const { return m_bHaveCookie; }
    bool SleepInhibited() const { return m_sleepLock.isValid(); }

private:
    void ReachDefaultBuses();
    void AskScreenSaver();
    void AskLogind();
    void OnScreenSaverReply(QDBusPendingCallWatcher *watcher, quint64 request);
    void OnLogindReply(QDBusPendingCallWatcher *watcher, quint64 request);
    void UnInhibitScreenSaver(uint cookie);
    bool IsCurrent(quint64 request) const { return m_bHeld && request == m_nRequest; }

    QDBusConnection m_sessionBus;
    QDBusConnection m_systemBus;
    bool m_bDefaultBuses;
    bool m_bHeld = false;
    // Counts Hold and Release calls, so that a late reply to an earlier
    // Hold is recognised and given back.
    quint64 m_nRequest = 0;
    bool m_bHaveCookie = false;
    uint m_nCookie = 0;
    QDBusUnixFileDescriptor m_sleepLock;
};

#endif
