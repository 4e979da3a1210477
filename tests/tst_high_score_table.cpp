// project
#include "high_score_table.h"
#include "test_scores.h"
#include "test_support.h"

// Qt
#include <QTest>

// Std
#include <utility>

namespace {

// Ten rows in ranking order; rows 5 and 6 differ by one second only.
QList<ScoreRecord> fullTable()
{
    // Ada and Ben both have 52 cards, and Ada ranks higher on time. Eve and Fay tie at 40 cards
    // and 4 minutes, so one second orders them.
    return {rec("Ada", 52, 2, 10), rec("Ben", 52, 3, 0), rec("Cy", 50, 1, 0),  rec("Di", 45, 5, 5),
            rec("Eve", 40, 4, 4),  rec("Fay", 40, 4, 5), rec("Gus", 30, 0, 0), rec("Hal", 20, 10, 0),
            rec("Ivy", 12, 6, 30), rec("Jo", 12, 7, 15)};
}

// Rows are numbered from 1, so this reads record(1) through record(RowCount).
QList<ScoreRecord> rowsOf(const HighScoreTable &table)
{
    QList<ScoreRecord> rows;
    for (int row = 1; row <= HighScoreTable::RowCount; ++row)
        rows.append(table.record(row));
    return rows;
}

/// The rows, then empty records, a whole table's rows in all.
QList<ScoreRecord> wholeTable(const QList<ScoreRecord> &rows)
{
    return padded(rows, HighScoreTable::RowCount);
}

} // namespace

// Each _data slot fills the table that QFETCH reads in the slot of the same name without the
// suffix.
class tst_HighScoreTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ranksAbove_data();
    void ranksAbove();
    void enterRun_data();
    void enterRun();
    void loadKeepsRowsWithoutRecord_data();
    void loadKeepsRowsWithoutRecord();
    void sanitisedScoreName_data();
    void sanitisedScoreName();
};

void tst_HighScoreTable::ranksAbove_data()
{
    QTest::addColumn<RunScore>("a");
    QTest::addColumn<RunScore>("b");
    QTest::addColumn<bool>("aAboveB");

    // Cards decide first, and time only breaks a tie in cards.
    QTest::newRow("more cards win despite a longer time") << RunScore{30, 59, 59} << RunScore{29, 0, 0} << true;
    QTest::newRow("fewer cards lose despite a shorter time") << RunScore{29, 0, 0} << RunScore{30, 59, 59} << false;
    QTest::newRow("equal cards: 3:59 beats 4:00") << RunScore{20, 3, 59} << RunScore{20, 4, 0} << true;
    QTest::newRow("equal cards: 4:00 loses to 3:59") << RunScore{20, 4, 0} << RunScore{20, 3, 59} << false;
    QTest::newRow("equal cards and minutes: fewer seconds win") << RunScore{20, 3, 10} << RunScore{20, 3, 11} << true;
    QTest::newRow("equal cards and minutes: more seconds lose") << RunScore{20, 3, 11} << RunScore{20, 3, 10} << false;
    QTest::newRow("all equal is not above") << RunScore{20, 3, 10} << RunScore{20, 3, 10} << false;
}

void tst_HighScoreTable::ranksAbove()
{
    QFETCH(RunScore, a);
    QFETCH(RunScore, b);
    QFETCH(bool, aAboveB);

    // The global qualifier is needed because this slot's own name hides the free function.
    QCOMPARE(::ranksAbove(a, b), aAboveB);
    // The rule is a strict order: never both ways round.
    if (aAboveB)
        QVERIFY(!::ranksAbove(b, a));
}

