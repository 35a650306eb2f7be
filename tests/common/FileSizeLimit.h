#ifndef FILESIZELIMIT_H
#define FILESIZELIMIT_H

#include <QtGlobal>

#include <csignal>
#include <sys/resource.h>

// Writes that would take a file past a size fail with EFBIG, as on a full
// disk, for every file the process writes while this lives: RLIMIT_FSIZE is
// lowered, with SIGXFSZ ignored so the write fails instead of killing the
// process. Both are put back on destruction.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes)
    {
        if (getrlimit(RLIMIT_FSIZE, &m_Saved) != 0)
            return;
        m_SavedXfszHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = m_Saved;
        limit.rlim_cur = static_cast<rlim_t>(bytes);
        m_bSet = setrlimit(RLIMIT_FSIZE, &limit) == 0;
        if (!m_bSet)
            std::signal(SIGXFSZ, m_SavedXfszHandler);
    }
    ~FileSizeLimit()
    {
        if (!m_bSet)
            return;
        setrlimit(RLIMIT_FSIZE, &m_Saved);
        std::signal(SIGXFSZ, m_SavedXfszHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool IsSet() const { return m_bSet; }

private:
    struct rlimit m_Saved = {};
    void (*m_SavedXfszHandler)(int) = nullptr;
    bool m_bSet = false;
};

#endif // FILESIZELIMIT_H
