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
    // U+FFFD, so the result always encodes cleanly. A name is cut to a length
    // whose line the reader always reads back, however many bytes each
    // character takes.
    std::u32string kept;
    kept.reserve(name.size());
    for (const uint codePoint : name.toUcs4()) {
        if (kept.size() == size_t(MaxScoreNameLength))
            break;
        if (codePoint == U'"')
            kept.push_back(U'\'');
        else if (QChar::category(char32_t(codePoint)) != QChar::Other_Control && codePoint != 0x2028
                 && codePoint != 0x2029)
            kept.push_back(char32_t(codePoint));
    }
    return QString::fromUcs4(kept.data(), qsizetype(kept.size()));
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
