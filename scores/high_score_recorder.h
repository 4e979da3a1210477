#ifndef ZELVARA_HIGH_SCORE_RECORDER_H
#define ZELVARA_HIGH_SCORE_RECORDER_H

#include "app_files.h"
#include "run_score.h"
#include "score_recorder.h"

/// Enters finished runs into the program's high-score table, wherever it keeps it. It reads
/// the file afresh for every run, so what another copy of the program saved counts.
class HighScoreRecorder
{
public:
    explicit HighScoreRecorder(ScoresFile file);

    /// Enters the run if it ranks among the ten best, once, as the recall ends and before its
    /// result is shown; @p dialogs ask the name and say what went wrong, or that what the file
    /// held was kept in a copy. Returns how it ended and the table as it stands after it.
    [[nodiscard]] RecordingResult RecordHighScore(const RunScore &run, const ScoreRecordingDialogs &dialogs) const;

private:
    ScoresFile m_file;
};

#endif
