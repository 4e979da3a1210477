// own
#include "durable_write.h"

// Qt
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

// Std
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

// Platform
#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <sys/xattr.h>
#endif
#endif

namespace {

// The temporary files of a write are "<stem>.saving-" and six letters or
// digits: a name no person gives a file, so that what a write cut short leaves
// can be told from everything else beside the file.
const QLatin1String SavingInfix(".saving-");
constexpr int SavingSuffixLength = 6;

QString folderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

#ifdef Q_OS_UNIX
QString groupName(gid_t group)
{
    struct group entry = {};
    struct group *found = nullptr;
    QByteArray buffer(16384, Qt::Uninitialized);
    if (::getgrgid_r(group, &entry, buffer.data(), size_t(buffer.size()), &found) == 0 && found != nullptr)
        return QString::fromLocal8Bit(found->gr_name);
    return QString::number(group);
}

// The answer of a file system that keeps no permissions of its own (FAT, exFAT) to a chmod.
bool refusesModes(int error)
{
    return error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS;
}

} // namespace

// The group first, since a list or bits given while the file is in the
// writer's own group would be given to that group.
bool applyAccess(int fd, const FileAccess &access, QString *reason, QString *groupNote)
{
    struct stat status = {};
    if (::fstat(fd, &status) != 0) {
        *reason = qt_error_string(errno);
        return false;
    }
    uint mode = access.mode;
    bool groupKept = true;
    if (access.group && status.st_gid != gid_t(*access.group) && ::fchown(fd, uid_t(-1), gid_t(*access.group)) != 0) {
        // The writer is not a member of that group: the file stays in the writer's own
        // group, which is given no access, so that no one may read it who could not before.
        groupKept = false;
        if ((mode & S_IRWXG) != 0)
            *groupNote = QStringLiteral("could not stay in the group %1, as you are not a member of it: it now "
                                        "belongs to your own group %2, whose members may not open it, and members "
                                        "of %1 may open it only as everyone else may")
                             .arg(groupName(gid_t(*access.group)), groupName(status.st_gid));
        mode &= ~uint(S_IRWXG);
    }
#ifdef Q_OS_LINUX
    if (groupKept && !access.acl.isEmpty()
        && ::fsetxattr(fd, "system.posix_acl_access", access.acl.constData(), size_t(access.acl.size()), 0) != 0) {
        *reason = QStringLiteral("cannot give it the access list of the old file: %1").arg(qt_error_string(errno));
        return false;
    }
#endif
    if (::fstat(fd, &status) == 0 && (status.st_mode & 07777) == mode)
        return true;
    if (::fchmod(fd, mode_t(mode)) == 0)
        return true;
    const int error = errno;
    // Where the file system gives every file the same bits, they are kept when they let no one in that the
    // asked-for bits would not.
    if (refusesModes(error) && ::fstat(fd, &status) == 0 && (status.st_mode & 0777 & ~mode) == 0)
        return true;
    *reason = QStringLiteral("cannot give it the permissions of the old file: %1").arg(qt_error_string(error));
    return false;
}

namespace {

// A new file that no other file had, never through a link, with exactly the
// access asked for: created with its bits (the umask can only narrow them, so
// no one else may open it meanwhile) and then given its group, list and bits
// before anything is written to it.
bool createNew(QFile *file, const QString &name, const std::optional<FileAccess> &access, QString *reason, bool *taken,
               QString *groupNote)
{
    const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          access ? mode_t(access->mode & 0777) : mode_t(0666));
    if (fd < 0) {
        *taken = errno == EEXIST;
        *reason = qt_error_string(errno);
        return false;
    }
    if (access && !applyAccess(fd, *access, reason, groupNote)) {
        ::close(fd);
        ::unlink(QFile::encodeName(name).constData());
        return false;
    }
    if (!file->open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        *reason = file->errorString();
        ::close(fd);
        ::unlink(QFile::encodeName(name).constData());
        return false;
    }
    return true;
}
#else
bool createNew(QFile *file, const QString &name, const std::optional<FileAccess> &access, QString *reason, bool *taken,
               QString *groupNote)
{
    Q_UNUSED(access);
    Q_UNUSED(groupNote);
    file->setFileName(name);
    if (file->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return true;
    *taken = QFileInfo::exists(name);
    *reason = file->errorString();
    return false;
}
#endif

// A new, empty temporary file "<stem>.saving-XXXXXX", open for unbuffered writing.
bool openTemporary(QFile *file, const QString &stem, const std::optional<FileAccess> &access, QString *temporary,
                   QString *reason, QString *groupNote)
{
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name = stem + SavingInfix;
        for (int i = 0; i < SavingSuffixLength; ++i)
            name += QLatin1Char(Letters[QRandomGenerator::global()->bounded(int(sizeof Letters) - 1)]);
        bool taken = false;
        if (createNew(file, name, access, reason, &taken, groupNote)) {
            *temporary = name;
            return true;
        }
        if (!taken)
            break;
    }
    *reason = QStringLiteral("cannot create a new file beside it: %1").arg(*reason);
    return false;
}

