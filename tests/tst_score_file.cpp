// project
#include "high_score_table.h"
#include "score_file.h"

// Qt
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

ScoreRecord rec(const char *name, qint16 cards, qint16 minutes, qint16 seconds)
{
    return {QString::fromUtf8(name), cards, minutes, seconds};
}

QString fixture(const QString &name)
{
    return QStringLiteral(TEST_DATA_DIR "/scores/") + name;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The expected records and file bytes below are written for Qt's System
// encoding on Unix, which is UTF-8.
bool systemIsUtf8()
{
    return QStringDecoder(QStringConverter::System).decode(QByteArrayView("\xc3\xab")) == QStringLiteral("ë");
}

void expectSkippedLines(const QList<int> &lines)
{
    for (const int line : lines)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("line %1: .*record skipped$").arg(line)));
}

const QByteArray EmptyRow = "\"\",0,0,0\r\n";

} // namespace

char *toString(const ScoreRecord &r)
{
    return QTest::toString(
        QStringLiteral("{\"%1\", %2, %3, %4}").arg(r.name).arg(r.cards).arg(r.minutes).arg(r.seconds));
}

class tst_ScoreFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void readFixture_data();
    void readFixture();
    void loadMissingOrUnreadable_data();
    void loadMissingOrUnreadable();
    void stopsAfterTenGoodRecords_data();
    void stopsAfterTenGoodRecords();
    void overlongLine_data();
    void overlongLine();
    void writeBytes_data();
    void writeBytes();
    void saveAfterRun_data();
    void saveAfterRun();
    void saveFailure_data();
    void saveFailure();
};

void tst_ScoreFile::init()
{
    // Every warning a test expects is announced with ignoreMessage, which
    // takes precedence; any other warning fails the test.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

void tst_ScoreFile::readFixture_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QList<ScoreRecord>>("records");
    QTest::addColumn<QList<int>>("skippedLines");

    const QList<ScoreRecord> three = {rec("Ada", 52, 2, 10), rec("Ben", 40, 3, 0), rec("Cy", 20, 5, 0)};
    QTest::newRow("twelve records: first ten")
        << "twelve_records.txt"
        << QList<ScoreRecord>{rec("Ada", 52, 2, 10), rec("Ben", 52, 3, 0), rec("Cy", 50, 1, 0),  rec("Di", 45, 5, 5),
                              rec("Eve", 40, 4, 4),  rec("Fay", 40, 4, 5), rec("Gus", 30, 0, 0), rec("Hal", 20, 10, 0),
                              rec("Ivy", 12, 6, 30), rec("Jo", 12, 7, 15)}
        << QList<int>{};
    QTest::newRow("three records") << "three_records.txt" << three << QList<int>{};
    QTest::newRow("LF line ends, last line without one") << "lf_only.txt" << three << QList<int>{};
    QTest::newRow("blank and whitespace-only lines skipped quietly")
        << "blank_lines.txt" << QList<ScoreRecord>{rec("Ada", 52, 2, 10), rec("Ben", 40, 3, 0)} << QList<int>{};
    QTest::newRow("commas inside quoted names")
        << "comma_in_name.txt"
        << QList<ScoreRecord>{rec("Lee, Ann", 40, 3, 15), rec(",,,", 39, 4, 0), rec("", 38, 0, 1)} << QList<int>{};
    QTest::newRow("blanks around fields, unquoted names")
        << "unquoted_name_and_blanks.txt"
        << QList<ScoreRecord>{rec("Ann", 12, 3, 4), rec("Plain Name", 20, 1, 2), rec("", 1, 0, 0)} << QList<int>{};
    QTest::newRow("non-numeric fields skipped")
        << "non_numeric.txt" << QList<ScoreRecord>{rec("Ada", 52, 2, 10), rec("Fay", 30, 0, 0)}
        << QList<int>{2, 3, 4, 5};
    QTest::newRow("numbers outside 16 bits skipped, limits and signs read")
        << "out_of_range.txt" << QList<ScoreRecord>{rec("Max", 32767, -32768, 0), rec("Ok", 5, 7, 3)}
        << QList<int>{2, 3, 4};
    QTest::newRow("unterminated and stray quotes skipped")
        << "unterminated_quote.txt" << QList<ScoreRecord>{rec("Bo", 4, 1, 1)} << QList<int>{1, 3};
    QTest::newRow("missing and empty fields skipped")
        << "missing_field.txt" << QList<ScoreRecord>{rec("Di", 4, 3, 2), rec("Eve", 3, 3, 3)} << QList<int>{1, 2, 3, 5};
    QTest::newRow("text after a field skipped")
        << "trailing_junk.txt" << QList<ScoreRecord>{rec("Eve", 4, 4, 4)} << QList<int>{1, 2, 3, 4};
    if (systemIsUtf8()) {
        QTest::newRow("UTF-8 names, byte-order mark dropped")
            << "utf8_with_bom.txt" << QList<ScoreRecord>{rec("Zoë Brontë", 30, 2, 5), rec("李", 1, 1, 1)}
            << QList<int>{};
        // Bytes that are not UTF-8 arrive as U+FFFD; a NUL is kept as read.
        QTest::newRow("binary junk around good records")
            << "binary_junk.bin"
            << QList<ScoreRecord>{{QString(QChar(0)) + QChar(0xFFFD), 1, 2, 3}, rec("Ann", 5, 1, 1)}
            << QList<int>{1, 3, 5, 6, 7};
    }
}

