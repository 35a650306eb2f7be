#ifndef FULLFILESYSTEM_H
#define FULLFILESYSTEM_H

#include "FileSizeLimit.h"

#include <QString>

#include <memory>

// A folder whose file system a test fills up on demand, to see what the
// program does when a write finds no room.
//
// Where the test may mount (root, in a mount namespace of its own entered
// by EnterPrivateMountNamespace), the folder is a small tmpfs and Fill()
// lets a filler file take every free block: writes then fail with ENOSPC.
// Elsewhere (no mount namespace to be had, or the process already had
// threads when it asked) the file-size limit stands in: Fill() lowers
// RLIMIT_FSIZE to the size of the largest file in the folder, with SIGXFSZ
// ignored, so a write that would grow a file fails with EFBIG. That limit
// holds for every file the process writes until Free() or the destructor.
class FullFileSystem
{
public:
    // Call first thing in main(): only a process of one thread may leave
    // the mount namespace it shares. Mounts made afterwards stay private to
    // the process and vanish with it.
    static void EnterPrivateMountNamespace();

    // Makes (or takes) the folder; a tmpfs is mounted over it where allowed.
    explicit FullFileSystem(const QString &folder);
    ~FullFileSystem();
    FullFileSystem(const FullFileSystem &) = delete;
    FullFileSystem &operator=(const FullFileSystem &) = delete;

    bool IsValid() const { return m_bValid; }
    // "tmpfs" or "RLIMIT_FSIZE", for the test's log.
    const char *Mechanism() const;

    // From now on no file in the folder can grow.
    bool Fill();
    // Room again.
    void Free();

private:
    qint64 LargestFileSize() const;
    QString FillerPath() const;

    const QString m_strFolder;
    bool m_bMounted = false;
    bool m_bValid = false;
    std::unique_ptr<FileSizeLimit> m_limit;
};

#endif // FULLFILESYSTEM_H
