#ifndef AUTOMATIONREGISTRY_H
#define AUTOMATIONREGISTRY_H

#include "AutomationNode.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <functional>

// Which automation classes ("word.Application", "Kwps.Application") can be
// started, and what the server saw that it did not understand. The program
// runs with the DOCX server registered under the Word name; tests register
// and remove applications to drive either branch of the report.
class AutomationRegistry
{
public:
    using Factory = std::function<AutomationNodePtr()>;

    static AutomationRegistry &instance();

    void registerApplication(const QString &className, Factory factory);
    void unregisterApplication(const QString &className);
    // Back to what the program starts with: the DOCX server as Word only.
    void restoreDefaults();
    // A new application object, or null when no such class is registered.
    AutomationNodePtr create(const QString &className) const;

    // Every member string the server did not know, with the kind of object
    // it was sent to ("Cell: Merge(QAxObject*)"), in the order sent.
    void noteUnknownMember(const QString &objectKind, const QString &member);
    int unknownMemberCount() const;
    QStringList unknownMembers() const;
    void resetUnknownMembers();

    // Optional record of every request ("Shape.Left = 0"), for checking
    // what reached the server and in which order.
    void setJournalEnabled(bool enabled);
    bool journalEnabled() const;
    void record(const QString &entry);
    QStringList journal() const;
    void clearJournal();

private:
    AutomationRegistry();

    mutable QMutex m_mutex;
    QHash<QString, Factory> m_factories; // by lower-case class name
    QStringList m_unknownMembers;
    QStringList m_journal;
    bool m_journalEnabled = false;
};

#endif
