#ifndef ZELVARA_SCORE_FILE_H
#define ZELVARA_SCORE_FILE_H

// scores.txt on the disk: which file a path leads to, reading it, saving a table over it and
// keeping a copy of it as it was.

#include "durable_write.h"
#include "score_format.h"

#include <QString>

class HighScoreTable;

/// The file that a scores path leads to, or why it may not be used.
struct TablePath
{
    QString target; ///< The path itself, or the end of its chain of links; it may not exist yet.
    QString error;  ///< Set when nothing there may be read or replaced.
};

/// Follows the links at @p path to the file they lead to. Something other than a regular file at the end (a pipe,
/// a device, a folder, a link that loops) is refused, and so is a link made by another user in a folder that
/// others may write to: only its owner, or the folder's, could have meant it.
TablePath resolveTablePath(const QString &path);

/// Reads the scores file at @p path; a missing file holds no records. A file that cannot be read, or that
/// resolveTablePath refuses, gives none and sets the error; a file is never opened for a read that could block.
ScoreFileContents loadScoreFile(const QString &path);

/// Replaces the file that @p path leads to with the ten rows of @p table, with the old file's group, access list
/// and permissions before anything is written to the new one (writeDurably). The result says how far it came, with the
/// reason.
DurableWrite saveScoreFile(const QString &path, const HighScoreTable &table);

/// The largest file that is copied to a backup; a backup of a larger one is refused.
inline constexpr qint64 MaxBackupBytes = qint64(256) * 1024 * 1024;

/// How many other names (hard links) the file at @p path has besides this one; a save gives the new table to
/// this name alone, and the others keep the old one.
qint64 otherNames(const QString &path);

/// Copies the regular file that @p source leads to, piece by piece, to a new file "<@p beside>.<date>-<time>.bak" (with
/// "-2", "-3" … before ".bak" when that name is taken), with that file's group, access list and permissions,
/// never replacing a file.
/// The result is durable only when the copy is whole and on the disk.
DurableWrite backUpScoreFile(const QString &source, const QString &beside);

#endif // ZELVARA_SCORE_FILE_H
