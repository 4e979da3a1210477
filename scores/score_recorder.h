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
    std::function<void(const QString &)> reportBackup;  ///< Unreadable lines were kept in a copy, and where.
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

/// Enters @p run into the scores file at @p path if it ranks above row 10 of the file as it is now. The name is
/// asked with no lock held; then, under a lock beside the file that other copies of the program respect, the
/// file is read again and the run is entered into that table and saved. A file in which lines could not be read
/// is first copied to "<path>.bak". Every failure is passed to reportFailure and leaves the file as it was.
/// While @p path does not exist the table is read from @p fallbackPath, when one is given; the save creates
/// @p path, and its folder.
RecordingResult enterRunInScoreFile(const QString &path, const RunScore &run, const ScoreRecordingDialogs &dialogs,
                                    int lockWaitMs = ScoreLockWaitMs, const QString &fallbackPath = QString());

#endif // ZELVARA_SCORE_RECORDER_H
