#ifndef ZELVARA_SCORE_FILE_H
#define ZELVARA_SCORE_FILE_H

#include <QList>
#include <QString>
#include <QStringList>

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
    QStringList warnings;       ///< One text per skipped line, naming its line number.
    QString error;              ///< Set when an existing file could not be opened or read; records are then empty.
};

/// Longest line, in bytes without its line end, that the reader accepts; longer lines are skipped.
inline constexpr qint64 MaxScoreLineBytes = qint64(1024) * 1024;

/// Reads the first ten good records from the open @p device, skipping malformed lines with a qWarning each.
ScoreFileContents readScoreRecords(QIODevice *device, const QString &sourceName = QStringLiteral("scores file"));

/// Reads the scores file at @p path; a missing file holds no records, an unreadable one gives none and sets the error.
ScoreFileContents loadScoreFile(const QString &path);

/// Writes the ten rows of @p table to @p device as "name",cards,minutes,seconds CR LF; false if a write fails.
bool writeScoreRecords(QIODevice *device, const HighScoreTable &table);

/// Replaces the file at @p path with the ten rows of @p table; on failure the old file stays whole and @p error says
/// why.
bool saveScoreFile(const QString &path, const HighScoreTable &table, QString *error);

#endif // ZELVARA_SCORE_FILE_H