// Flushes what was written to the file to the disk itself.
bool syncToDisk(QFileDevice *file, QString *reason)
{
#ifdef Q_OS_WIN
    if (FlushFileBuffers(HANDLE(_get_osfhandle(file->handle()))))
        return true;
    *reason = QStringLiteral("cannot flush it to the disk: %1").arg(qt_error_string(int(GetLastError())));
#else
    if (::fsync(file->handle()) == 0)
        return true;
    *reason = QStringLiteral("cannot flush it to the disk: %1").arg(qt_error_string(errno));
#endif
    return false;
}

enum class Placed { Done, Taken, Failed };

#ifdef Q_OS_WIN
Placed place(const QString &from, const QString &to, Placement placement, QString *reason)
{
    // MOVEFILE_WRITE_THROUGH returns only once the move is on the disk.
    DWORD flags = MOVEFILE_WRITE_THROUGH;
    if (placement == Placement::Replace)
        flags |= MOVEFILE_REPLACE_EXISTING;
    if (MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(from).utf16()),
                    reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(to).utf16()), flags))
        return Placed::Done;
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
        return Placed::Taken;
    *reason = QStringLiteral("cannot put the new file in its place: %1").arg(qt_error_string(int(error)));
    return Placed::Failed;
}
#else
// A rename that never replaces: the system's own where it has one, else a
// hard link, which fails on a taken name, and the temporary name removed. A
// file system with neither (FAT, exFAT, some network and FUSE ones) gets a
// rename to a name checked free just before: the copies of this program that
// could take the name meanwhile wait for the lock the caller holds. Never a
// copy: a copy is not on the disk until it is flushed.
int renameNoReplace(const QByteArray &from, const QByteArray &to)
{
#ifdef Q_OS_LINUX
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return -1;
#endif
    if (::link(from.constData(), to.constData()) == 0) {
        // The new name holds the file now; a temporary name that stays is a
        // leftover the next save removes.
        ::unlink(from.constData());
        return 0;
    }
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != ENOSYS)
        return -1;
    struct stat there = {};
    if (::lstat(to.constData(), &there) == 0) {
        errno = EEXIST;
        return -1;
    }
    if (errno != ENOENT)
        return -1;
    return ::rename(from.constData(), to.constData());
}

Placed place(const QString &from, const QString &to, Placement placement, QString *reason)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    const int result = placement == Placement::Replace ? ::rename(source.constData(), target.constData())
                                                       : renameNoReplace(source, target);
    if (result == 0)
        return Placed::Done;
    if (placement == Placement::NoReplace && errno == EEXIST)
        return Placed::Taken;
    *reason = QStringLiteral("cannot put the new file in its place: %1").arg(qt_error_string(errno));
    return Placed::Failed;
}
#endif

} // namespace

std::optional<FileAccess> fileAccess(const QString &path)
{
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    struct stat status = {};
    if (::stat(name.constData(), &status) != 0)
        return std::nullopt;
    FileAccess access;
    access.mode = uint(status.st_mode & 07777);
    access.group = uint(status.st_gid);
#ifdef Q_OS_LINUX
    // Only a list that grants more than the bits show is stored; its size is asked first.
    const char *const AclName = "system.posix_acl_access";
    const ssize_t size = ::getxattr(name.constData(), AclName, nullptr, 0);
    if (size > 0) {
        access.acl.resize(qsizetype(size));
        const ssize_t got = ::getxattr(name.constData(), AclName, access.acl.data(), size_t(size));
        access.acl.resize(got > 0 ? qsizetype(got) : 0);
    }
#endif
    return access;
#else
    Q_UNUSED(path);
    return std::nullopt;
#endif
}

bool writeAll(QFileDevice *file, QByteArrayView bytes, QString *reason)
{
    const qint64 written = file->write(bytes.data(), bytes.size());
    if (written == bytes.size())
        return true;
    // A write cut short by a full disk returns what it wrote, without an error.
    *reason = written < 0 ? file->errorString()
                          : QStringLiteral("only %1 of %2 bytes could be written (is the disk full?)")
                                .arg(QString::number(written), QString::number(bytes.size()));
    return false;
}

