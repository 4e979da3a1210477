// project
#include "durable_write.h"
#include "high_score_table.h"
#include "score_file.h"
#include "test_scores.h"
#include "test_support.h"

// Qt
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Std
#include <cerrno>

// Platform
#include <unistd.h>

namespace {

// The bytes of UTF-16 LE text with its byte-order mark; the code units may be lone surrogates.
QByteArray utf16le(std::initializer_list<char16_t> units)
{
    QByteArray bytes("\xFF\xFE");
    for (const char16_t unit : units)
        bytes += QByteArray(reinterpret_cast<const char *>(&unit), 2);
    return bytes;
}

void expectSkippedLines(const QList<int> &lines)
{
    for (const int line : lines)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("line %1: .*record skipped$").arg(line)));
}

} // namespace

class tst_ScoreFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void readFixture_data();
    void readFixture();
    void loadMissingOrUnreadable_data();
    void loadMissingOrUnreadable();
    void readsTenRecordsAndCountsTheRest_data();
    void readsTenRecordsAndCountsTheRest();
    void linesThatDoNotDecode_data();
    void linesThatDoNotDecode();
    void overlongLine_data();
    void overlongLine();
    void writeBytes_data();
    void writeBytes();
    void saveAfterRun_data();
    void saveAfterRun();
    void saveFailure_data();
    void saveFailure();
    void backupsNeverReplaceEachOther();
    void leftoversOfASaveAreRemoved();
    void shortWriteKeepsTheOldFile();
    void failedWrite();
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
    QTest::newRow("CR line ends") << "cr_only.txt" << three << QList<int>{};
    // A byte-order mark chooses the encoding; without one, bytes that are not UTF-8 are Windows-1252.
    const QList<ScoreRecord> marked = {rec("Zoë", 30, 2, 5), rec("李", 1, 1, 1)};
    QTest::newRow("UTF-16 LE with a byte-order mark") << "utf16le_bom.txt" << marked << QList<int>{};
    QTest::newRow("UTF-16 BE with a byte-order mark") << "utf16be_bom.txt" << marked << QList<int>{};
    QTest::newRow("Windows-1252 names") << "windows1252_name.txt"
                                        << QList<ScoreRecord>{rec("José", 52, 3, 10), rec("€uro “Q”", 40, 1, 1)}
                                        << QList<int>{};
    QTest::newRow("UTF-8 names, byte-order mark dropped")
        << "utf8_with_bom.txt" << QList<ScoreRecord>{rec("Zoë Brontë", 30, 2, 5), rec("李", 1, 1, 1)} << QList<int>{};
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
    // Bytes that are not UTF-8 make the whole file Windows-1252; a NUL is kept as read.
    QTest::newRow("binary junk around good records")
        << "binary_junk.bin" << QList<ScoreRecord>{{QString(QChar(0)) + QChar(0xFF), 1, 2, 3}, rec("Ann", 5, 1, 1)}
        << QList<int>{1, 3, 4, 6, 7, 8, 9};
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

void tst_ScoreFile::readsTenRecordsAndCountsTheRest_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("records");
    QTest::addColumn<qint64>("skipped");
    QTest::addColumn<qint64>("pastTable");
    QTest::addColumn<int>("warnings");
    QTest::addColumn<bool>("cutShort");

    const QByteArray good = "\"P\",1,2,3\r\n";
    const QByteArray bad = "\"P\",x,2,3\r\n";
    const int million = 1000000;
    // Lines after the tenth record are counted, not read: a save would not write them back.
    QTest::newRow("a million good lines")
        << good.repeated(million) << 10 << qint64(0) << qint64(million - 10) << 0 << false;
    QTest::newRow("five bad lines, then a million good ones")
        << bad.repeated(5) + good.repeated(million) << 10 << qint64(5) << qint64(million - 10) << 5 << false;
    QTest::newRow("ten records, a record and a note, blank lines")
        << good.repeated(10) + "\r\n\"Eleventh\",30,0,1\r\n \t\r\nkept for later\r\n\r\n"
        << 10 << qint64(0) << qint64(2) << 0 << false;
    // stderr gets twenty lines and a count rather than a million lines.
    QTest::newRow("a million bad lines") << bad.repeated(million) << 0 << qint64(million) << qint64(0) << 21 << false;
    // Reading stops at the limit, at the last line end before it; the rest is not read.
    const int pastLimit = int(MaxScoreFileBytes / bad.size()) + 1000;
    QTest::newRow("good lines past the limit")
        << bad.repeated(pastLimit) + good.repeated(3) << 0 << MaxScoreFileBytes / bad.size() << qint64(0) << 22 << true;
    QTest::newRow("ten records, then blank lines past the limit")
        << good.repeated(10) + QByteArray("\r\n").repeated(MaxScoreFileBytes) << 10 << qint64(0) << qint64(0) << 1
        << true;
}

