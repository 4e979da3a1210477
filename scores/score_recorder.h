#ifndef ZELVARA_SCORE_RECORDER_H
#define ZELVARA_SCORE_RECORDER_H

#include "high_score_table.h"

#include <QString>

#include <functional>

/// What recording a run may need from the person at the screen, supplied by the window that records it.
struct ScoreRecordingDialogs
{
    std::function<QString()> askName;                   ///< The name prompt; an empty text when cancelled.
    std::function<void(const QString &)> reportFailure; ///< The run was not saved, and why.
    std::function<void(const QString &)> reportBackup;  ///< Lines the save left out were kept in a copy, and where.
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

/// Enters @p run into the scores file at @p path if it ranks above row 10 of the file as it is now. A file that
/// cannot be read is reported before any name is asked. The name is asked with no lock held; then, under a lock
/// beside the file that other copies of the program respect, the file is read again and the run is entered into
/// that table and saved. A file holding anything the new one would not (lines that could not be read, lines
/// past the tenth record, names it cannot keep whole) is first copied to a backup of its own (backUpScoreFile),
/// which reportBackup names. Every failure is passed to reportFailure and leaves the file as it was. While
/// @p path does not exist the table is read from @p fallbackPath, when one is given; the save creates @p path,
/// and its folder.
RecordingResult enterRunInScoreFile(const QString &path, const RunScore &run, const ScoreRecordingDialogs &dialogs,
                                    int lockWaitMs = ScoreLockWaitMs, const QString &fallbackPath = QString());

#endif // ZELVARA_SCORE_RECORDER_H