void tst_ScoreFile::readFixture()
{
    QFETCH(QString, file);
    QFETCH(QList<ScoreRecord>, records);
    QFETCH(QList<int>, skippedLines);

    expectSkippedLines(skippedLines);
    const ScoreFileContents contents = loadScoreFile(fixture(file));
    QCOMPARE(contents.error, QString());
    QCOMPARE(contents.records, records);
    QCOMPARE(contents.warnings.size(), skippedLines.size());
    for (const QString &warning : contents.warnings)
        QVERIFY2(warning.startsWith(QDir::toNativeSeparators(fixture(file))), qPrintable(warning));
}

void tst_ScoreFile::loadMissingOrUnreadable_data()
{
    QTest::addColumn<bool>("makeDirectory");
    QTest::addColumn<bool>("expectError");

    // A missing file is an empty table, not an error: the first save creates it.
    QTest::newRow("missing file") << false << false;
    // A directory cannot be read, even by root.
    QTest::newRow("path is a directory") << true << true;
}

void tst_ScoreFile::loadMissingOrUnreadable()
{
    QFETCH(bool, makeDirectory);
    QFETCH(bool, expectError);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("scores.txt"));
    if (makeDirectory)
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("scores.txt")));
    if (expectError)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Cannot read ")));

    const ScoreFileContents contents = loadScoreFile(path);
    QVERIFY(contents.records.isEmpty());
    QVERIFY(contents.warnings.isEmpty());
    QCOMPARE(contents.error.isEmpty(), !expectError);
    if (expectError)
        QVERIFY2(contents.error.contains(QDir::toNativeSeparators(path)), qPrintable(contents.error));
}

void tst_ScoreFile::stopsAfterTenGoodRecords_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("records");
    QTest::addColumn<qint64>("bytesRead");
    QTest::addColumn<int>("warnings");

    const QByteArray good = "\"P\",1,2,3\r\n";
    const QByteArray bad = "\"P\",x,2,3\r\n";
    const int million = 1000000;
    QTest::newRow("a million good lines") << good.repeated(million) << 10 << 10 * qint64(good.size()) << 0;
    QTest::newRow("five bad lines, then a million good ones")
        << bad.repeated(5) + good.repeated(million) << 10 << 15 * qint64(good.size()) << 5;
    // Nothing good to stop at: the whole file is read, but stderr gets twenty
    // lines and a count rather than a million lines.
    QTest::newRow("a million bad lines") << bad.repeated(million) << 0 << million * qint64(bad.size()) << 21;
}

