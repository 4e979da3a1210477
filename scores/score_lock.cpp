// own
#include "score_lock.h"

// Qt
#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSysInfo>

// Std
#include <cerrno>
#include <functional>
#include <utility>

// Platform
#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <windows.h>
#endif

namespace {

// A lock file holds a few short lines; anything larger was made by something else.
constexpr qint64 MaxLockBytes = 4096;

QString programName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

// The lines every copy writes, in the form Qt's own lock files have, so that
// copies built on either read each other's: process, program, host, machine
// and boot.
QByteArray lockContents()
{
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' + programName().toUtf8() + '\n'
           + QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId()
           + '\n';
}

// What a lock file says of its holder.
struct LockInfo
{
    qint64 pid = 0; // 0: it names no process
    QString program;
    QString host;
    bool local = false; // on this machine, since its boot
};

LockInfo parseLock(const QByteArray &bytes)
{
    LockInfo info;
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.size() < 3)
        return info;
    bool ok = false;
    const qint64 pid = lines[0].toLongLong(&ok);
    if (!ok || pid <= 0)
        return info;
    info.pid = pid;
    info.program = QString::fromUtf8(lines[1]);
    info.host = QString::fromUtf8(lines[2]);
    const bool sameMachine = lines.size() < 4 || lines[3].isEmpty() || lines[3] == QSysInfo::machineUniqueId();
    const bool sameBoot = lines.size() < 5 || lines[4].isEmpty() || lines[4] == QSysInfo::bootUniqueId();
    info.local = info.host == QSysInfo::machineHostName() && sameMachine && sameBoot;
    return info;
}

QString holderText(const LockInfo &info)
{
    if (info.pid <= 0)
        return {};
    return info.host.isEmpty() ? QStringLiteral("process %1").arg(info.pid)
                               : QStringLiteral("process %1 on %2").arg(info.pid).arg(info.host);
}

#ifdef Q_OS_UNIX
bool processRunning(const LockInfo &info)
{
    if (::kill(pid_t(info.pid), 0) != 0 && errno == ESRCH)
        return false;
#ifdef Q_OS_LINUX
    // A process number is used again: a process of another program is not the copy that wrote the lock.
    const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(info.pid));
    if (!exe.isEmpty() && !info.program.isEmpty() && QFileInfo(exe).fileName() != info.program)
        return false;
#endif
    return true;
}

qint64 ageMs(const struct stat &status)
{
    const qint64 modified = qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000;
    return qAbs(QDateTime::currentMSecsSinceEpoch() - modified);
}

// Reads at most MaxLockBytes of the regular file at path, never blocking nor
// following a link; false unless what was read is the file lstat saw.
bool readLock(const QString &path, const struct stat &seen, int *fd, QByteArray *bytes)
{
    *fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (*fd < 0)
        return false;
    struct stat opened = {};
    if (::fstat(*fd, &opened) != 0 || opened.st_dev != seen.st_dev || opened.st_ino != seen.st_ino) {
        ::close(*fd);
        *fd = -1;
        return false;
    }
    bytes->resize(MaxLockBytes);
    const ssize_t got = ::read(*fd, bytes->data(), size_t(MaxLockBytes));
    bytes->resize(got > 0 ? qsizetype(got) : 0);
    return true;
}
#endif

bool isStale(bool mayBeLock, const LockInfo &info, qint64 age, const std::function<bool()> &running)
{
    // Anything but a small regular file was made by no copy. A lock naming a process is
    // stale once that process has ended on this machine, or when it is older than a save
    // ever takes; one naming none may still be being written by its copy for a moment.
    if (!mayBeLock)
        return true;
    if (info.pid > 0)
        return age > ScoreLock::StaleLockMs || (info.local && !running());
    return age >= ScoreLock::UnnamedLockMs;
}

QString folderAdvice(const QString &path)
{
    return QStringLiteral("Remove it by hand (or ask whoever owns the folder %1 to), then record again.")
        .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
}

} // namespace

ScoreLock::ScoreLock(QString path)
    : m_path(std::move(path))
{
}

ScoreLock::~ScoreLock()
{
    release();
}

ScoreLock::Attempt ScoreLock::tryTake()
{
    m_problem.clear();
    if (m_held)
        return Attempt::Taken;
    // A lock taken over is gone; another copy may take it first, so a few rounds.
    for (int round = 0; round < 3; ++round) {
        switch (createLock()) {
        case Creation::Made:
            m_held = true;
            m_holder.clear();
            return Attempt::Taken;
        case Creation::Failed:
            return Attempt::Failed;
        case Creation::Exists:
            break;
        }
        const Attempt found = takeOver();
        if (found != Attempt::Taken)
            return found;
    }
    return Attempt::Held;
}

#ifdef Q_OS_UNIX

// Makes the lock file, never through a link, and writes this copy's lines into it.
ScoreLock::Creation ScoreLock::createLock()
{
    const QString where = QDir::toNativeSeparators(m_path);
    const int fd =
        ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int error = errno;
        if (error == EEXIST)
            return Creation::Exists;
        m_problem = QStringLiteral("cannot create the lock file %1: %2")
                        .arg(where, error == EACCES || error == EPERM ? QStringLiteral("permission denied")
                                    : error == ENOSPC                 ? QStringLiteral("the disk is full")
                                                                      : qt_error_string(error));
        return Creation::Failed;
    }
    const QByteArray contents = lockContents();
    if (::write(fd, contents.constData(), size_t(contents.size())) != ssize_t(contents.size())) {
        const int error = errno;
        ::close(fd);
        ::unlink(QFile::encodeName(m_path).constData());
        m_problem = QStringLiteral("cannot write the lock file %1: %2")
                        .arg(where, error == 0 || error == ENOSPC ? QStringLiteral("the disk is full")
                                                                  : qt_error_string(error));
        return Creation::Failed;
    }
    // Held while the lock is: a copy that would take it over must get it first.
    ::flock(fd, LOCK_EX | LOCK_NB);
    m_fd = fd;
    return Creation::Made;
}

