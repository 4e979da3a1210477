#ifndef ZELVARA_SCORE_FORMAT_H
#define ZELVARA_SCORE_FORMAT_H

// The text format of scores.txt on any QIODevice: records, lines, encodings and names. No
// file system here; the files themselves are score_file.h's.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;

/// One record of scores.txt: a name and the cards, minutes and seconds of a run.
struct ScoreRecord
{
    QString name;
    qint16 cards = 0;
    qint16 minutes = 0;
    qint16 seconds = 0;

    friend bool operator==(const ScoreRecord &, const ScoreRecord &) = default;
};

/// The most records the file holds, and the most a reader reads.
inline constexpr int ScoreRecordCount = 10;

/// The most characters a stored name keeps: the name prompt takes no more, and a line of the file always holds it.
inline constexpr int MaxScoreNameLength = 1000;

/// The name as it is stored: double quotes become apostrophes; control characters and line and paragraph
/// separators are dropped; what is left is cut to MaxScoreNameLength characters.
QString sanitisedScoreName(const QString &name);

/// Longest line, in bytes without its line end (a UTF-16 file counts as UTF-8), that the reader accepts; longer
/// lines are skipped.
inline constexpr qint64 MaxScoreLineBytes = qint64(1024) * 1024;

/// The most of a scores file that is read; the reader stops there as if the file ended at its last line end.
inline constexpr qint64 MaxScoreFileBytes = qint64(16) * 1024 * 1024;

/// What a reader found in a scores file: the good records and what it had to skip or could not do.
struct ScoreFileContents
{
    QList<ScoreRecord> records; ///< At most ten, in file order.
    QStringList warnings;       ///< One text per skipped line, naming its line number (the first twenty).
    qint64 skippedLines = 0;    ///< Lines before the tenth record that are not records or do not decode cleanly.
    qint64 linesPastTable = 0;  ///< Lines that are not blank after the tenth record.
    /// Records read as Windows-1252 that may have been meant as UTF-8: beside UTF-8 lines, or of UTF-8's shape.
    qint64 guessedLines = 0;
    qint64 marksDropped = 0; ///< Records whose line began with a byte-order mark of its own.
    bool cutShort = false;   ///< The file went on past MaxScoreFileBytes; the rest was not read.
    QString error;           ///< Set when an existing file could not be opened or read; records are then empty.

    /// Records whose names a save would change (too long, or holding characters the file does not keep).
    qint64 namesChanged() const;

    /// What rewriting the file from the records would leave out or change, in the words a
    /// person is told ("1 line could not be read", …); empty when a save keeps all it holds.
    QStringList notKept() const;

    /// True when rewriting the file from the records would leave out or change something it holds.
    bool dropsLines() const;
};

/// Why a scores file could not be read, as it is said: "Cannot read <source>: <reason>".
QString scoreReadError(const QString &sourceName, const QString &reason);

/// Reads the first ten good records from the open @p device, skipping malformed lines with a qWarning each, and
/// counts the lines after them. Lines end with CR LF, LF or CR; a UTF-8 or UTF-16 byte-order mark selects that
/// encoding, and a line that is not valid in it is skipped; without a mark each line is read as UTF-8 if it is
/// UTF-8 and as Windows-1252 if not. At most MaxScoreFileBytes are read.
ScoreFileContents readScoreRecords(QIODevice *device, const QString &sourceName = QStringLiteral("scores file"));

/// The lines of @p records as the file holds them: "name",cards,minutes,seconds CR LF each, in UTF-8, names in
/// their stored form.
QByteArray scoreFileBytes(const QList<ScoreRecord> &records);

/// Writes scoreFileBytes(@p records) to @p device; false if a write fails.
bool writeScoreRecords(QIODevice *device, const QList<ScoreRecord> &records);

#endif // ZELVARA_SCORE_FORMAT_H
