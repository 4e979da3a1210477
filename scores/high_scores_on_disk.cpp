/*
 * Loads the file pathToRead names and fills a fresh table from its records, passing any load error
 * through.
 */
#include "high_scores_on_disk.h"

#include "score_file.h"

HighScoresOnDisk readHighScores(const ScoresFile &file)
{
    const ScoreFileContents contents = loadScoreFile(file.pathToRead());
    HighScoresOnDisk read;
    read.table.load(contents.records);
    read.error = contents.error;
    return read;
}
