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
#include <sys/stat.h>
#include <unistd.h>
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
// A new file that no other file had, never through a link, with exactly the
// permission bits asked for: created with them (the umask can only narrow
// them, so no one else may open it meanwhile) and then set whole.
bool createNew(QFile *file, const QString &name, std::optional<uint> mode, QString *reason, bool *taken)
{
    const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          mode ? mode_t(*mode) : mode_t(0666));
    if (fd < 0) {
        *taken = errno == EEXIST;
        *reason = qt_error_string(errno);
        return false;
    }
    if (mode && ::fchmod(fd, mode_t(*mode)) != 0) {
        *reason = QStringLiteral("cannot give it the permissions of the old file: %1").arg(qt_error_string(errno));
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
bool createNew(QFile *file, const QString &name, std::optional<uint> mode, QString *reason, bool *taken)
{
    Q_UNUSED(mode);
    file->setFileName(name);
    if (file->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return true;
    *taken = QFileInfo::exists(name);
    *reason = file->errorString();
    return false;
}
#endif

// A new, empty temporary file "<stem>.saving-XXXXXX", open for unbuffered writing.
bool openTemporary(QFile *file, const QString &stem, std::optional<uint> mode, QString *temporary, QString *reason)
{
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name = stem + SavingInfix;
        for (int i = 0; i < SavingSuffixLength; ++i)
            name += QLatin1Char(Letters[QRandomGenerator::global()->bounded(int(sizeof Letters) - 1)]);
        bool taken = false;
        if (createNew(file, name, mode, reason, &taken)) {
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
// hard link, which fails on a taken name, and the temporary name removed. Never
// a copy: a copy is not on the disk until it is flushed, and a file system that
// has neither fails the write instead.
int renameNoReplace(const QByteArray &from, const QByteArray &to)
{
#ifdef Q_OS_LINUX
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return -1;
#endif
    if (::link(from.constData(), to.constData()) != 0)
        return -1;
    // The new name holds the file now; a temporary name that stays is a leftover
    // the next save removes.
    ::unlink(from.constData());
    return 0;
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

std::optional<uint> fileMode(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return uint(status.st_mode & 07777);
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

DurableWrite writeDurably(const QString &stem, const std::function<QString(int)> &nameAt, std::optional<uint> mode,
                          const std::function<bool(QFileDevice *, QString *)> &fill, Placement placement)
{
    // Until the new file's bytes are flushed, a crash could leave a renamed but
    // empty file; until the folder is flushed, a power cut could bring back the
    // folder as it was, however well the file itself was flushed.
    DurableWrite result;
    QFile file;
    QString temporary;
    if (!openTemporary(&file, stem, mode, &temporary, &result.reason))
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
    const QStringList names = dir.entryList({prefix + QString(SavingSuffixLength, u'?')},
                                            QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString &name : names) {
        const QStringView suffix = QStringView(name).sliced(prefix.size());
        if (std::all_of(suffix.begin(), suffix.end(),
                        [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 0x80; }))
            QFile::remove(dir.filePath(name));
    }
}
