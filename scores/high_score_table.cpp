// own
#include "high_score_table.h"

// Qt
#include <QtGlobal>

// Std
#include <string>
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

QString sanitisedScoreName(const QString &name)
{
    // The file puts names between double quotes without escaping, so a double
    // quote inside a name would end it early; an apostrophe reads the same to
    // a person. Control characters (CR, LF, tab, NUL, C1 controls) could split
    // or garble the line, and so could the line and paragraph separators
    // U+2028 and U+2029 wherever they are taken for line breaks. Only those
    // and category Cc are dropped: QChar::isPrint would also drop format
    // characters and, tested per UTF-16 unit, both halves of every character
    // outside the BMP. toUcs4() turns lone surrogates into
    // U+FFFD, so the result always encodes cleanly.
    std::u32string kept;
    kept.reserve(name.size());
    for (const uint codePoint : name.toUcs4()) {
        if (codePoint == U'"')
            kept.push_back(U'\'');
        else if (QChar::category(char32_t(codePoint)) != QChar::Other_Control && codePoint != 0x2028
                 && codePoint != 0x2029)
            kept.push_back(char32_t(codePoint));
    }
    return QString::fromUcs4(kept.data(), qsizetype(kept.size()));
}

int HighScoreTable::index(int row, Column column)
{
    if (row < 1 || row > RowCount || column < NameColumn || column > SecondsColumn)
        qFatal("HighScoreTable: row %d, column %d is outside the table", row, int(column));
    return CellsPerRow * (row - 1) + column;
}

qint16 HighScoreTable::number(int row, Column column) const
{
    // A cell with no value compares as 0 against a number.
    const auto *value = std::get_if<qint16>(&m_cells[index(row, column)]);
    return value ? *value : qint16(0);
}

const HighScoreCell &HighScoreTable::cell(int row, Column column) const
{
    return m_cells[index(row, column)];
}

RunScore HighScoreTable::score(int row) const
{
    return {number(row, CardsColumn), number(row, MinutesColumn), number(row, SecondsColumn)};
}

ScoreRecord HighScoreTable::record(int row) const
{
    const auto *name = std::get_if<QString>(&m_cells[index(row, NameColumn)]);
    const RunScore s = score(row);
    return {name ? *name : QString(), s.cards, s.minutes, s.seconds};
}

void HighScoreTable::setRow(int row, const ScoreRecord &record)
{
    m_cells[index(row, NameColumn)] = record.name;
    m_cells[index(row, CardsColumn)] = record.cards;
    m_cells[index(row, MinutesColumn)] = record.minutes;
    m_cells[index(row, SecondsColumn)] = record.seconds;
}

void HighScoreTable::load(const QList<ScoreRecord> &records)
{
    const int count = int(qMin(records.size(), qsizetype(RowCount)));
    for (int i = 0; i < count; ++i)
        setRow(i + 1, records.at(i));
}

bool HighScoreTable::enterRun(qint16 cards, qint16 minutes, qint16 seconds, const std::function<QString()> &askName)
{
    // The run is compared with row 10 and written over it cell by cell: on each
    // branch the cells left alone already compare equal to the run's values.
    // This is the ranking rule, so a run qualifies exactly when it ranks above
    // row 10; the entry that stood there is dropped.
    const RunScore last = score(RowCount);
    if (cards > last.cards) {
        m_cells[index(RowCount, CardsColumn)] = cards;
        m_cells[index(RowCount, MinutesColumn)] = minutes;
        m_cells[index(RowCount, SecondsColumn)] = seconds;
    } else if (cards == last.cards && minutes < last.minutes) {
        m_cells[index(RowCount, MinutesColumn)] = minutes;
        m_cells[index(RowCount, SecondsColumn)] = seconds;
    } else if (cards == last.cards && minutes == last.minutes && seconds < last.seconds) {
        m_cells[index(RowCount, SecondsColumn)] = seconds;
    } else {
        return false;
    }

    // A cancelled prompt gives an empty name; the entry is recorded all the same.
    const QString typed = askName ? askName() : QString();
    m_cells[index(RowCount, NameColumn)] = sanitisedScoreName(typed);
    moveLastRowUp();
    return true;
}

void HighScoreTable::swapRows(int upper, int lower)
{
    // Rows move whole. A moved name without a value arrives as an empty text
    // and a moved number without a value as 0.
    for (const int row : {upper, lower}) {
        HighScoreCell &name = m_cells[index(row, NameColumn)];
        if (!std::holds_alternative<QString>(name))
            name = QString();
        for (const Column column : {CardsColumn, MinutesColumn, SecondsColumn})
            m_cells[index(row, column)] = number(row, column);
    }
    for (int c = 0; c < CellsPerRow; ++c)
        std::swap(m_cells[index(upper, Column(c))], m_cells[index(lower, Column(c))]);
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
        swapRows(k - 1, k);
    }
}
