// libFuzzer target: any bytes, read as a scores file, must neither crash the
// reader nor give more than ten records, and whatever it read must survive a
// write and a second read unchanged (names as the writer cleans them).

// project
#include "high_score_table.h"
#include "score_file.h"

// Qt
#include <QBuffer>
#include <QByteArray>
#include <QtGlobal>

// Std
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void dropMessage(QtMsgType, const QMessageLogContext &, const QString &)
{
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

ScoreFileContents readBack(QByteArray *bytes)
{
    QBuffer buffer(bytes);
    check(buffer.open(QIODevice::ReadOnly));
    return readScoreRecords(&buffer);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Every malformed line warns on stderr; at fuzzing speed that is only noise.
    qInstallMessageHandler(dropMessage);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const ScoreFileContents contents = readBack(&input);
    check(contents.error.isEmpty());
    check(contents.records.size() <= HighScoreTable::RowCount);

    HighScoreTable table;
    table.load(contents.records);

    // A run made from the first six bytes enters the table under a name with
    // characters the writer must not pass through; a table that was in
    // ranking order stays in ranking order.
    if (size >= 6) {
        qint16 run[3];
        std::memcpy(run, data, sizeof run);
        const bool wasOrdered = table.isRanked();
        table.enterRun({run[0], run[1], run[2]}, [] { return QStringLiteral("a\"b,\r\n\tc"); });
        check(!wasOrdered || table.isRanked());
    }

    QByteArray written;
    QBuffer out(&written);
    check(out.open(QIODevice::WriteOnly));
    check(writeScoreRecords(&out, table.records()));
    out.close();
    check(written.count('\n') == HighScoreTable::RowCount && written.count("\r\n") == HighScoreTable::RowCount);

    const ScoreFileContents reread = readBack(&written);
    check(reread.error.isEmpty() && reread.warnings.isEmpty() && !reread.dropsLines());
    check(reread.records.size() == HighScoreTable::RowCount);
    for (int row = 1; row <= HighScoreTable::RowCount; ++row) {
        ScoreRecord expected = table.record(row);
        expected.name = sanitisedScoreName(expected.name);
        check(reread.records.at(row - 1) == expected);
    }
    return 0;
}
