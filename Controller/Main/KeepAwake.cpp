/*
 * Asks D-Bus for two locks at once without waiting: a screen-saver inhibit on the session bus and
 * a logind "sleep:idle" block on the system bus. Hold raises a request counter and sends both
 * calls. Each reply handler checks the counter and the held flag through IsCurrent, and keeps a
 * grant only if no Release came in between. Release raises the counter again, sends UnInhibit for
 * a cookie it holds and drops the logind descriptor. The default constructor reaches the desktop
 * buses only at the first Hold; the other constructor takes the given connections and never
 * replaces them.
 */
#include "KeepAwake.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDebug>
#include <QFileInfo>
#include <QStringList>

namespace {
const QString kScreenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kLogindService = QStringLiteral("org.freedesktop.login1");
const QString kLogindPath = QStringLiteral("/org/freedesktop/login1");
const QString kLogindManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kReason = QStringLiteral("sonar acquisition running");

// Where libdbus would look for each bus. Without one there is nothing to
// ask, and asking would have libdbus start a bus of its own on X11.
bool SessionBusExpected()
{
    // A session bus counts as present when its address is in the environment, or when a "bus"
    // socket exists in XDG_RUNTIME_DIR.
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

// A system bus counts as present when its address is in the environment or when one of the two
// usual socket paths exists.
bool SystemBusExpected()
{
    return !qEnvironmentVariableIsEmpty("DBUS_SYSTEM_BUS_ADDRESS")
           || QFileInfo::exists(QStringLiteral("/run/dbus/system_bus_socket"))
           || QFileInfo::exists(QStringLiteral("/var/run/dbus/system_bus_socket"));
}

// The caller name sent with both inhibit requests: the application name, or a fixed fallback when
// the application set none.
QString Who()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Ardvane") : name;
}
} // namespace

// Both connections start as unnamed, unconnected placeholders; ReachDefaultBuses replaces them at
// the first Hold.
KeepAwake::KeepAwake(QObject *parent)
    : QObject(parent), m_sessionBus(QString()), m_systemBus(QString()), m_bDefaultBuses(true)
{
}

KeepAwake::KeepAwake(const QDBusConnection &sessionBus, const QDBusConnection &systemBus, QObject *parent)
    : QObject(parent), m_sessionBus(sessionBus), m_systemBus(systemBus), m_bDefaultBuses(false)
{
}

KeepAwake::~KeepAwake()
{
    // Gives back any lock still held before the object goes away.
    Release();
}

void KeepAwake::Hold()
{
    if (m_bHeld)
        return;
    m_bHeld = true;
    // Makes replies to any earlier Hold stale. Example: Hold (counter 1), Release (2), Hold (3): a
    // reply that arrives carrying 1 fails IsCurrent and is given back.
    ++m_nRequest;
    // Must come before the isConnected checks below, which would otherwise always see the
    // placeholders.
    ReachDefaultBuses();

    QStringList missing;
    if (m_sessionBus.isConnected())
        AskScreenSaver();
    else
        missing << QStringLiteral("no session bus");
    if (m_systemBus.isConnected())
        AskLogind();
    else
        missing << QStringLiteral("no system bus");
    // A single log line names every bus that was missing.
    if (!missing.isEmpty())
        qInfo().noquote() << "keep-awake:" << missing.join(QStringLiteral(", "))
                          << "- the machine may sleep or blank its screen during acquisition";
}

void KeepAwake::Release()
{
    if (!m_bHeld)
        return;
    m_bHeld = false;
    // Replies still pending for this Hold become stale: a late screen-saver cookie is uninhibited
    // on arrival and a late logind descriptor is dropped.
    ++m_nRequest;
    // The cookie exists only after a current screen-saver reply has arrived.
    if (m_bHaveCookie) {
        m_bHaveCookie = false;
        UnInhibitScreenSaver(m_nCookie);
    }
    // Closing our copy of the descriptor ends logind's block.
    m_sleepLock = QDBusUnixFileDescriptor();
}

// Nothing talks to a bus until the first acquisition asks for a lock.
void KeepAwake::ReachDefaultBuses()
{
    if (!m_bDefaultBuses)
        return;
    // Cleared first, so the buses are looked for only once: a bus absent at the first Hold stays
    // absent for this object's life.
    m_bDefaultBuses = false;
    if (SessionBusExpected())
        m_sessionBus = QDBusConnection::sessionBus();
    if (SystemBusExpected())
        m_systemBus = QDBusConnection::systemBus();
}

void KeepAwake::AskScreenSaver()
{
    // The ScreenSaver interface has the same name as its service.
    QDBusMessage call =
        QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath, kScreenSaverService, QStringLiteral("Inhibit"));
    call << Who() << kReason;
    // The watcher is a child of this object and is deleted in the reply handler.
    auto *watcher = new QDBusPendingCallWatcher(m_sessionBus.asyncCall(call), this);
    // The counter value at the time of the call, compared with the current one when the reply
    // comes.
    const quint64 request = m_nRequest;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, request](QDBusPendingCallWatcher *w) { OnScreenSaverReply(w, request); });
}

void KeepAwake::AskLogind()
{
    QDBusMessage call = QDBusMessage::createMethodCall(kLogindService, kLogindPath, kLogindManager, QStringLiteral("Inhibit"));
    // The logind arguments are what to block, who asks, why, and the mode; "block" holds until the
    // descriptor closes.
    call << QStringLiteral("sleep:idle") << Who() << kReason << QStringLiteral("block");
    auto *watcher = new QDBusPendingCallWatcher(m_systemBus.asyncCall(call), this);
    const quint64 request = m_nRequest;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, request](QDBusPendingCallWatcher *w) { OnLogindReply(w, request); });
}

void KeepAwake::OnScreenSaverReply(QDBusPendingCallWatcher *watcher, quint64 request)
{
    watcher->deleteLater();
    // On success the reply carries the cookie that UnInhibit needs later.
    const QDBusPendingReply<uint> reply = *watcher;
    if (reply.isError()) {
        qInfo().noquote() << "keep-awake: screen saver not inhibited:" << reply.error().message();
        return;
    }
    // Stale: a Release came after this call. The grant is given back at once so it does not stay
    // behind.
    if (!IsCurrent(request)) {
        UnInhibitScreenSaver(reply.value());
        return;
    }
    m_nCookie = reply.value();
    m_bHaveCookie = true;
}

void KeepAwake::OnLogindReply(QDBusPendingCallWatcher *watcher, quint64 request)
{
    watcher->deleteLater();
    // On success the reply carries the descriptor that keeps the block alive.
    const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *watcher;
    if (reply.isError()) {
        qInfo().noquote() << "keep-awake: sleep not blocked:" << reply.error().message();
        return;
    }
    // A late grant is dropped with the reply, which closes its descriptor.
    if (IsCurrent(request))
        m_sleepLock = reply.value();
}

// Sent without waiting for any answer; nothing is done with a failure.
void KeepAwake::UnInhibitScreenSaver(uint cookie)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath, kScreenSaverService,
                                                       QStringLiteral("UnInhibit"));
    call << cookie;
    m_sessionBus.send(call);
}
