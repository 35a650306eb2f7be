#include "FakeLogind.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

FakeLogind::~FakeLogind()
{
    for (int fd : m_writeEnds)
        ::close(fd);
}

// A pipe whose every read end is closed reports an error on its write end.
int FakeLogind::HeldLocks() const
{
    int held = 0;
    for (int fd : m_writeEnds) {
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, 0) == 1 && !(p.revents & POLLERR))
            ++held;
    }
    return held;
}

QDBusUnixFileDescriptor FakeLogind::Inhibit(const QString &what, const QString &who, const QString &why,
                                            const QString &mode)
{
    requests << QStringList{what, who, why, mode};
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return QDBusUnixFileDescriptor();
    m_writeEnds << ends[1];
    // The reply carries its own copy; ours goes.
    QDBusUnixFileDescriptor lock(ends[0]);
    ::close(ends[0]);
    return lock;
}