void tst_ScoreFile::readsTenRecordsAndCountsTheRest()
{
    QFETCH(QByteArray, content);
    QFETCH(int, records);
    QFETCH(qint64, skipped);
    QFETCH(qint64, pastTable);
    QFETCH(int, warnings);
    QFETCH(bool, cutShort);

    for (int i = 0; i < warnings; ++i)
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral(
                                 "record skipped$|more malformed lines skipped$|the rest was not read$")));
    QBuffer buffer(&content);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const ScoreFileContents contents = readScoreRecords(&buffer);
    QCOMPARE(contents.records.size(), records);
    QCOMPARE(contents.skippedLines, skipped);
    QCOMPARE(contents.linesPastTable, pastTable);
    QCOMPARE(contents.warnings.size(), warnings);
    QCOMPARE(contents.cutShort, cutShort);
    QCOMPARE(contents.dropsLines(), skipped > 0 || pastTable > 0 || cutShort);
    QCOMPARE(buffer.pos(), qMin(qint64(content.size()), MaxScoreFileBytes + 1));
}

void tst_ScoreFile::linesThatDoNotDecode_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QList<ScoreRecord>>("records");
    QTest::addColumn<QString>("problem"); // of line 1; empty when every line is read

    const QByteArray ada = "\"Ada\",52,2,10\r\n";
    // A mark says what the whole file is: a line that is not that is skipped, never read
    // with replacement characters.
    QTest::newRow("UTF-8 mark, then a Windows-1252 name")
        << QByteArray("\xEF\xBB\xBF\"Jos\xE9\",9,1,1\r\n") + ada << QList<ScoreRecord>{rec("Ada", 52, 2, 10)}
        << "the line is not valid UTF-8";
    QTest::newRow("UTF-16 mark, then a lone surrogate")
        << utf16le({u'"', u'J', 0xD800, u'"', u',', u'9', u',', u'1', u',', u'1', u'\r', u'\n', u'A', u',', u'5', u',',
                    u'1', u',', u'1'})
        << QList<ScoreRecord>{rec("A", 5, 1, 1)} << "the line is not valid UTF-16";
    QTest::newRow("UTF-16 mark, a last odd byte") << utf16le({u'A', u',', u'5', u',', u'1', u',', u'1'}) + "1"
                                                  << QList<ScoreRecord>{} << "the line is not valid UTF-16";
    QTest::newRow("UTF-16 mark, a character outside the BMP")
        << utf16le({0xD83D, 0xDE00, u',', u'5', u',', u'1', u',', u'1'})
        << QList<ScoreRecord>{rec("\xF0\x9F\x98\x80", 5, 1, 1)} << "";
    // Without a mark, a file that is not all UTF-8 is Windows-1252, where every byte means a character.
    QTest::newRow("no mark, Windows-1252") << QByteArray("\"Jos\xE9\",9,1,1\r\n") + ada
                                           << QList<ScoreRecord>{rec("José", 9, 1, 1), rec("Ada", 52, 2, 10)} << "";
}

