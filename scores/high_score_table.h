#ifndef ZELVARA_HIGH_SCORE_TABLE_H
#define ZELVARA_HIGH_SCORE_TABLE_H

#include "run_score.h"
#include "score_format.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>

/// True when @p a ranks above @p b: more cards, or equal cards and fewer minutes, or equal cards and minutes and fewer
/// seconds.
bool ranksAbove(const RunScore &a, const RunScore &b);

/// The ten best runs, row 1 best.
class HighScoreTable
{
public:
    static constexpr int RowCount = ScoreRecordCount;

    /// The ranking numbers of @p row (1 … 10); a row nothing was stored in ranks as 0 cards in 0:00.
    RunScore score(int row) const;

    /// @p row (1 … 10) as it is written to the file; a row nothing was stored in is an empty name and zeros.
    ScoreRecord record(int row) const;

    /// Stores @p record in @p row (1 … 10) as a text and three numbers.
    void setRow(int row, const ScoreRecord &record);

    /// The ten rows as the file holds them, row 1 first.
    QList<ScoreRecord> records() const;

    /// Fills rows 1, 2, … from the first ten @p records; rows without a record keep what they held.
    void load(const QList<ScoreRecord> &records);

    /// True when no row ranks above the row before it, as every save leaves the table.
    bool isRanked() const;

    /// Puts the rows in rank order; rows that rank equal keep their order.
    void rank();

    /// Enters a run that ranks above row 10 under the name from @p askName and moves it up to its place.
    /// @p askName is called only when the run qualifies; returns whether it did. Saving is the caller's.
    bool enterRun(const RunScore &run, const std::function<QString()> &askName);

    friend bool operator==(const HighScoreTable &, const HighScoreTable &) = default;

private:
    static size_t index(int row);
    void moveLastRowUp();

    // A row nothing was stored in ranks, moves and is written exactly as an empty name with
    // zeros, so that is what it holds: no reader of the table can tell the two apart.
    std::array<ScoreRecord, RowCount> m_rows{};
};

#endif // ZELVARA_HIGH_SCORE_TABLE_H
