#include "FullFileSystem.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <sched.h>
#include <sys/mount.h>

namespace {
// Room for a few frames of a recording before the test fills the rest.
const char *const kTmpfsOptions = "size=16m,mode=0700";
bool s_bPrivateMounts = false;
} // namespace

void FullFileSystem::EnterPrivateMountNamespace()
{
    if (unshare(CLONE_NEWNS) != 0)
        return;
    // Without this a mount could still show in the namespace left behind.
    s_bPrivateMounts = mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

FullFileSystem::FullFileSystem(const QString &folder) : m_strFolder(QDir(folder).absolutePath())
{
    if (!QDir().mkpath(m_strFolder))
        return;
    m_bMounted = s_bPrivateMounts
                 && mount("tmpfs", QFile::encodeName(m_strFolder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                          kTmpfsOptions)
                        == 0;
    m_bValid = true;
}

FullFileSystem::~FullFileSystem()
{
    Free();
    // Lazily: the program under test may still hold a file open there.
    if (m_bMounted)
        umount2(QFile::encodeName(m_strFolder).constData(), MNT_DETACH);
}

const char *FullFileSystem::Mechanism() const
{
    return m_bMounted ? "tmpfs" : "RLIMIT_FSIZE";
}

QString FullFileSystem::FillerPath() const
{
    return m_strFolder + QStringLiteral("/.filler");
}

qint64 FullFileSystem::LargestFileSize() const
{
    qint64 largest = 0;
    QDirIterator files(m_strFolder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        files.next();
        largest = std::max(largest, files.fileInfo().size());
    }
    return largest;
}

bool FullFileSystem::Fill()
{
    if (!m_bValid)
        return false;
    if (m_bMounted) {
        QFile filler(FillerPath());
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        // The last write goes in part, the next finds no room at all.
        const QByteArray block(64 * 1024, '\0');
        while (filler.write(block) > 0) {
        }
        filler.close();
        return true;
    }
    // The limit in force now is the one to put back.
    m_limit.reset();
    m_limit = std::make_unique<FileSizeLimit>(LargestFileSize());
    return m_limit->IsSet();
}

void FullFileSystem::Free()
{
    if (m_bMounted)
        QFile::remove(FillerPath());
    m_limit.reset();
}