void tst_ScoreFile::stopsAfterTenGoodRecords()
{
    QFETCH(QByteArray, content);
    QFETCH(int, records);
    QFETCH(qint64, bytesRead);
    QFETCH(int, warnings);

    for (int i = 0; i < warnings; ++i)
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("record skipped$|more malformed lines skipped$")));
    QBuffer buffer(&content);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const ScoreFileContents contents = readScoreRecords(&buffer);
    QCOMPARE(contents.records.size(), records);
    QCOMPARE(buffer.pos(), bytesRead);
    QCOMPARE(contents.warnings.size(), warnings);
}

void tst_ScoreFile::overlongLine_data()
{
    QTest::addColumn<qint64>("lineBytes"); // without the line end
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("at the limit, CR LF") << MaxScoreLineBytes << QByteArray("\r\n") << true;
    QTest::newRow("at the limit, LF") << MaxScoreLineBytes << QByteArray("\n") << true;
    QTest::newRow("one byte over, CR LF") << MaxScoreLineBytes + 1 << QByteArray("\r\n") << false;
    QTest::newRow("one byte over, LF") << MaxScoreLineBytes + 1 << QByteArray("\n") << false;
    QTest::newRow("three times the limit") << 3 * MaxScoreLineBytes << QByteArray("\r\n") << false;
}

void tst_ScoreFile::overlongLine()
{
    QFETCH(qint64, lineBytes);
    QFETCH(QByteArray, lineEnd);
    QFETCH(bool, accepted);

    // A quoted name padded so that the whole line is lineBytes long, then a
    // good record that must still be found after the long line.
    const QByteArray longLine = '"' + QByteArray(lineBytes - 8, 'x') + "\",1,1,1";
    QCOMPARE(longLine.size(), lineBytes);
    QByteArray content = longLine + lineEnd + "\"Bo\",2,2,2" + lineEnd;
    if (!accepted)
        expectSkippedLines({1});

    QBuffer buffer(&content);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const ScoreFileContents contents = readScoreRecords(&buffer);
    QCOMPARE(contents.records.size(), accepted ? 2 : 1);
    QCOMPARE(contents.records.last(), rec("Bo", 2, 2, 2));
    if (accepted)
        QCOMPARE(contents.records.first().name.size(), lineBytes - 8);
}

void tst_ScoreFile::writeBytes_data()
{
    QTest::addColumn<QList<ScoreRecord>>("rows");
    QTest::addColumn<QByteArray>("expected");

    // Rows the file never filled have no value and are written as an empty
    // name and three zeros, so the file always holds ten records.
    QTest::newRow("short table: quotes, commas, empty name, ten records")
        << QList<ScoreRecord>{rec("Lee, Ann", 52, 5, 7), rec("", 40, 0, 0), rec("Bo", 1, 60, 0)}
        << QByteArray("\"Lee, Ann\",52,5,7\r\n\"\",40,0,0\r\n\"Bo\",1,60,0\r\n") + EmptyRow.repeated(7);
    QTest::newRow("whole 16-bit range, negatives with a minus")
        << QList<ScoreRecord>{rec("Max", 32767, -32768, -1)}
        << QByteArray("\"Max\",32767,-32768,-1\r\n") + EmptyRow.repeated(9);
    // Such a name can only come from an unquoted name in a hand-edited file.
    QTest::newRow("stored double quote written as apostrophe")
        << QList<ScoreRecord>{rec("O\"Neil", 1, 2, 3)} << QByteArray("\"O'Neil\",1,2,3\r\n") + EmptyRow.repeated(9);
    if (systemIsUtf8()) {
        QTest::newRow("name in the system encoding")
            << QList<ScoreRecord>{rec("Zoë", 3, 0, 9)} << QByteArray("\"Zo\xc3\xab\",3,0,9\r\n") + EmptyRow.repeated(9);
    }
}

