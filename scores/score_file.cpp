// own
#include "score_file.h"

// project
#include "high_score_table.h"

// Qt
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

// Std
#include <cerrno>
#include <climits>

// Platform
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const QString NotRegular = QStringLiteral("it is not a regular file");

// Opens path for reading only if it is a regular file. On POSIX the open cannot
// block, should a pipe take the file's place after it was resolved, nor follow
// a link put there meanwhile, and what was opened is checked again.
bool openRegularFile(QFile *file, const QString &path, QString *reason)
{
#ifdef Q_OS_UNIX
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        *reason = errno == ELOOP ? NotRegular : qt_error_string(errno);
        return false;
    }
    struct stat status = {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        *reason = NotRegular;
        return false;
    }
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        *reason = file->errorString();
        return false;
    }
#else
    if (!QFileInfo(path).isFile()) {
        *reason = NotRegular;
        return false;
    }
    file->setFileName(path);
    if (!file->open(QIODevice::ReadOnly)) {
        *reason = file->errorString();
        return false;
    }
#endif
    return true;
}

#ifdef Q_OS_UNIX
// The rule the kernel applies to links in sticky world-writable folders, for
// any folder others may write to: a link in the real folder @p folderPath is followed only if its owner is
// the user or the folder's owner. Anyone else could point it at the user's own
// files, to have a save overwrite them or copy them where others can read them.
bool mayFollow(const QString &folderPath, const struct stat &linkStatus)
{
    struct stat folder = {};
    if (::stat(QFile::encodeName(folderPath).constData(), &folder) != 0)
        return false;
    if ((folder.st_mode & (S_IWGRP | S_IWOTH)) == 0)
        return true;
    return linkStatus.st_uid == ::geteuid() || linkStatus.st_uid == folder.st_uid;
}
#endif

// Copies all of source to the open file in pieces, so that a file of any size
// costs one piece of memory.
bool copyInPieces(const QString &source, QFileDevice *to, QString *reason)
{
    QFile from;
    if (!openRegularFile(&from, source, reason))
        return false;
    if (from.size() > MaxBackupBytes) {
        *reason = QStringLiteral("the file is larger than %1 MiB, too large to keep a copy of; move it "
                                 "elsewhere to record runs again")
                      .arg(MaxBackupBytes / (qint64(1024) * 1024));
        return false;
    }
    constexpr qint64 PieceBytes = qint64(64) * 1024;
    QByteArray piece(qsizetype(PieceBytes), Qt::Uninitialized);
    qint64 copied = 0;
    for (;;) {
        const qint64 got = from.read(piece.data(), PieceBytes);
        if (got < 0) {
            *reason = from.errorString();
            return false;
        }
        if (got == 0)
            return true;
        copied += got;
        // The file may grow while it is copied, but no copy grows without end.
        if (copied > MaxBackupBytes) {
            *reason = QStringLiteral("the file grew past %1 MiB while it was copied")
                          .arg(MaxBackupBytes / (qint64(1024) * 1024));
            return false;
        }
        if (!writeAll(to, QByteArrayView(piece.constData(), got), reason))
            return false;
    }
}

// A write that was not begun, and why.
DurableWrite refusedWrite(const QString &reason)
{
    DurableWrite refused;
    refused.reason = reason;
    return refused;
}

} // namespace

