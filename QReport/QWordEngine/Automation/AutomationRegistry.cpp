/*
 * Keeps the process-wide table of application factories by class name, plus two diagnostic lists:
 * member strings the server did not know, and an optional journal of requests. One mutex guards
 * all of this state. Construction installs the defaults, so the first instance() call already
 * knows the Word class.
 */
#include "AutomationRegistry.h"

#include "DocxApplication.h"

#include <QDebug>
#include <QMutexLocker>

AutomationRegistry &AutomationRegistry::instance()
{
    // A function-local static is built once, on first use, and C++ makes that construction
    // thread-safe.
    static AutomationRegistry registry;
    return registry;
}

AutomationRegistry::AutomationRegistry()
{
    restoreDefaults();
}

void AutomationRegistry::registerApplication(const QString &className, Factory factory)
{
    QMutexLocker lock(&m_mutex);
    // Keys are lower-cased, so "Word.Application" and "word.application" name one class.
    // Registering a name again replaces its factory.
    m_factories.insert(className.toLower(), std::move(factory));
}

void AutomationRegistry::unregisterApplication(const QString &className)
{
    QMutexLocker lock(&m_mutex);
    m_factories.remove(className.toLower());
}

void AutomationRegistry::restoreDefaults()
{
    QMutexLocker lock(&m_mutex);
    m_factories.clear();
    m_factories.insert(QStringLiteral("word.application"), [] { return DocxApplication::create(); });
}

AutomationNodePtr AutomationRegistry::create(const QString &className) const
{
    // The factory is copied under the lock and called after it is released. A factory can
    // therefore use the registry without blocking on the mutex it would otherwise still hold.
    Factory factory;
    {
        QMutexLocker lock(&m_mutex);
        factory = m_factories.value(className.toLower());
    }
    return factory ? factory() : nullptr;
}

void AutomationRegistry::noteUnknownMember(const QString &objectKind, const QString &member)
{
    // The warning is printed before taking the lock, so it does not hold the mutex while logging.
    qWarning().noquote() << "automation: unknown member" << member << "of" << objectKind;
    QMutexLocker lock(&m_mutex);
    m_unknownMembers.append(objectKind + QStringLiteral(": ") + member);
}

int AutomationRegistry::unknownMemberCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_unknownMembers.size();
}

QStringList AutomationRegistry::unknownMembers() const
{
    QMutexLocker lock(&m_mutex);
    return m_unknownMembers;
}

void AutomationRegistry::resetUnknownMembers()
{
    QMutexLocker lock(&m_mutex);
    m_unknownMembers.clear();
}

void AutomationRegistry::setJournalEnabled(bool enabled)
{
    QMutexLocker lock(&m_mutex);
    m_journalEnabled = enabled;
}

bool AutomationRegistry::journalEnabled() const
{
    QMutexLocker lock(&m_mutex);
    return m_journalEnabled;
}

void AutomationRegistry::record(const QString &entry)
{
    QMutexLocker lock(&m_mutex);
    // Checked again under the lock: if the journal was switched off after the caller's
    // journalEnabled() check, the entry is dropped.
    if (m_journalEnabled)
        m_journal.append(entry);
}

QStringList AutomationRegistry::journal() const
{
    QMutexLocker lock(&m_mutex);
    return m_journal;
}

void AutomationRegistry::clearJournal()
{
    QMutexLocker lock(&m_mutex);
    m_journal.clear();
}
