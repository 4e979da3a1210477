#ifndef ZELVARA_HIGH_SCORES_ON_DISK_H
#define ZELVARA_HIGH_SCORES_ON_DISK_H

#include "app_files.h"
#include "high_score_table.h"

#include <QString>

/// The high-score table as its file holds it now, for the high scores window to show: the
/// file's first ten good records in file order, neither ranked nor checked (a row the file has
/// no record for is empty), or, when the file could not be read, no records and why.
struct HighScoresOnDisk
{
    HighScoreTable table;
    QString error; ///< Why the file could not be read; empty when it could.
};

/// Reads the table where the program keeps it (the user's own file once it exists, the one
/// beside the program until then). A missing file is an empty table, not an error.
HighScoresOnDisk readHighScores(const ScoresFile &file);

#endif
