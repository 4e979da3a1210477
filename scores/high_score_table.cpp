// own
#include "high_score_table.h"

// Qt
#include <QtGlobal>

// Std
#include <algorithm>
#include <utility>

bool ranksAbove(const RunScore &a, const RunScore &b)
{
    // Every comparison is strict, so an entry equal to another in all three
    // numbers does not rank above it: among equals the older entry stays higher.
    if (a.cards != b.cards)
        return a.cards > b.cards;
    if (a.minutes != b.minutes)
        return a.minutes < b.minutes;
    return a.seconds < b.seconds;
}

size_t HighScoreTable::index(int row)
{
    if (row < 1 || row > RowCount)
        qFatal("HighScoreTable: row %d is outside the table", row);
    return size_t(row - 1);
}

RunScore HighScoreTable::score(int row) const
{
    const ScoreRecord &r = m_rows[index(row)];
    return {r.cards, r.minutes, r.seconds};
}

ScoreRecord HighScoreTable::record(int row) const
{
    return m_rows[index(row)];
}

void HighScoreTable::setRow(int row, const ScoreRecord &record)
{
    m_rows[index(row)] = record;
}

QList<ScoreRecord> HighScoreTable::records() const
{
    return {m_rows.cbegin(), m_rows.cend()};
}

bool HighScoreTable::isRanked() const
{
    for (int row = 2; row <= RowCount; ++row) {
        if (ranksAbove(score(row), score(row - 1)))
            return false;
    }
    return true;
}

void HighScoreTable::rank()
{
    // Stable, so that among equal entries the one higher in the file stays higher, as
    // the insertion keeps the older of two equal entries above the newer.
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const ScoreRecord &a, const ScoreRecord &b) {
        return ranksAbove({a.cards, a.minutes, a.seconds}, {b.cards, b.minutes, b.seconds});
    });
}

void HighScoreTable::load(const QList<ScoreRecord> &records)
{
    const int count = int(qMin(records.size(), qsizetype(RowCount)));
    for (int i = 0; i < count; ++i)
        setRow(i + 1, records.at(i));
}

bool HighScoreTable::enterRun(const RunScore &run, const std::function<QString()> &askName)
{
    // This is the ranking rule, so a run qualifies exactly when it ranks above
    // row 10; the entry that stood there is dropped.
    if (!ranksAbove(run, score(RowCount)))
        return false;

    // A cancelled prompt gives an empty name; the entry is recorded all the same.
    const QString typed = askName ? askName() : QString();
    m_rows[index(RowCount)] = {sanitisedScoreName(typed), run.cards, run.minutes, run.seconds};
    moveLastRowUp();
    return true;
}

void HighScoreTable::moveLastRowUp()
{
    // One upward pass for the entry in row 10, ending at the first row it does
    // not outrank: at most nine comparisons and nine swaps. It relies on rows
    // 1 … 9 being in ranking order already and does not sort them; a new entry
    // equal to an older one stops below it.
    for (int k = RowCount; k >= 2; --k) {
        if (!ranksAbove(score(k), score(k - 1)))
            break;
        std::swap(m_rows[index(k - 1)], m_rows[index(k)]);
    }
}
