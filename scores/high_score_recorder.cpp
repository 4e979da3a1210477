/*
 * Passes each run, with the stored file's path and fallback, to the shared score-file entry
 * routine.
 */
#include "high_score_recorder.h"

#include <utility>

HighScoreRecorder::HighScoreRecorder(ScoresFile file)
    : m_file(std::move(file))
{
}

RecordingResult HighScoreRecorder::RecordHighScore(const RunScore &run, const ScoreRecordingDialogs &dialogs) const
{
    return enterRunInScoreFile(m_file.path, run, dialogs, ScoreLockWaitMs, m_file.fallback);
}