void tst_ScoreFile::writeBytes()
{
    QFETCH(QList<ScoreRecord>, rows);
    QFETCH(QByteArray, expected);

    HighScoreTable table;
    table.load(rows);
    QByteArray written;
    QBuffer buffer(&written);
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QVERIFY(writeScoreRecords(&buffer, table));
    QCOMPARE(written, expected);
}

void tst_ScoreFile::saveAfterRun_data()
{
    QTest::addColumn<QString>("initialFile"); // fixture copied to scores.txt; empty for none
    QTest::addColumn<QByteArray>("expected");

    // The twelve-record file loads its first ten; the run takes row 6 and the
    // rewrite holds ten records, so the last two of the old file are lost.
    QTest::newRow("twelve records, last two lost")
        << "twelve_records.txt"
        << QByteArray(
               "\"Ada\",52,2,10\r\n\"Ben\",52,3,0\r\n\"Cy\",50,1,0\r\n\"Di\",45,5,5\r\n\"Eve\",40,4,4\r\n"
               "\"Lee, Ann\",40,4,4\r\n\"Fay\",40,4,5\r\n\"Gus\",30,0,0\r\n\"Hal\",20,10,0\r\n\"Ivy\",12,6,30\r\n");
    QTest::newRow("no file yet: created with ten records")
        << QString() << QByteArray("\"Lee, Ann\",40,4,4\r\n") + EmptyRow.repeated(9);
}

void tst_ScoreFile::saveAfterRun()
{
    QFETCH(QString, initialFile);
    QFETCH(QByteArray, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("scores.txt"));
    if (!initialFile.isEmpty())
        QVERIFY(QFile::copy(fixture(initialFile), path));

    const ScoreFileContents before = loadScoreFile(path);
    QCOMPARE(before.error, QString());
    HighScoreTable table;
    table.load(before.records);
    QVERIFY(table.recordHighScore(40, 4, 4, [] { return QStringLiteral("Lee, Ann"); }));
    QString error;
    QVERIFY2(saveScoreFile(path, table, &error), qPrintable(error));

    QCOMPARE(readAll(path), expected);
    // Read back, the comma stays inside the name and table and file agree.
    QList<ScoreRecord> rows;
    for (int row = 1; row <= HighScoreTable::RowCount; ++row)
        rows.append(table.record(row));
    QCOMPARE(loadScoreFile(path).records, rows);
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             QStringList{QStringLiteral("scores.txt")});
}

void tst_ScoreFile::saveFailure_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::addColumn<QString>("blocker"); // created before the save
    QTest::addColumn<bool>("blockerIsDirectory");

    // Both fail for root too, unlike a read-only directory.
    // One row a line: clang-format would break between every two string literals.
    // clang-format off
    QTest::newRow("target is a directory") << "scores.txt" << "scores.txt" << true;
    QTest::newRow("parent is a plain file") << "plain/scores.txt" << "plain" << false;
    // clang-format on
}

void tst_ScoreFile::saveFailure()
{
    QFETCH(QString, relativePath);
    QFETCH(QString, blocker);
    QFETCH(bool, blockerIsDirectory);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray blockerContent = "\"Keep\",1,1,1\r\n";
    if (blockerIsDirectory) {
        QVERIFY(QDir(dir.path()).mkdir(blocker));
    } else {
        QFile file(dir.filePath(blocker));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(blockerContent), blockerContent.size());
    }
    const QString path = dir.filePath(relativePath);
    HighScoreTable table;
    table.load({rec("Ada", 52, 2, 10)});

    QString error;
    QVERIFY(!saveScoreFile(path, table, &error));
    QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
    // No temporary file is left behind and the blocker is untouched.
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList{blocker});
    if (blockerIsDirectory)
        QVERIFY(QDir(dir.filePath(blocker)).isEmpty());
    else
        QCOMPARE(readAll(dir.filePath(blocker)), blockerContent);
}

QTEST_GUILESS_MAIN(tst_ScoreFile)
#include "tst_score_file.moc"
