#ifndef ZELVARA_SCORE_RECORDER_H
#define ZELVARA_SCORE_RECORDER_H

#include "app_files.h"
#include "high_score_table.h"
#include "score_file.h"
#include "score_lock.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

/// What recording a run may need from the person at the screen, supplied by the window that records it (or by
/// a test).
struct ScoreRecordingDialogs
{
    std::function<QString()> askName;                   ///< The name prompt; an empty text when cancelled.
    std::function<void(const QString &)> reportFailure; ///< Something went wrong, and what it means for the run.
    std::function<void(const QString &)>
        reportBackup; ///< What the save changed or left out, and where the file as it was is kept.
    /// Another copy holds the lock: a text to show while the save waits for it, then an empty text when it ends.
    std::function<void(const QString &)> reportWaiting;
};

/// How recording a run ended.
enum class RecordingOutcome {
    NotQualified,      ///< The run does not rank above row 10: nothing asked, nothing written.
    Saved,             ///< The run is in the file.
    NoLongerQualifies, ///< Another copy filled the table while the name was typed: nothing written.
    Failed,            ///< The file could not be read, locked, backed up or written: nothing written.
};

/// The outcome and the table as it stands after it: the file's rows, with the run entered when it was saved.
struct RecordingResult
{
    RecordingOutcome outcome = RecordingOutcome::NotQualified;
    HighScoreTable table;
};

/// How long a run waits for another copy of the program to finish saving.
inline constexpr int ScoreLockWaitMs = 5000;

/// Enters one run into the table of a scores file, in named steps: read the table and decide (a file that cannot
/// be read is said before any name is asked); ask the name with no lock held; make the folder; take the lock on
/// the table itself (beside the file its links lead to); read the table again under the lock and enter the run;
/// keep the file as it was in a backup when the new one would not hold it as it stands; write the new file; let
/// the lock go; and say what happened, every outcome truly.
class ScoreRecorder
{
public:
    ScoreRecorder(ScoresFile file, ScoreRecordingDialogs dialogs, int lockWaitMs = ScoreLockWaitMs);

    /// Runs every step for @p run.
    RecordingResult record(const RunScore &run);

private:
    bool readTable(const QString &source, ScoreFileContents *contents, HighScoreTable *table, bool *reordered);
    bool makeFolder();
    bool resolveTable();
    bool takeLock();
    bool keepBackup(const QString &source, const ScoreFileContents &contents, bool reordered);
    bool writeTable(const HighScoreTable &table);
    void releaseLock();
    RecordingResult fail(RecordingOutcome outcome, const QString &reason);

    ScoresFile m_file;
    ScoreRecordingDialogs m_dialogs;
    int m_lockWaitMs;
    QString m_target;         ///< The file that is written: the scores path, or the file its links lead to.
    QStringList m_notes;      ///< What the save changed or left out, and where the file as it was is kept.
    QString m_backupPath;     ///< The copy of the file as it was that this save made, if any.
    QString m_durabilityNote; ///< Set when the new file is in place but not yet safe from a power cut.
    std::unique_ptr<ScoreLock> m_lock;
    RecordingResult m_result;
};

/// Records @p run into the scores file at @p path (read from @p fallbackPath while @p path does not exist) with a
/// ScoreRecorder.
RecordingResult enterRunInScoreFile(const QString &path, const RunScore &run, const ScoreRecordingDialogs &dialogs,
                                    int lockWaitMs = ScoreLockWaitMs, const QString &fallbackPath = QString());

#endif // ZELVARA_SCORE_RECORDER_H
