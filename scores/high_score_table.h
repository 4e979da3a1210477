#ifndef ZELVARA_HIGH_SCORE_TABLE_H
#define ZELVARA_HIGH_SCORE_TABLE_H

#include "score_file.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <variant>

/// One cell of the table: no value, a text (names) or a 16-bit signed integer (cards, minutes, seconds).
using HighScoreCell = std::variant<std::monostate, QString, qint16>;

/// The numbers by which runs and table rows are ranked.
struct RunScore
{
    qint16 cards = 0;
    qint16 minutes = 0;
    qint16 seconds = 0;
};

/// True when @p a ranks above @p b: more cards, or equal cards and fewer minutes, or equal cards and minutes and fewer
/// seconds.
bool ranksAbove(const RunScore &a, const RunScore &b);

/// The name as it is stored: double quotes become apostrophes; control characters and line and paragraph
/// separators are dropped.
QString sanitisedScoreName(const QString &name);

/// The ten best runs, row 1 best, as 40 cells that each may hold no value, a text or a number.
class HighScoreTable
{
public:
    static constexpr int RowCount = 10;
    static constexpr int CellsPerRow = 4;
    static constexpr int CellCount = RowCount * CellsPerRow;

    /// The four cells of a row, in the order they are stored.
    enum Column { NameColumn = 0, CardsColumn = 1, MinutesColumn = 2, SecondsColumn = 3 };

    /// The cell of @p column in @p row (1 … 10); every cell has no value until something is stored in it.
    const HighScoreCell &cell(int row, Column column) const;

    /// The ranking numbers of @p row (1 … 10), a cell with no value counting as 0.
    RunScore score(int row) const;

    /// @p row (1 … 10) as it is written to the file: no value gives an empty name or 0.
    ScoreRecord record(int row) const;

    /// Stores @p record in @p row (1 … 10) as a text and three numbers.
    void setRow(int row, const ScoreRecord &record);

    /// Fills rows 1, 2, … from the first ten @p records; rows without a record keep what they held.
    void load(const QList<ScoreRecord> &records);

    /// Enters a run that ranks above row 10 under the name from @p askName and moves it up to its place.
    /// @p askName is called only when the run qualifies; returns whether it did. Saving is the caller's.
    bool enterRun(qint16 cards, qint16 minutes, qint16 seconds, const std::function<QString()> &askName);

    friend bool operator==(const HighScoreTable &, const HighScoreTable &) = default;

private:
    static int index(int row, Column column);
    qint16 number(int row, Column column) const;
    void swapRows(int upper, int lower);
    void moveLastRowUp();

    std::array<HighScoreCell, CellCount> m_cells;
};

#endif // ZELVARA_HIGH_SCORE_TABLE_H
