#ifndef ZELVARA_DURABLE_WRITE_H
#define ZELVARA_DURABLE_WRITE_H

// Writing a file so that a crash, a full disk or a power cut at any moment leaves either the
// old state or the new one, and saying truly which it left.

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QFileDevice;

/// Where a new file goes once it is written and flushed.
enum class Placement {
    Replace,   ///< Over whatever file is at the destination, in one step.
    NoReplace, ///< Only where nothing is; when the name is taken the next one is tried.
};

/// How far a durable write came.
struct DurableWrite
{
    bool placed =
        false; ///< The new file is at path; if not, nothing but its temporary file was touched (and that is gone).
    bool durable = false; ///< It is placed and its folder was flushed: it survives a power cut.
    QString path;         ///< Where it was placed.
    QString reason;       ///< Why it was not placed, or not made durable.
    /// Set when the new file could not be given the group asked for: it belongs to the writer's own group,
    /// which is given no access to it.
    QString groupNote;
};

/// Who may read and write a file: its permission bits, its group and its access control list.
struct FileAccess
{
    uint mode = 0;             ///< The permission bits.
    std::optional<uint> group; ///< The owning group, where the system has one.
    QByteArray acl;            ///< The access control list as the system stores it; empty when it has none.
};

/// Who may read and write the file at @p path (links followed), or none when nothing is there.
std::optional<FileAccess> fileAccess(const QString &path);

#ifdef Q_OS_UNIX
/// Gives the open, still empty file @p fd the group, access control list and permission bits of @p access. Where the
/// group cannot be given (the writer is not in it), the file stays in the writer's own group, which gets no access,
/// and @p groupNote says so when that group had some; where the file system keeps no permissions, bits no wider than
/// those asked for are kept. False, with @p reason set, when the list or the bits cannot be given.
bool applyAccess(int fd, const FileAccess &access, QString *reason, QString *groupNote);
#endif

/// Writes a new file and puts it at one of the names @p nameAt gives, all in one folder. The file is created as
/// "<@p stem>.saving-XXXXXX" in that folder, with the group, access control list and permission bits of @p access
/// before anything is written to it (with none, the system's default for a new file), filled by @p fill, flushed to
/// the disk, placed at nameAt(1) (Replace) or at the first of nameAt(1), nameAt(2) … that is free (NoReplace; an
/// empty name ends the search), and then the folder is flushed. Where the file system cannot place a file without
/// replacing another (FAT, exFAT, some network and FUSE file systems), NoReplace renames to a name checked free
/// just before: the caller holds the lock that keeps its own copies from racing for it. Where it keeps no
/// permissions, the bits it gives are accepted when they are no wider than those asked for. Whatever fails, the
/// temporary file is gone afterwards; the result says what was done.
DurableWrite writeDurably(const QString &stem, const std::function<QString(int)> &nameAt,
                          const std::optional<FileAccess> &access,
                          const std::function<bool(QFileDevice *, QString *)> &fill, Placement placement);

/// Writes all of @p bytes to the open, unbuffered @p file; false with @p reason set if a write fails or is cut
/// short.
bool writeAll(QFileDevice *file, QByteArrayView bytes, QString *reason);

/// Flushes the entries of the folder @p dir (a new or renamed file in it) to the disk; false with @p reason set if
/// that fails. Nothing to do where the file system keeps them itself.
bool syncFolder(const QString &dir, QString *reason);

/// Creates the folder @p dir and every missing folder above it, each made lasting on the disk with the folder
/// that holds it; false with @p error naming the folder that could not be made.
bool makeFolders(const QString &dir, QString *error);

/// Removes what a durable write that was cut short can leave beside @p path: its temporary files,
/// "<path>.saving-XXXXXX", and nothing else.
void removeSaveLeftovers(const QString &path);

#endif // ZELVARA_DURABLE_WRITE_H