// Looks at what stands at the lock's path; removes it when no live copy can be
// holding it. Taken means it is gone and the lock may be made.
ScoreLock::Attempt ScoreLock::takeOver()
{
    const QByteArray file = QFile::encodeName(m_path);
    struct stat seen = {};
    if (::lstat(file.constData(), &seen) != 0) {
        if (errno == ENOENT)
            return Attempt::Taken;
        m_problem = QStringLiteral("cannot look at the lock file %1: %2")
                        .arg(QDir::toNativeSeparators(m_path), qt_error_string(errno));
        return Attempt::Failed;
    }
    // Only a small regular file can be a copy's lock; nothing else is ever
    // opened, so a pipe, a device or a link cannot block or flood the program.
    int fd = -1;
    QByteArray bytes;
    const bool mayBeLock = S_ISREG(seen.st_mode) && seen.st_size <= MaxLockBytes;
    if (mayBeLock && !readLock(m_path, seen, &fd, &bytes) && fd < 0 && errno != EACCES)
        return Attempt::Held; // replaced since it was seen: look again on the next try
    const LockInfo info = parseLock(bytes);
    m_holder = holderText(info);
    const bool stale = isStale(mayBeLock, info, ageMs(seen), [&] { return processRunning(info); });
    // A copy that holds the lock keeps it flock()ed, and a copy taking one over
    // holds the flock while it removes it and checks that it is still the file
    // it judged: two copies never remove each other's new lock.
    if (!stale || (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0)) {
        if (fd >= 0)
            ::close(fd);
        return Attempt::Held;
    }
    struct stat now = {};
    const bool same = ::lstat(file.constData(), &now) == 0 && now.st_dev == seen.st_dev && now.st_ino == seen.st_ino;
    const int removed = !same ? 0 : S_ISDIR(seen.st_mode) ? ::rmdir(file.constData()) : ::unlink(file.constData());
    const int error = errno;
    if (fd >= 0)
        ::close(fd);
    if (removed != 0) {
        m_problem = QStringLiteral("the lock file %1 is left over: no copy of Zelvara that is running holds it, but "
                                   "it cannot be removed (%2). %3")
                        .arg(QDir::toNativeSeparators(m_path), qt_error_string(error), folderAdvice(m_path));
        return Attempt::Failed;
    }
    return Attempt::Taken;
}

bool ScoreLock::release()
{
    if (!m_held)
        return true;
    // Only the file this copy made is removed, never one that took its place.
    const QByteArray file = QFile::encodeName(m_path);
    struct stat mine = {};
    struct stat there = {};
    bool removed = true;
    if (::fstat(m_fd, &mine) == 0 && ::lstat(file.constData(), &there) == 0 && mine.st_dev == there.st_dev
        && mine.st_ino == there.st_ino)
        removed = ::unlink(file.constData()) == 0 || errno == ENOENT;
    ::close(m_fd);
    m_fd = -1;
    m_held = false;
    return removed;
}

#else

ScoreLock::Creation ScoreLock::createLock()
{
    QFile file(m_path);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        const QByteArray contents = lockContents();
        if (file.write(contents) == contents.size() && file.flush())
            return Creation::Made;
        file.close();
        file.remove();
        m_problem = QStringLiteral("cannot write the lock file %1: %2")
                        .arg(QDir::toNativeSeparators(m_path), file.errorString());
        return Creation::Failed;
    }
    if (QFileInfo::exists(m_path) || QFileInfo(m_path).isSymLink())
        return Creation::Exists;
    m_problem =
        QStringLiteral("cannot create the lock file %1: %2").arg(QDir::toNativeSeparators(m_path), file.errorString());
    return Creation::Failed;
}

ScoreLock::Attempt ScoreLock::takeOver()
{
    const QFileInfo info(m_path);
    const bool mayBeLock = info.isFile() && !info.isSymLink() && info.size() <= MaxLockBytes;
    QByteArray bytes;
    if (mayBeLock) {
        QFile file(m_path);
        if (file.open(QIODevice::ReadOnly))
            bytes = file.read(MaxLockBytes);
    }
    const LockInfo lock = parseLock(bytes);
    m_holder = holderText(lock);
    const qint64 age = qAbs(info.lastModified().msecsTo(QDateTime::currentDateTime()));
    const bool stale = isStale(mayBeLock, lock, age, [&] {
        const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(lock.pid));
        DWORD code = 0;
        const bool running = process && GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
        if (process)
            CloseHandle(process);
        return running;
    });
    if (!stale)
        return Attempt::Held;
    if (!QFile::remove(m_path) && !QDir().rmdir(m_path) && QFileInfo::exists(m_path)) {
        m_problem = QStringLiteral("the lock file %1 is left over: no copy of Zelvara that is running holds it, but "
                                   "it cannot be removed. %2")
                        .arg(QDir::toNativeSeparators(m_path), folderAdvice(m_path));
        return Attempt::Failed;
    }
    return Attempt::Taken;
}

bool ScoreLock::release()
{
    if (!m_held)
        return true;
    m_held = false;
    return QFile::remove(m_path) || !QFileInfo::exists(m_path);
}

#endif
