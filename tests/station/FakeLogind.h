#ifndef FAKELOGIND_H
#define FAKELOGIND_H

#include <QDBusUnixFileDescriptor>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// logind's inhibitor on a test bus: every Inhibit hands out the read end
// of a pipe of its own, and the lock counts as held while any copy of that
// end is open, as logind's does.
class FakeLogind : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    ~FakeLogind() override;

    QList<QStringList> requests;  // what, who, why, mode

    // Locks handed out whose descriptor someone still holds open.
    int HeldLocks() const;

public slots:
    QDBusUnixFileDescriptor Inhibit(const QString &what, const QString &who, const QString &why,
                                    const QString &mode);

private:
    QList<int> m_writeEnds;
};

#endif