void tst_ScoreFile::linesThatDoNotDecode()
{
    QFETCH(QByteArray, content);
    QFETCH(QList<ScoreRecord>, records);
    QFETCH(QString, problem);

    if (!problem.isEmpty())
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(QStringLiteral("scores file line 1: %1; record skipped").arg(problem)));
    QBuffer buffer(&content);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const ScoreFileContents contents = readScoreRecords(&buffer);
    QCOMPARE(contents.records, records);
    QCOMPARE(contents.skippedLines, problem.isEmpty() ? 0 : 1);
    for (const ScoreRecord &r : contents.records)
        QVERIFY2(!r.name.contains(QChar::ReplacementCharacter), qPrintable(r.name));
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
        << QByteArray("\"Lee, Ann\",52,5,7\r\n\"\",40,0,0\r\n\"Bo\",1,60,0\r\n") + emptyRecords(7);
    QTest::newRow("whole 16-bit range, negatives with a minus")
        << QList<ScoreRecord>{rec("Max", 32767, -32768, -1)}
        << QByteArray("\"Max\",32767,-32768,-1\r\n") + emptyRecords(9);
    // Such a name can only come from an unquoted name in a hand-edited file.
    QTest::newRow("stored double quote written as apostrophe")
        << QList<ScoreRecord>{rec("O\"Neil", 1, 2, 3)} << QByteArray("\"O'Neil\",1,2,3\r\n") + emptyRecords(9);
    // UTF-8 on every system, whatever its own code page.
    QTest::newRow("name in UTF-8") << QList<ScoreRecord>{rec("Zoë", 3, 0, 9)}
                                   << QByteArray("\"Zo\xc3\xab\",3,0,9\r\n") + emptyRecords(9);
    // Any line the program writes, it reads back: names are cut to what a line always holds.
    QTest::newRow("name cut to its longest")
        << QList<ScoreRecord>{{QString(MaxScoreNameLength + 5, u'\u20AC'), 3, 0, 9}}
        << "\"" + QString(MaxScoreNameLength, u'\u20AC').toUtf8() + "\",3,0,9\r\n" + emptyRecords(9);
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
    QVERIFY(writeScoreRecords(&buffer, table.records()));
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
        << QString() << QByteArray("\"Lee, Ann\",40,4,4\r\n") + emptyRecords(9);
}

void tst_ScoreFile::saveAfterRun()
{
    QFETCH(QString, initialFile);
    QFETCH(QByteArray, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("scores.txt"));
    // The new file keeps the old one's permissions, however unusual.
    const QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther;
    if (!initialFile.isEmpty()) {
        QVERIFY(QFile::copy(fixture(initialFile), path));
        QVERIFY(QFile::setPermissions(path, mode));
    }

    const ScoreFileContents before = loadScoreFile(path);
    QCOMPARE(before.error, QString());
    HighScoreTable table;
    table.load(before.records);
    QVERIFY(table.enterRun({40, 4, 4}, [] { return QStringLiteral("Lee, Ann"); }));
    const DurableWrite save = saveScoreFile(path, table);
    QVERIFY2(save.placed && save.durable, qPrintable(save.reason));

    QCOMPARE(readAll(path), expected);
    // Read back, the comma stays inside the name and table and file agree.
    QList<ScoreRecord> rows;
    for (int row = 1; row <= HighScoreTable::RowCount; ++row)
        rows.append(table.record(row));
    QCOMPARE(loadScoreFile(path).records, rows);
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             QStringList{QStringLiteral("scores.txt")});
#ifdef Q_OS_UNIX
    // (Windows gives a new file the access list its folder passes on.)
    if (!initialFile.isEmpty())
        QCOMPARE(QFileInfo(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser), mode);
    else
        QCOMPARE(QFileInfo(path).permissions() & QFile::WriteOther, QFile::Permissions());
#endif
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

    const DurableWrite save = saveScoreFile(path, table);
    QVERIFY(!save.placed && !save.durable);
    QVERIFY(!save.reason.isEmpty());
    // No temporary file is left behind and the blocker is untouched.
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList{blocker});
    if (blockerIsDirectory)
        QVERIFY(QDir(dir.filePath(blocker)).isEmpty());
    else
        QCOMPARE(readAll(dir.filePath(blocker)), blockerContent);
}