DurableWrite writeDurably(const QString &stem, const std::function<QString(int)> &nameAt,
                          const std::optional<FileAccess> &access,
                          const std::function<bool(QFileDevice *, QString *)> &fill, Placement placement)
{
    // Until the new file's bytes are flushed, a crash could leave a renamed but
    // empty file; until the folder is flushed, a power cut could bring back the
    // folder as it was, however well the file itself was flushed.
    DurableWrite result;
    QFile file;
    QString temporary;
    QString groupNote;
    if (!openTemporary(&file, stem, access, &temporary, &result.reason, &groupNote))
        return result;
    bool written = fill(&file, &result.reason) && syncToDisk(&file, &result.reason);
    file.close();
    if (written && file.error() != QFileDevice::NoError) {
        result.reason = file.errorString();
        written = false;
    }
    if (written) {
        for (int n = 1;; ++n) {
            const QString name = nameAt(n);
            if (name.isEmpty()) {
                result.reason = QStringLiteral("every name for the new file is taken");
                break;
            }
            const Placed placed = place(temporary, name, placement, &result.reason);
            if (placed == Placed::Taken)
                continue;
            result.placed = placed == Placed::Done;
            result.path = name;
            break;
        }
    }
    if (!result.placed) {
        QFile::remove(temporary);
        return result;
    }
    if (!groupNote.isEmpty())
        result.groupNote = QDir::toNativeSeparators(result.path) + QLatin1Char(' ') + groupNote;
    result.durable = syncFolder(folderOf(result.path), &result.reason);
    return result;
}

bool syncFolder(const QString &dir, QString *reason)
{
    // A rename or a new file is an entry of its folder; until the folder itself
    // is flushed, a power cut may bring back the folder as it was before. Windows
    // writes the entry through with the move itself.
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0 && ::fsync(fd) == 0) {
        ::close(fd);
        return true;
    }
    *reason = QStringLiteral("cannot flush the folder %1 to the disk: %2")
                  .arg(QDir::toNativeSeparators(dir), qt_error_string(errno));
    if (fd >= 0)
        ::close(fd);
    return false;
#else
    Q_UNUSED(dir);
    Q_UNUSED(reason);
    return true;
#endif
}

bool makeFolders(const QString &dir, QString *error)
{
    const QString target = QDir::cleanPath(QDir(dir).absolutePath());
    QStringList missing;
    for (QString at = target; !QFileInfo::exists(at); at = folderOf(at)) {
        missing.prepend(at);
        if (folderOf(at) == at)
            break;
    }
    for (const QString &folder : std::as_const(missing)) {
        QString reason;
#ifdef Q_OS_UNIX
        const bool made = ::mkdir(QFile::encodeName(folder).constData(), 0777) == 0 || errno == EEXIST;
        if (!made)
            reason = qt_error_string(errno);
#else
        const bool made = QDir().mkdir(folder) || QFileInfo(folder).isDir();
#endif
        // Each new folder is an entry of the one above it, which must reach the
        // disk too, or a power cut could take the folder and all it holds.
        if (!made || !syncFolder(folderOf(folder), &reason)) {
            if (error)
                *error = QStringLiteral("Cannot create the folder %1%2")
                             .arg(QDir::toNativeSeparators(folder), reason.isEmpty() ? QString() : ": " + reason);
            return false;
        }
    }
    return true;
}

void removeSaveLeftovers(const QString &path)
{
    // Only this program's own temporary naming is matched: a copy of the
    // program killed between writing its new file and placing it leaves one.
    const QFileInfo target(path);
    const QString prefix = target.fileName() + SavingInfix;
    const QDir dir = target.absoluteDir();
    // Matched with case: on a file system that tells case apart, SCORES.TXT.SAVING-AB12CD is
    // another file of somebody's.
    const QStringList names =
        dir.entryList({prefix + QString(SavingSuffixLength, u'?')},
                      QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks | QDir::CaseSensitive);
    for (const QString &name : names) {
        if (!name.startsWith(prefix, Qt::CaseSensitive))
            continue;
        const QStringView suffix = QStringView(name).sliced(prefix.size());
        if (std::all_of(suffix.begin(), suffix.end(),
                        [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 0x80; }))
            QFile::remove(dir.filePath(name));
    }
}
