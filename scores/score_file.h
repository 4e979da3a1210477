#ifndef ZELVARA_SCORE_FILE_H
#define ZELVARA_SCORE_FILE_H

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QFileDevice;
class QIODevice;
class HighScoreTable;

/// One record of scores.txt: a name and the cards, minutes and seconds of a run.
struct ScoreRecord
{
    QString name;
    qint16 cards = 0;
    qint16 minutes = 0;
    qint16 seconds = 0;

    friend bool operator==(const ScoreRecord &, const ScoreRecord &) = default;
};

/// What a reader found in a scores file: the good records and what it had to skip or could not do.
struct ScoreFileContents
{
    QList<ScoreRecord> records; ///< At most ten, in file order.
    QStringList warnings;       ///< One text per skipped line, naming its line number (the first twenty).
    qint64 skippedLines = 0;    ///< Lines before the tenth record that are not records or do not decode cleanly.
    qint64 linesPastTable = 0;  ///< Lines that are not blank after the tenth record.
    bool cutShort = false;      ///< The file went on past MaxScoreFileBytes; the rest was not read.
    QString error;              ///< Set when an existing file could not be opened or read; records are then empty.

    /// True when rewriting the file from the records would leave out something it holds.
    bool dropsLines() const { return skippedLines > 0 || linesPastTable > 0 || cutShort; }
};

/// Longest line, in bytes without its line end (a UTF-16 file counts as UTF-8), that the reader accepts; longer
/// lines are skipped.
inline constexpr qint64 MaxScoreLineBytes = qint64(1024) * 1024;

/// The most of a scores file that is read; the reader stops there as if the file ended at its last line end.
inline constexpr qint64 MaxScoreFileBytes = qint64(16) * 1024 * 1024;

/// Reads the first ten good records from the open @p device, skipping malformed lines with a qWarning each, and
/// counts the lines after them. Lines end with CR LF, LF or CR; a UTF-8 or UTF-16 byte-order mark selects that
/// encoding, and a line that is not valid in it is skipped; without a mark the text is UTF-8 if it all is and
/// Windows-1252 if not.
ScoreFileContents readScoreRecords(QIODevice *device, const QString &sourceName = QStringLiteral("scores file"));

/// Reads the scores file at @p path; a missing file holds no records. A file that cannot be read, or is not a
/// regular file (a pipe, a device, a folder), gives none and sets the error; such a file is never opened for a
/// read that could block.
ScoreFileContents loadScoreFile(const QString &path);

/// True unless something other than a regular file (or a link to one) stands at @p path; a link that loops is
/// something.
bool isRegularOrMissing(const QString &path);

/// Flushes the entries of the folder @p dir (a new or renamed file in it) to the disk; false with @p reason set if
/// that fails. Nothing to do where the file system keeps them itself.
bool syncFolder(const QString &dir, QString *reason);

/// Creates the folder @p dir and every missing folder above it, each made lasting on the disk with the folder
/// that holds it; false with @p error naming the folder that could not be made.
bool makeFolders(const QString &dir, QString *error);

/// Writes all of @p bytes to the open, unbuffered @p file and flushes them to the disk; false with @p reason set
/// if a write or the flush fails.
bool writeAndSync(QFileDevice *file, const QByteArray &bytes, QString *reason);

/// Copies the regular file at @p path to a new file beside it, "<path>.<date>-<time>.bak" (with "-2", "-3" …
/// before ".bak" when that name is taken), never replacing a file; returns the copy's path, or an empty text
/// with @p error saying why.
QString backUpScoreFile(const QString &path, QString *error);

/// Removes what a save that was cut short can leave beside @p path: its own temporary files,
/// "<path>.saving-XXXXXX", and nothing else.
void removeSaveLeftovers(const QString &path);

/// Writes the ten rows of @p table to @p device as "name",cards,minutes,seconds CR LF in UTF-8; false if a write
/// fails.
bool writeScoreRecords(QIODevice *device, const HighScoreTable &table);

/// Replaces the file at @p path with the ten rows of @p table, keeping the old file's permissions, and makes the
/// change lasting on the disk; on failure the old file stays byte for byte as it was, no temporary file is left
/// and @p error names the file and says why.
bool saveScoreFile(const QString &path, const HighScoreTable &table, QString *error);

#endif // ZELVARA_SCORE_FILE_H
