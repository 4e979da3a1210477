// own
#include "score_lock.h"

// project
#include "durable_write.h"

// Why not QLockFile
// -----------------
// QLockFile writes the holder's process number, program, host (and machine and boot) into its
// file, and a copy that finds such a file judges from those lines and from the file's age
// whether its holder still lives; one it judges dead is removed and taken over. Every
// judgement can be wrong: a process number used again, an unreadable lock of another user, a
// holder stalled longer than the age allowed, a holder on another machine; and between
// judging a lock and removing it, or between making a new one and holding it, another copy
// can slip in. Here the system keeps the lock for the open file of the copy that took it and
// drops it when that copy closes it or ends, however it ends, so nothing is ever judged:
//
// - A copy killed while it holds the lock leaves it free at once, with no waiting
//   (tst_ScoreLock::killedHolderLeavesTheLockFree); a live one is waited for, however long its
//   save takes (tst_ScoreRecorder::lockHeldByAnotherCopy).
// - The file is never removed (QLockFile removes it when it lets go), so there is no moment
//   between a removal and a new file, and a lock file of another user that cannot be opened
//   is said and left as it is, never removed from under a copy that may hold it
//   (tst_ScoreRecorder::asAnotherUser).
// - Nothing is written into the file and nothing in it is read: the text an earlier build
//   left there is simply locked and never shown, and no machine or boot id is written
//   anywhere (tst_ScoreRecorder::lockFileOfAnyShape).
// - A new lock file gets the table's read and write permissions and group rather than the
//   umask's, so that everyone who may save into a shared table may open its lock
//   (tst_ScoreLock::newLockFileCarriesTheTablesAccess, tst_ScoreRecorder::twoUsersShareATable).
// - The file is opened for reading and writing, as a write lock on NFS needs (see flock(2)),
//   where the client passes the lock on to the server (no test mounts NFS).
//
// On Linux the lock is an open-file-description lock (F_OFD_SETLK): it belongs to the open
// file, not to the process, so two opens in one process exclude each other as two processes
// do, and closing another handle on the same file does not drop it. Elsewhere on POSIX it is
// a classic record lock (F_SETLK), which belongs to the process. On Windows it is LockFileEx
// on the open handle, which the system drops with the handle too.

// Qt
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

// Std
#include <cerrno>
#include <optional>
#include <utility>

// Platform
#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString folderOf(const QString &path)
{
    return native(QFileInfo(path).absolutePath());
}

// What stands at the lock's path is not a file the lock can be kept on.
QString notALockFile(const QString &path)
{
    return QStringLiteral("the lock file %1 is not a regular file. Remove it (or ask whoever owns the folder %2 to), "
                          "then record again.")
        .arg(native(path), folderOf(path));
}

#ifndef Q_OS_WIN
// Why the lock file at path could not be opened (made, when created), and what the user can do.
QString cannotOpen(const QString &path, int error, bool created)
{
    const QString where = native(path);
    if (error == ELOOP || error == EISDIR || error == ENXIO || error == ENODEV || error == EOPNOTSUPP)
        return notALockFile(path);
    if ((error == EACCES || error == EPERM) && created)
        return QStringLiteral("cannot create the lock file %1: permission denied. Whoever owns the folder %2 can let "
                              "you write to it; then record again.")
            .arg(where, folderOf(path));
    if (error == EACCES || error == EPERM)
        return QStringLiteral("cannot open the lock file %1: permission denied. Whoever owns it (or the folder %2) "
                              "can let you write to it, or remove it while no copy of Zelvara is saving; then "
                              "record again.")
            .arg(where, folderOf(path));
    if (error == EROFS)
        return QStringLiteral("cannot open the lock file %1: the disk is read-only. Keep the high scores on a disk "
                              "you can write to, then record again.")
            .arg(where);
    if (error == ENOSPC || error == EDQUOT)
        return QStringLiteral("cannot create the lock file %1: the disk is full. Make room on it, then record again.")
            .arg(where);
    return QStringLiteral("cannot open the lock file %1: %2. Check the disk and the folder %3, then record again.")
        .arg(where, qt_error_string(error), folderOf(path));
}
#endif

// The lock file cannot be locked where it is.
QString cannotLock(const QString &path, const QString &why)
{
    return QStringLiteral("cannot lock the lock file %1: %2. Keep the high scores on a disk whose file system locks "
                          "files (on a network disk, ask whoever runs it to turn locking on), then record again.")
        .arg(native(path), why);
}

} // namespace

ScoreLock::ScoreLock(QString path, QString table)
    : m_path(std::move(path))
    , m_table(std::move(table))
{
}