void tst_ScoreFile::backupsNeverReplaceEachOther()
{
    // Two copies within one second, beside a copy the user made: three files, each whole.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("scores.txt"));
    const QByteArray mine = "my own copy";
    writeFile(path + QStringLiteral(".bak"), mine);
    writeFile(path, "\"Ada\",52,2,10\r\nfirst note\r\n");
    const DurableWrite firstCopy = backUpScoreFile(path, path);
    QVERIFY2(firstCopy.durable, qPrintable(firstCopy.reason));
    writeFile(path, "\"Ada\",52,2,10\r\nsecond note\r\n");
    const DurableWrite secondCopy = backUpScoreFile(path, path);
    QVERIFY2(secondCopy.durable, qPrintable(secondCopy.reason));
    const QString first = firstCopy.path;
    const QString second = secondCopy.path;

    QVERIFY(first != second);
    const QRegularExpression named(QStringLiteral("^scores\\.txt\\.\\d{8}-\\d{6}(-\\d+)?\\.bak$"));
    QVERIFY2(named.match(QFileInfo(first).fileName()).hasMatch(), qPrintable(first));
    QVERIFY2(named.match(QFileInfo(second).fileName()).hasMatch(), qPrintable(second));
    QCOMPARE(readAll(first), QByteArray("\"Ada\",52,2,10\r\nfirst note\r\n"));
    QCOMPARE(readAll(second), QByteArray("\"Ada\",52,2,10\r\nsecond note\r\n"));
    QCOMPARE(readAll(path + QStringLiteral(".bak")), mine);
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).size(), 4);
}

void tst_ScoreFile::leftoversOfASaveAreRemoved()
{
    // A save killed between writing its new file and renaming it leaves the new file under
    // the save's own temporary name; nothing else beside the table is touched.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("scores.txt"));
    const QStringList kept = {
        "scores.txt",
        "scores.txt.backup",
        "scores.txt.bak",
        "scores.txt.lock",
        "scores.txt.saving-ab",
        "scores.txt.saving-abcdefg",
        "other.txt.saving-a1B2c3",
        "SCORES.TXT.SAVING-AB12CD",
#ifndef Q_OS_WIN
        // (the same file as the one above where names fold case)
        "scores.txt.SAVING-ab12cd",
#endif
    };
    for (const QString &name : kept)
        writeFile(dir.filePath(name), "\"Ada\",52,2,10\r\n");
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("scores.txt.saving-folder")));
    writeFile(dir.filePath(QStringLiteral("scores.txt.saving-a1B2c3")), "\"Ada\",52,2,10\r\n");
    writeFile(dir.filePath(QStringLiteral("scores.txt.saving-ZZZ999")), "\"Ada\",5");

    removeSaveLeftovers(path);
    QStringList expected = kept + QStringList{QStringLiteral("scores.txt.saving-folder")};
    expected.sort();
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden, QDir::Name), expected);
}

void tst_ScoreFile::shortWriteKeepsTheOldFile()
{
#ifndef Q_OS_UNIX
    QSKIP("a file size limit (RLIMIT_FSIZE) stands in for a full disk only on POSIX systems");
#else
    // A disk that fills up halfway through the save: another process saves while its files
    // may not grow past 1000 bytes, so the write of the new table (about 1100 bytes) is cut
    // short as it is on a full disk. The old file stays byte for byte, no temporary file is
    // left, and the error names the file.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("scores.txt"));
    const QByteArray old = readAll(fixture(QStringLiteral("twelve_records.txt")));
    QVERIFY(QFile::copy(fixture(QStringLiteral("twelve_records.txt")), path));

    QProcess saver;
    saver.start(QStringLiteral(SCORE_STORE_CHILD), {QStringLiteral("save-limited"), path, QStringLiteral("1000")});
    QVERIFY(saver.waitForFinished(30000));
    const QString out = QString::fromUtf8(saver.readAllStandardOutput());
    QCOMPARE(saver.exitCode(), 1);
    QVERIFY2(out.startsWith(QStringLiteral("error: Cannot write ") + QDir::toNativeSeparators(path)), qPrintable(out));
    QCOMPARE(readAll(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             QStringList{QStringLiteral("scores.txt")});

    // The same save with room enough goes through.
    saver.start(QStringLiteral(SCORE_STORE_CHILD), {QStringLiteral("save-limited"), path, QStringLiteral("100000")});
    QVERIFY(saver.waitForFinished(30000));
    QCOMPARE(saver.exitCode(), 0);
    QCOMPARE(readAll(path).count("\r\n"), 10);
#endif
}

void tst_ScoreFile::failedWrite()
{
    // The full device fails every write, as a full disk does: the failure is said, not lost.
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        QSKIP("this system has no such device");
    QFile file(QStringLiteral("/dev/full"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    QString why;
    QVERIFY(!writeAll(&file, "\"Ada\",52,2,10\r\n", &why));
    QVERIFY2(why.contains(qt_error_string(ENOSPC)), qPrintable(why));
}

QTEST_GUILESS_MAIN(tst_ScoreFile)
#include "tst_score_file.moc"