void tst_HighScoreTable::enterRun_data()
{
    QTest::addColumn<QList<ScoreRecord>>("existing");
    QTest::addColumn<RunScore>("run");
    QTest::addColumn<QString>("typedName");
    QTest::addColumn<bool>("qualifies");
    QTest::addColumn<QList<ScoreRecord>>("expected");

    const QList<ScoreRecord> three = {rec("Ada", 52, 2, 10), rec("Ben", 40, 3, 0), rec("Cy", 20, 5, 0)};
    const QList<ScoreRecord> full = fullTable();
    // Inserts at a 1-based row and drops the last row, so the list stays ten long. For example,
    // with(full, 10, ...) replaces Jo.
    const auto with = [](QList<ScoreRecord> rows, int row, const ScoreRecord &entry) {
        rows.insert(row - 1, entry);
        rows.removeLast();
        return rows;
    };

    // The run qualifies against the empty row 10, rises past the empty rows 9 … 4
    // and stops below row 3.
    QTest::newRow("three records, run below all three becomes record 4")
        << three << RunScore{10, 1, 0} << "Kim" << true << wholeTable(three + QList<ScoreRecord>{rec("Kim", 10, 1, 0)});
    // Equal does not outrank, so the run cannot take row 10.
    QTest::newRow("equal to row 10 does not qualify") << full << RunScore{12, 7, 15} << "Kim" << false << full;
    QTest::newRow("same cards and minutes as row 10, one second less")
        << full << RunScore{12, 7, 14} << "Kim" << true << with(full, 10, rec("Kim", 12, 7, 14));
    // Minutes are compared before seconds, so 8:00 loses to 7:15 despite the smaller seconds.
    QTest::newRow("same cards as row 10, one minute more, fewer seconds")
        << full << RunScore{12, 8, 0} << "Kim" << false << full;
    QTest::newRow("above row 1 ends in row 1, old row 10 gone")
        << full << RunScore{52, 2, 9} << "Kim" << true << with(full, 1, rec("Kim", 52, 2, 9));
    // The run ties Eve and so stops below her, pushing Fay down to row 7.
    QTest::newRow("equal to row 5 and above row 6 ends as row 6")
        << full << RunScore{40, 4, 4} << "Kim" << true << with(full, 6, rec("Kim", 40, 4, 4));
    // A run of zero cards outranks no empty row, whatever its time.
    QTest::newRow("0 cards with an empty table does not qualify")
        << QList<ScoreRecord>{} << RunScore{0, 0, 0} << "Kim" << false << wholeTable({});
    QTest::newRow("0 cards in 0:01 with an empty table does not qualify")
        << QList<ScoreRecord>{} << RunScore{0, 0, 1} << "Kim" << false << wholeTable({});
    // One card outranks every empty row even at 60:00.
    QTest::newRow("1 card with an empty table rises to row 1")
        << QList<ScoreRecord>{} << RunScore{1, 60, 0} << "Kim" << true << wholeTable({rec("Kim", 1, 60, 0)});
    QTest::newRow("three records, run that does not qualify leaves rows 4-10 empty")
        << three << RunScore{0, 0, 0} << "Kim" << false << wholeTable(three);
    // A cancelled prompt hands back a null QString, yet the run is still entered, under an empty
    // name.
    QTest::newRow("cancelled prompt records an empty name")
        << full << RunScore{45, 5, 4} << QString() << true << with(full, 4, rec("", 45, 5, 4));
    // 13 cards beats Ivy's 12, so the run lands at row 9. The quote becomes an apostrophe, the tab
    // and line ending are dropped, and the comma stays.
    QTest::newRow("quote and control characters in the typed name are cleaned")
        << full << RunScore{13, 0, 0} << "O\"Neil,\tJr\r\n"
        << true << with(full, 9, rec("O'Neil,Jr", 13, 0, 0));
    // The pass ends at the first row the entry does not outrank; it does not
    // sort rows that were out of order already (Ada above Ben here).
    QTest::newRow("pass stops at the first row not outranked")
        << QList<ScoreRecord>{rec("Ada", 10, 0, 0), rec("Ben", 30, 0, 0), rec("Cy", 5, 0, 0)} << RunScore{20, 0, 0}
        << "Kim" << true
        << wholeTable({rec("Ada", 10, 0, 0), rec("Ben", 30, 0, 0), rec("Kim", 20, 0, 0), rec("Cy", 5, 0, 0)});
}

