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

    /// Enters the run if it ranks among the ten best; the window the run ended in asks the
    /// name and shows what went wrong, or that unreadable lines were kept in a copy.
    RecordingOutcome record(const RunScore &run, const ScoreRecordingDialogs &dialogs) const;

private:
    ScoresFile m_file;
};

#endif