ScoreLock::~ScoreLock()
{
    release();
}

#ifndef Q_OS_WIN

// Opens the lock file for reading and writing, never through a link and never
// blocking (a pipe put there opens at once and is refused), making it when
// there is none.
bool ScoreLock::open()
{
    if (m_fd >= 0)
        return true;
    const QByteArray file = QFile::encodeName(m_path);
    constexpr int Flags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = -1;
    bool made = false;
    bool creating = false;
    int error = 0;
    // An existing lock file is opened without O_CREAT: in a sticky folder the
    // system refuses O_CREAT on another user's file even when it is there. When
    // another copy makes or a person removes the file meanwhile, a few rounds.
    for (int round = 0; round < 3 && fd < 0; ++round) {
        creating = false;
        fd = ::open(file.constData(), Flags);
        error = errno;
        if (fd >= 0 || error != ENOENT)
            break;
        creating = true;
        fd = ::open(file.constData(), Flags | O_CREAT | O_EXCL, 0666);
        error = errno;
        made = fd >= 0;
        if (fd < 0 && error != EEXIST)
            break;
    }
    if (fd < 0) {
        m_problem = cannotOpen(m_path, error, creating);
        return false;
    }
    struct stat status = {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        m_problem = notALockFile(m_path);
        return false;
    }
    // A new lock file is made with the umask's permissions; it gets those of
    // the table it guards instead (read and write only), and its group, so that
    // whoever may save into the table may open its lock. Where the group cannot
    // be given (this user is not in it) the lock stays in this user's own group,
    // which is given no access, as the table itself is then; where modes are not
    // kept (a FAT disk) it is open to whoever the disk lets open it: neither
    // stops this save.
    std::optional<FileAccess> access = made ? fileAccess(m_table) : std::nullopt;
    if (access) {
        access->mode &= 0666;
        access->acl.clear();
        QString ignored;
        applyAccess(fd, *access, &ignored, &ignored);
    }
    m_fd = fd;
    return true;
}

ScoreLock::Attempt ScoreLock::tryTake()
{
    m_problem.clear();
    if (m_held)
        return Attempt::Taken;
    if (!open())
        return Attempt::Failed;
    struct flock whole = {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    whole.l_start = 0;
    whole.l_len = 0; // to the end of the file, however it grows
#ifdef F_OFD_SETLK
    constexpr int Command = F_OFD_SETLK;
#else
    constexpr int Command = F_SETLK;
#endif
    if (::fcntl(m_fd, Command, &whole) == 0) {
        m_held = true;
        return Attempt::Taken;
    }
    const int error = errno;
    if (error == EAGAIN || error == EACCES || error == EINTR)
        return Attempt::Held;
    m_problem = cannotLock(m_path, qt_error_string(error));
    release();
    return Attempt::Failed;
}

void ScoreLock::release()
{
    // Closing the file lets the lock go; the file stays, for the next save.
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_held = false;
}

#else

bool ScoreLock::open()
{
    if (m_handle)
        return true;
    // Shared with every other opener, so that the lock, not the opening, decides
    // who goes first; never removed, so deleting is not shared.
    const QString where = native(m_path);
    const HANDLE handle = CreateFileW(reinterpret_cast<const wchar_t *>(where.utf16()), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_ACCESS_DENIED && QFileInfo(m_path).isDir())
            m_problem = notALockFile(m_path);
        else
            m_problem = QStringLiteral("cannot open the lock file %1: %2. Check the disk and the folder %3, then "
                                       "record again.")
                            .arg(where, qt_error_string(int(error)), folderOf(m_path));
        return false;
    }
    BY_HANDLE_FILE_INFORMATION info = {};
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info)
        || (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
        CloseHandle(handle);
        m_problem = notALockFile(m_path);
        return false;
    }
    m_handle = handle;
    return true;
}

ScoreLock::Attempt ScoreLock::tryTake()
{
    m_problem.clear();
    if (m_held)
        return Attempt::Taken;
    if (!open())
        return Attempt::Failed;
    OVERLAPPED from = {};
    if (LockFileEx(m_handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &from)) {
        m_held = true;
        return Attempt::Taken;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING)
        return Attempt::Held;
    m_problem = cannotLock(m_path, qt_error_string(int(error)));
    release();
    return Attempt::Failed;
}

void ScoreLock::release()
{
    // Closing the handle lets the lock go; the file stays, for the next save.
    if (m_handle)
        CloseHandle(m_handle);
    m_handle = nullptr;
    m_held = false;
}

#endif