void tst_HighScoreTable::enterRun()
{
    QFETCH(QList<ScoreRecord>, existing);
    QFETCH(RunScore, run);
    QFETCH(QString, typedName);
    QFETCH(bool, qualifies);
    QFETCH(QList<ScoreRecord>, expected);

    HighScoreTable table;
    table.load(existing);
    // This copy lets a failed entry be checked against the whole table, not only its rows.
    const HighScoreTable before = table;
    int prompts = 0;
    // The prompt counts its calls, because it should run once for a qualifying run and never
    // otherwise.
    const bool entered = table.enterRun(run, [&] {
        ++prompts;
        return typedName;
    });

    QCOMPARE(entered, qualifies);
    QCOMPARE(prompts, qualifies ? 1 : 0);
    QCOMPARE(rowsOf(table), expected);
    if (!qualifies)
        QVERIFY(table == before);
}

void tst_HighScoreTable::loadKeepsRowsWithoutRecord_data()
{
    QTest::addColumn<QList<ScoreRecord>>("records");
    QTest::addColumn<QList<ScoreRecord>>("expected");

    const QList<ScoreRecord> full = fullTable();
    const QList<ScoreRecord> three = {rec("X", 1, 1, 1), rec("Y", 2, 2, 2), rec("Z", 3, 3, 3)};
    // Only as many rows as records are replaced, so rows 4-10 keep what the earlier load of the
    // full table put there.
    QTest::newRow("three records replace rows 1-3 only") << three << three + full.mid(3);
    QList<ScoreRecord> twelve;
    for (int i = 0; i < 12; ++i)
        twelve.append(rec("N", qint16(i), 0, 0));
    // Records beyond RowCount are ignored.
    QTest::newRow("twelve records fill ten rows") << twelve << twelve.first(10);
}

void tst_HighScoreTable::loadKeepsRowsWithoutRecord()
{
    QFETCH(QList<ScoreRecord>, records);
    QFETCH(QList<ScoreRecord>, expected);

    HighScoreTable table;
    // Filling the table first makes any row the second load leaves alone visible in the result.
    table.load(fullTable());
    table.load(records);
    QCOMPARE(rowsOf(table), expected);
}

void tst_HighScoreTable::sanitisedScoreName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");

    // One row a line: clang-format would break between every two string literals.
    // clang-format off
    QTest::newRow("double quotes become apostrophes") << "Ann \"Ace\" Lee" << "Ann 'Ace' Lee";
    QTest::newRow("commas stay") << "Lee, Ann" << "Lee, Ann";
    QTest::newRow("C0 controls dropped") << QStringLiteral("A\tB\r\nC") + QChar(0) + QStringLiteral("D\x1b") << "ABCD";
    // The literal is split because "\x85B" would read B as part of the hex escape.
    QTest::newRow("DEL and C1 controls dropped") << QStringLiteral("A\x7f\x85" "B") << "AB";
    // clang-format on
    QTest::newRow("characters outside the BMP kept")
        << QStringLiteral("Zoë \U0001F600") << QStringLiteral("Zoë \U0001F600");
    // U+200D is a format character and is kept, unlike the controls.
    QTest::newRow("format characters kept") << QStringLiteral("a\u200Db") << QStringLiteral("a\u200Db");
    QTest::newRow("line and paragraph separators dropped") << QStringLiteral("A\u2028B\u2029C") << "ABC";
    // 0xD800 is a high surrogate with no low surrogate after it.
    QTest::newRow("lone surrogate becomes U+FFFD")
        << QStringLiteral("a") + QChar(0xD800) + u'b' << QStringLiteral("a\uFFFDb");
}

void tst_HighScoreTable::sanitisedScoreName()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    // The global qualifier reaches the free function that this slot's name hides.
    QCOMPARE(::sanitisedScoreName(typed), stored);
}

// This main builds a QCoreApplication, with no GUI, and runs every slot.
QTEST_GUILESS_MAIN(tst_HighScoreTable)
#include "tst_high_score_table.moc"