TablePath resolveTablePath(const QString &path)
{
#ifdef Q_OS_UNIX
    // The path is walked one name at a time, as the system walks it: each link's
    // text is read and followed from the real folder the link is in, so a
    // relative link with ".." reached through a linked folder leads where the
    // system's own open would, never where tidying the text would.
    const QString absolute = QDir::isAbsolutePath(path) ? path : QDir::currentPath() + QLatin1Char('/') + path;
    QStringList todo = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString real = QStringLiteral("/");
    const auto join = [](const QString &folder, const QString &name) {
        return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
    };
    int links = 0;
    while (!todo.isEmpty()) {
        const QString name = todo.takeFirst();
        const bool last = todo.isEmpty();
        if (name == QLatin1String(".") || name == QLatin1String("..")) {
            if (name == QLatin1String(".."))
                real = QFileInfo(real).path(); // the real folder's own parent
            if (last)
                return {real, NotRegular};
            continue;
        }
        const QString at = join(real, name);
        struct stat status = {};
        if (::lstat(QFile::encodeName(at).constData(), &status) != 0) {
            if (errno != ENOENT)
                return {at, qt_error_string(errno)};
            // Nothing there yet: a save creates the file, or fails to for want of its folder.
            return {QDir::cleanPath(join(at, todo.join(QLatin1Char('/')))), QString()};
        }
        if (S_ISLNK(status.st_mode)) {
            // As many links as the system itself follows; past that the chain loops.
            if (++links > 40)
                return {path, NotRegular};
            if (!mayFollow(real, status))
                return {at, QStringLiteral("it is a link that another user made in a folder others may write to, "
                                           "so it is not followed; remove the link to keep your high scores there")};
            QByteArray text(PATH_MAX, Qt::Uninitialized);
            const ssize_t length = ::readlink(QFile::encodeName(at).constData(), text.data(), size_t(text.size()));
            if (length <= 0 || length >= ssize_t(text.size()))
                return {at, NotRegular};
            const QString target = QFile::decodeName(text.left(qsizetype(length)));
            if (target.startsWith(QLatin1Char('/')))
                real = QStringLiteral("/");
            todo = target.split(QLatin1Char('/'), Qt::SkipEmptyParts) + todo;
            continue;
        }
        if (last)
            return {at, S_ISREG(status.st_mode) ? QString() : NotRegular};
        if (!S_ISDIR(status.st_mode))
            return {at, qt_error_string(ENOTDIR)};
        real = at;
    }
    return {real, NotRegular};
#else
    QString at = path;
    for (int depth = 0; depth <= 40; ++depth) {
        const QFileInfo info(at);
        if (!info.isSymLink())
            return {at, info.exists() && !info.isFile() ? NotRegular : QString()};
        at = info.symLinkTarget();
    }
    return {path, NotRegular};
#endif
}

ScoreFileContents loadScoreFile(const QString &path)
{
    // A missing file holds no records yet: the run goes on and the first save
    // creates the file. A file that is there but cannot be read is reported
    // and gives no records too; the caller must then not save over it, or the
    // records it holds would be lost.
    ScoreFileContents contents;
    const TablePath table = resolveTablePath(path);
    QString reason = table.error;
    if (reason.isEmpty()) {
        if (!QFileInfo::exists(table.target))
            return contents;
        QFile file;
        if (openRegularFile(&file, table.target, &reason))
            return readScoreRecords(&file, QDir::toNativeSeparators(path));
    }
    contents.error = scoreReadError(QDir::toNativeSeparators(path), reason);
    qWarning().noquote() << contents.error;
    return contents;
}

DurableWrite saveScoreFile(const QString &path, const HighScoreTable &table)
{
    // No QIODevice::Text: the line ends are CR LF everywhere, written as bytes.
    // A link is kept: the file it leads to is the one replaced, as a link to a
    // table kept elsewhere means.
    const TablePath resolved = resolveTablePath(path);
    if (!resolved.error.isEmpty())
        return refusedWrite(resolved.error);
    const QString target = resolved.target;
    const QByteArray bytes = scoreFileBytes(table.records());
    return writeDurably(
        target, [&](int n) { return n == 1 ? target : QString(); }, fileAccess(target),
        [&](QFileDevice *file, QString *reason) { return writeAll(file, bytes, reason); }, Placement::Replace);
}

DurableWrite backUpScoreFile(const QString &source, const QString &beside)
{
    // The copy is of the file that source's links lead to, with its access: it
    // holds what the table holds, so no one may read it who may not read the table.
    const TablePath resolved = resolveTablePath(source);
    if (!resolved.error.isEmpty())
        return refusedWrite(resolved.error);
    const QString from = resolved.target;
    // A copy never replaces another: each holds lines some save did not keep.
    const QString stem =
        beside + QLatin1Char('.') + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const auto nameAt = [&](int n) {
        if (n > 1000)
            return QString();
        return stem + (n == 1 ? QString() : QStringLiteral("-%1").arg(n)) + QStringLiteral(".bak");
    };
    return writeDurably(
        beside, nameAt, fileAccess(from),
        [&](QFileDevice *file, QString *reason) { return copyInPieces(from, file, reason); }, Placement::NoReplace);
}

qint64 otherNames(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return 0;
    return qint64(status.st_nlink) - 1;
#else
    Q_UNUSED(path);
    return 0;
#endif
}
