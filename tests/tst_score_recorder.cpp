// project
#include "score_file.h"
#include "score_lock.h"
#include "score_recorder.h"
#include "test_scores.h"
#include "test_support.h"

// Qt
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Std
#include <algorithm>
#include <utility>

// Platform
#ifdef Q_OS_UNIX
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// "name cards minutes:seconds" for each record of the file that holds a name.
QStringList namedRows(const QString &path)
{
    QStringList rows;
    for (const ScoreRecord &r : loadScoreFile(path).records) {
        if (!r.name.isEmpty())
            rows << QStringLiteral("%1 %2 %3:%4").arg(r.name).arg(r.cards).arg(r.minutes).arg(r.seconds);
    }
    return rows;
}

QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name);
}

// Another copy of the program recording a run through the same store.
class OtherCopy
{
public:
    OtherCopy(const QString &path, int cards, int minutes, int lockWaitMs = ScoreLockWaitMs)
    {
        m_process.start(QStringLiteral(SCORE_STORE_CHILD),
                        {QStringLiteral("record"), path, QString::number(cards), QString::number(minutes),
                         QStringLiteral("0"), QString::number(lockWaitMs)});
    }
    ~OtherCopy()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    /// Waits until the copy shows its name prompt.
    bool awaitPrompt()
    {
        while (!m_out.contains(QLatin1String("name?\n"))) {
            if (!m_process.waitForReadyRead(30000))
                return false;
            m_out += QString::fromUtf8(m_process.readAllStandardOutput());
        }
        return true;
    }
    void answer(const QString &name) { m_process.write((name + QLatin1Char('\n')).toUtf8()); }
    bool running() { return !m_process.waitForFinished(0) && m_process.state() == QProcess::Running; }
    RecordingOutcome finish()
    {
        m_process.waitForFinished(30000);
        m_out += QString::fromUtf8(m_process.readAllStandardOutput());
        return RecordingOutcome(m_process.exitCode());
    }
    QString output() const { return m_out; }

private:
    QProcess m_process;
    QString m_out;
};

// Whether a copy holds the lock of the table at path; a lock file is never made to look.
bool lockHeld(const QString &table)
{
    const QString lockPath = table + QStringLiteral(".lock");
    return QFileInfo::exists(lockPath) && ScoreLock(lockPath, table).tryTake() == ScoreLock::Attempt::Held;
}

// A file of the given size that takes no room on the disk: zero bytes after the given ones.
bool makeSparse(const QString &path, const QByteArray &start, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(start) == start.size() && file.resize(size);
}

// The first bytes of a file, however large.
QByteArray head(const QString &path, qint64 bytes)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(bytes) : QByteArray("<missing>");
}

// The standard output of the store's second program, run to its end with the environment given.
QString runChild(const QStringList &args, const QStringList &environment, const QByteArray &input, int *exitCode,
                 const QStringList &asUser = {})
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &pair : environment)
        env.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
    // The disk's stand-in comes first in a sanitized program too.
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));
    child.setProcessEnvironment(env);
    if (asUser.isEmpty())
        child.start(QStringLiteral(SCORE_STORE_CHILD), args);
    else
        child.start(QStringLiteral("setpriv"), asUser + QStringList{QStringLiteral(SCORE_STORE_CHILD)} + args);
    child.write(input);
    child.closeWriteChannel();
    if (!child.waitForFinished(60000))
        child.kill();
    *exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    return QString::fromUtf8(child.readAllStandardOutput() + child.readAllStandardError());
}

QByteArray nineRecords()
{
    QByteArray bytes;
    for (int i = 1; i <= 9; ++i)
        bytes += QStringLiteral("\"R%1\",10,1,%1\r\n").arg(i).toUtf8();
    return bytes;
}

} // namespace

class tst_ScoreRecorder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void saveKeepsWhatTheFileHeld_data();
    void saveKeepsWhatTheFileHeld();
    void twoCopiesRecording_data();
    void twoCopiesRecording();
    void everySaveKeepsWhatItLeavesOut();
    void lockHeldByAnotherCopy_data();
    void lockHeldByAnotherCopy();
    void firstSaveOfAUsersOwnTable();
    void lockFileOfAnyShape_data();
    void lockFileOfAnyShape();
    void copiesThroughLinksTakeTurns();
    void failingDisk_data();
    void failingDisk();
    void newFilesCarryTheTablesPermissions();
    void anotherUsersLinkIsNotFollowed_data();
    void anotherUsersLinkIsNotFollowed();
    void tooLargeToKeep();
    void asAnotherUser_data();
    void asAnotherUser();
    void tableBehindLinks_data();
    void tableBehindLinks();
    void loopingLinkFoundBeforeTheName();
    void fileSystemWithoutLinksOrModes();
    void otherNamesAreSaid();
    void sharedGroupFolder_data();
    void sharedGroupFolder();
    void twoUsersShareATable();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

void tst_ScoreRecorder::init()
{
    // A folder with letters outside ASCII, as a user's folder may be (C:\Users\Zoë), for
    // every path the store and its second program are given.
    m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/Zoë-XXXXXX"));
    QVERIFY(m_dir->isValid());
    m_path = m_dir->filePath(QStringLiteral("scores.txt"));
}

void tst_ScoreRecorder::saveKeepsWhatTheFileHeld_data()
{
    QTest::addColumn<QString>("file");     // a fixture, or what to put in the file's place
    QTest::addColumn<QByteArray>("bytes"); // the file's bytes, when no fixture is named
    QTest::addColumn<QStringList>("rows"); // after a run of 30 cards in 1:00 named "New"
    QTest::addColumn<QString>("notice");   // what the backup notice says was left out; empty: no backup
    QTest::addColumn<QString>("failure");  // the failure reported; empty when saved

    const QString next = QStringLiteral("New 30 1:0");
    QStringList tenRows{next};
    for (int i = 1; i <= 9; ++i)
        tenRows << QStringLiteral("R%1 10 1:%1").arg(i);
    const QString longName(400000, QChar(0xE9));
    const QString cutName = longName.left(MaxScoreNameLength);

    QTest::newRow("CR line ends") << "cr_only.txt" << QByteArray()
                                  << QStringList{"Ada 52 2:10", "Ben 40 3:0", next, "Cy 20 5:0"} << ""
                                  << "";
    QTest::newRow("UTF-16 LE") << "utf16le_bom.txt" << QByteArray() << QStringList{next, "Zoë 30 2:5", "李 1 1:1"} << ""
                               << "";
    QTest::newRow("UTF-16 BE") << "utf16be_bom.txt" << QByteArray() << QStringList{next, "Zoë 30 2:5", "李 1 1:1"} << ""
                               << "";
    QTest::newRow("Windows-1252 names") << "windows1252_name.txt" << QByteArray()
                                        << QStringList{"José 52 3:10", "€uro “Q” 40 1:1", next} << ""
                                        << "";
    QTest::newRow("malformed lines") << "non_numeric.txt" << QByteArray()
                                     << QStringList{"Ada 52 2:10", "Fay 30 0:0", next} << "4 lines could not be read"
                                     << "";
    QTest::newRow("longer than the reader reads")
        << "oversize" << QByteArray() << QStringList{"Ada 52 2:10", "Ben 40 3:0", next, "Cy 20 5:0"}
        << "the file was longer than 16 MiB and was read only that far"
        << "";
    // A better record in line 11 was never in the table; it and the note are kept in the backup.
    QTest::newRow("a record and a note after the tenth record")
        << "" << nineRecords() + "\"R10\",10,1,10\r\n\"Eleventh\",30,0,1\r\nremember to buy cards\r\n"
        << tenRows << "2 lines came after the tenth record"
        << "";
    QTest::newRow("UTF-8 mark, then a Windows-1252 name")
        << "" << QByteArray("\xEF\xBB\xBF\"Jos\xE9\",9,1,1\r\n\"Ada\",52,2,10\r\n") << QStringList{"Ada 52 2:10", next}
        << "1 line could not be read"
        << "";
    QTest::newRow("a 400,000-byte Windows-1252 name") << ""
                                                      << "\"" + longName.toLatin1() + "\",40,1,1\r\n\"Ada\",52,2,10\r\n"
                                                      << QStringList{"Ada 52 2:10", cutName + " 40 1:1", next}
                                                      << "1 name was too long or held characters the file does not keep"
                                                      << "";
    // A table put out of order elsewhere is ranked before the run is compared with row 10:
    // the best run, in line 10, stays; the run enters; the row that ranks last goes.
    QTest::newRow("rows out of rank order")
        << "" << nineRecords() + "\"Best\",52,0,1\r\n"
        << QStringList{"Best 52 0:1", next} + tenRows.mid(1, 8) << "the rows were not in rank order"
        << "";
    // Without a mark each line is read in the encoding it is valid in; a line that is not
    // UTF-8 beside lines that are is a guess, kept as it was.
    QTest::newRow("UTF-8 and Windows-1252 lines mixed")
        << "" << QByteArray("\"Zo\xC3\xAB\",30,2,5\r\n\"Jos\xE9\",9,1,1\r\n")
        << QStringList{next, "Zoë 30 2:5", "José 9 1:1"} << "1 line was not UTF-8 and was read as Windows-1252"
        << "";
    QTest::newRow("an overlong UTF-8 sequence beside UTF-8")
        << "" << QByteArray("\"Zo\xC3\xAB\",30,2,5\r\n\"A\xC0\xAF\",9,1,1\r\n")
        << QStringList{next, "Zoë 30 2:5", "A\u00C0\u00AF 9 1:1"} << "1 line was not UTF-8 and was read as Windows-1252"
        << "";
    // Among ASCII lines, a line of UTF-8's shape that is not UTF-8 (a surrogate, a CESU-8 pair)
    // is damaged UTF-8 as likely as Windows-1252: kept as it was, and said.
    QTest::newRow("a surrogate among ASCII lines") << "" << QByteArray("\"Ada\",52,2,10\r\n\"B\xED\xA0\x80\",9,1,1\r\n")
                                                   << QStringList{"Ada 52 2:10", next, "B\u00ED\u00A0\u20AC 9 1:1"}
                                                   << "1 line was not UTF-8 and was read as Windows-1252"
                                                   << "";
    QTest::newRow("a CESU-8 pair among ASCII lines")
        << "" << QByteArray("\"Ada\",52,2,10\r\n\"\xED\xA0\xBD\xED\xB8\x80\",9,1,1\r\n")
        << QStringList{"Ada 52 2:10", next, "\u00ED\u00A0\u00BD\u00ED\u00B8\u20AC 9 1:1"}
        << "1 line was not UTF-8 and was read as Windows-1252"
        << "";
    QTest::newRow("a byte-order mark on a later line")
        << "" << QByteArray("\"Zo\xC3\xAB\",52,2,10\r\n\xEF\xBB\xBF\"Ben\",40,3,0\r\n")
        << QStringList{"Zoë 52 2:10", "Ben 40 3:0", next} << "1 line began with a byte-order mark"
        << "";
#ifdef Q_OS_UNIX
    // Shapes only a POSIX system gives a file name.
    QTest::newRow("a pipe") << "pipe" << QByteArray() << QStringList{} << ""
                            << "it is not a regular file";
    QTest::newRow("a link to a device") << "device link" << QByteArray() << QStringList{} << ""
                                        << "it is not a regular file";
    QTest::newRow("a link that loops") << "loop" << QByteArray() << QStringList{} << ""
                                       << "it is not a regular file";
#endif
}

void tst_ScoreRecorder::saveKeepsWhatTheFileHeld()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, rows);
    QFETCH(QString, notice);
    QFETCH(QString, failure);

    if (file == QLatin1String("pipe")) {
#ifdef Q_OS_UNIX
        QCOMPARE(::mkfifo(QFile::encodeName(m_path).constData(), 0600), 0);
#endif
    } else if (file == QLatin1String("device link")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), m_path));
    } else if (file == QLatin1String("loop")) {
        QVERIFY(QFile::link(m_path, m_path));
    } else if (file == QLatin1String("oversize")) {
        writeFile(m_path, readAll(fixture(QStringLiteral("three_records.txt")))
                              + QByteArray("\r\n").repeated(MaxScoreFileBytes / 2 + 1024));
    } else if (file.isEmpty()) {
        writeFile(m_path, bytes);
    } else {
        QVERIFY(QFile::copy(fixture(file), m_path));
    }
    const QByteArray before = QFileInfo(m_path).isFile() ? readAll(m_path) : QByteArray();

    QStringList failures;
    QStringList backups;
    ScoreRecordingDialogs dialogs;
    int asked = 0;
    dialogs.askName = [&] {
        ++asked;
        return QStringLiteral("New");
    };
    // No box waits for the user while the lock is held: another copy would wait on it.
    bool lockedWhileReporting = false;
    dialogs.reportFailure = [&](const QString &text) {
        failures << text;
        lockedWhileReporting |= lockHeld(m_path);
    };
    dialogs.reportBackup = [&](const QString &text) {
        backups << text;
        lockedWhileReporting |= lockHeld(m_path);
    };
    const RecordingResult result = enterRunInScoreFile(m_path, {30, 1, 0}, dialogs);

    QStringList expected{QStringLiteral("scores.txt")};
    if (failure.isEmpty()) {
        QCOMPARE(result.outcome, RecordingOutcome::Saved);
        QCOMPARE(failures, QStringList());
        QCOMPARE(namedRows(m_path), rows);
        QCOMPARE(readAll(m_path).count("\r\n"), 10);
        // Whatever was written reads back as it was written.
        QVERIFY(!loadScoreFile(m_path).dropsLines());
    } else {
        // Said before any name is asked; never opened for a read that blocks, never replaced.
        QCOMPARE(result.outcome, RecordingOutcome::Failed);
        QCOMPARE(asked, 0);
        QCOMPARE(failures.size(), 1);
        QVERIFY2(failures[0].contains(QDir::toNativeSeparators(m_path)) && failures[0].contains(failure),
                 qPrintable(failures[0]));
        const QFileInfo info(m_path);
        QCOMPARE(info.isSymLink(), file != QLatin1String("pipe"));
        QVERIFY(!info.isFile());
    }
    QVERIFY(!lockedWhileReporting);
    QCOMPARE(backups.size(), notice.isEmpty() ? 0 : 1);
    if (!notice.isEmpty()) {
        // Every line of the file as it was is in its own backup, which the notice names.
        const QStringList copies = entries(m_dir->path()).filter(QRegularExpression(QStringLiteral("\\.bak$")));
        QCOMPARE(copies.size(), 1);
        QCOMPARE(readAll(m_dir->filePath(copies[0])), before);
        QVERIFY2(backups[0].contains(notice), qPrintable(backups[0]));
        QVERIFY2(backups[0].contains(QDir::toNativeSeparators(m_dir->filePath(copies[0]))), qPrintable(backups[0]));
        expected << copies[0];
    }
    // The lock file stays for the next save (a failure found before the lock makes none).
    if (failure.isEmpty())
        expected << QStringLiteral("scores.txt.lock");
    QCOMPARE(entries(m_dir->path()), expected);
}

void tst_ScoreRecorder::everySaveKeepsWhatItLeavesOut()
{
    // A note is saved over, then another unreadable line appears: the second save keeps it in
    // a backup of its own, and the first note is still in the first backup. Each is named.
    writeFile(m_path, nineRecords() + "first note\r\n");
    QStringList backups;
    ScoreRecordingDialogs dialogs;
    dialogs.askName = [] { return QStringLiteral("New"); };
    dialogs.reportBackup = [&](const QString &text) { backups << text; };
    QCOMPARE(enterRunInScoreFile(m_path, {30, 1, 0}, dialogs).outcome, RecordingOutcome::Saved);
    QFile file(m_path);
    QVERIFY(file.open(QIODevice::Append));
    QVERIFY(file.write("second note\r\n") > 0);
    file.close();
    QTest::qWait(1100); // the next second, so that the two names differ by their time too
    QCOMPARE(enterRunInScoreFile(m_path, {31, 1, 0}, dialogs).outcome, RecordingOutcome::Saved);

    const QStringList copies = entries(m_dir->path()).filter(QRegularExpression(QStringLiteral("\\.bak$")));
    QCOMPARE(copies.size(), 2);
    QCOMPARE(backups.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QByteArray note = i == 0 ? "first note" : "second note";
        QVERIFY2(readAll(m_dir->filePath(copies[i])).contains(note), qPrintable(copies[i]));
        QVERIFY2(backups[i].contains(QDir::toNativeSeparators(m_dir->filePath(copies[i]))), qPrintable(backups[i]));
    }
    QVERIFY(!readAll(m_path).contains("note"));
}

void tst_ScoreRecorder::twoCopiesRecording_data()
{
    QTest::addColumn<int>("firstCards");
    QTest::addColumn<int>("secondCards");
    QTest::addColumn<RecordingOutcome>("firstOutcome");
    QTest::addColumn<QStringList>("names"); // the file's names, row 1 first

    const QStringList nine = {"R1", "R2", "R3", "R4", "R5", "R6", "R7", "R8", "R9"};
    // Both copies read the table and open their prompts; the second saves first.
    QTest::newRow("both entries kept") << 20 << 15 << RecordingOutcome::Saved
                                       << QStringList{"One", "Two"} + nine.mid(0, 8);
    // Row 10 was empty when the first copy qualified; the second copy has filled it with a
    // better run since, so the first run no longer ranks among the ten.
    QTest::newRow("first no longer qualifies")
        << 5 << 10 << RecordingOutcome::NoLongerQualifies << nine + QStringList{"Two"};
}

void tst_ScoreRecorder::twoCopiesRecording()
{
#ifdef Q_OS_WIN
    QSKIP("under Wine a second copy's name prompt does not reach this test through its pipe; the lock's turns and a "
          "killed holder are tested in tst_score_lock");
#endif
    QFETCH(int, firstCards);
    QFETCH(int, secondCards);
    QFETCH(RecordingOutcome, firstOutcome);
    QFETCH(QStringList, names);

    writeFile(m_path, nineRecords());
    OtherCopy first(m_path, firstCards, 1);
    QVERIFY(first.awaitPrompt());
    OtherCopy second(m_path, secondCards, 2);
    QVERIFY(second.awaitPrompt());
    second.answer(QStringLiteral("Two"));
    QCOMPARE(second.finish(), RecordingOutcome::Saved);
    const QByteArray afterSecond = readAll(m_path);
    first.answer(QStringLiteral("One"));
    QCOMPARE(first.finish(), firstOutcome);

    QStringList fileNames;
    for (const ScoreRecord &r : loadScoreFile(m_path).records)
        fileNames << r.name;
    QCOMPARE(fileNames, names);
    if (firstOutcome == RecordingOutcome::NoLongerQualifies) {
        QCOMPARE(readAll(m_path), afterSecond);
        QVERIFY2(first.output().contains(QLatin1String("failure: Your run no longer ranks among the ten best")),
                 qPrintable(first.output()));
    }
    QCOMPARE(entries(m_dir->path()), (QStringList{QStringLiteral("scores.txt"), QStringLiteral("scores.txt.lock")}));
}

void tst_ScoreRecorder::lockHeldByAnotherCopy_data()
{
    QTest::addColumn<int>("lockWaitMs");
    QTest::addColumn<bool>("releasedInTime");

    QTest::newRow("released while the copy waits") << 10000 << true;
    QTest::newRow("held longer than the copy waits") << 300 << false;
}

void tst_ScoreRecorder::lockHeldByAnotherCopy()
{
#ifdef Q_OS_WIN
    QSKIP("under Wine a second copy's name prompt does not reach this test through its pipe; the lock's turns and a "
          "killed holder are tested in tst_score_lock");
#endif
    // A live copy's lock is waited for, said while it lasts without naming a holder (none can
    // be known truly), and never taken over: the copy that waits saves once it is let go, or
    // says after its wait that the lock is still held and by what kind of holder.
    QFETCH(int, lockWaitMs);
    QFETCH(bool, releasedInTime);

    writeFile(m_path, nineRecords());
    const QByteArray before = readAll(m_path);
    const QString lockPath = m_path + QStringLiteral(".lock");
    ScoreLock lock(lockPath, m_path);
    QCOMPARE(lock.tryTake(), ScoreLock::Attempt::Taken);
    OtherCopy copy(m_path, 30, 1, lockWaitMs);
    QVERIFY(copy.awaitPrompt());
    copy.answer(QStringLiteral("Waiter"));
    QTest::qWait(600);
    QCOMPARE(copy.running(), releasedInTime);
    lock.release();

    const RecordingOutcome outcome = copy.finish();
    const QString out = copy.output();
    QVERIFY2(out.contains(QLatin1String("waiting: Another copy of Zelvara is saving its high scores. Yours will be "
                                        "saved as soon as it has finished.\n")),
             qPrintable(out));
    if (releasedInTime) {
        QCOMPARE(outcome, RecordingOutcome::Saved);
        QCOMPARE(loadScoreFile(m_path).records.first().name, QStringLiteral("Waiter"));
    } else {
        QCOMPARE(outcome, RecordingOutcome::Failed);
        QCOMPARE(readAll(m_path), before);
        const QString said = QStringLiteral("failure: Cannot write %1: another copy of Zelvara has been saving its "
                                            "high scores for more than 0.3 seconds and holds the lock %2\n"
                                            "The high scores were not updated.")
                                 .arg(QDir::toNativeSeparators(m_path), QDir::toNativeSeparators(lockPath));
        QVERIFY2(out.contains(said), qPrintable(out));
    }
    QVERIFY(QFileInfo(lockPath).isFile());
}

void tst_ScoreRecorder::firstSaveOfAUsersOwnTable()
{
    // The user has no table and no folder yet: the run is judged against the copy beside
    // the program, and the save creates the user's folder and file, leaving that copy alone.
    const QString shipped = m_dir->filePath(QStringLiteral("scores.txt"));
    QVERIFY(QFile::copy(fixture(QStringLiteral("three_records.txt")), shipped));
    const QByteArray shippedBytes = readAll(shipped);
    const QString own = m_dir->filePath(QStringLiteral("home/.local/share/zelvara/scores.txt"));
    ScoreRecordingDialogs dialogs;
    dialogs.askName = [] { return QStringLiteral("New"); };
    QStringList failures;
    dialogs.reportFailure = [&](const QString &text) { failures << text; };

    const RecordingResult result = enterRunInScoreFile(own, {30, 1, 0}, dialogs, ScoreLockWaitMs, shipped);
    QCOMPARE(failures, QStringList());
    QCOMPARE(result.outcome, RecordingOutcome::Saved);
    QCOMPARE(namedRows(own), (QStringList{"Ada 52 2:10", "Ben 40 3:0", "New 30 1:0", "Cy 20 5:0"}));
    QCOMPARE(readAll(shipped), shippedBytes);

    // From then on the user's own table is the one read: the copy beside the program no longer counts.
    writeFile(shipped, QByteArray());
    dialogs.askName = [] { return QStringLiteral("Next"); };
    QCOMPARE(enterRunInScoreFile(own, {25, 1, 0}, dialogs, ScoreLockWaitMs, shipped).outcome, RecordingOutcome::Saved);
    QCOMPARE(namedRows(own), (QStringList{"Ada 52 2:10", "Ben 40 3:0", "New 30 1:0", "Next 25 1:0", "Cy 20 5:0"}));
}

void tst_ScoreRecorder::lockFileOfAnyShape_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<bool>("saved"); // else: said with its path and what to do

    // A regular file is locked whatever it holds: nothing in it is read, judged or shown,
    // and nothing is written into it (an earlier build's lines stay as they were).
    QTest::newRow("the lines an earlier build wrote") << "old" << true;
    QTest::newRow("empty") << "empty" << true;
    QTest::newRow("a huge sparse file") << "huge" << true;
    // Anything else is never followed, read or removed, and nothing waits on it: the failure
    // names it and says what to do.
    QTest::newRow("a named pipe") << "pipe" << false;
    QTest::newRow("a link to /dev/zero") << "zero link" << false;
    QTest::newRow("a link to a file") << "file link" << false;
    QTest::newRow("a dangling link") << "dangling" << false;
    QTest::newRow("a link that loops") << "loop" << false;
    QTest::newRow("a folder") << "folder" << false;
}

void tst_ScoreRecorder::lockFileOfAnyShape()
{
#ifndef Q_OS_UNIX
    QSKIP("pipes, links and folders at the lock's path, as POSIX systems make them");
#else
    QFETCH(QString, shape);
    QFETCH(bool, saved);

    writeFile(m_path, nineRecords());
    const QByteArray before = readAll(m_path);
    const QString lockPath = m_path + QStringLiteral(".lock");
    const QString elsewhere = m_dir->filePath(QStringLiteral("elsewhere"));
    const QByteArray lock = QFile::encodeName(lockPath);
    if (shape == QLatin1String("old")) {
        writeFile(lockPath, "12345\nzelvara\nsomehost\n0123456789abcdef\nfedcba9876543210\n");
    } else if (shape == QLatin1String("empty")) {
        writeFile(lockPath, QByteArray());
    } else if (shape == QLatin1String("huge")) {
        QVERIFY(makeSparse(lockPath, "12345\n", qint64(8) << 30));
    } else if (shape == QLatin1String("pipe")) {
        QCOMPARE(::mkfifo(lock.constData(), 0600), 0);
    } else if (shape == QLatin1String("zero link")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), lockPath));
    } else if (shape == QLatin1String("file link")) {
        writeFile(elsewhere, "12345\n");
        QVERIFY(QFile::link(elsewhere, lockPath));
    } else if (shape == QLatin1String("dangling")) {
        QVERIFY(QFile::link(elsewhere, lockPath));
    } else if (shape == QLatin1String("loop")) {
        QVERIFY(QFile::link(lockPath, lockPath));
    } else if (shape == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(lockPath));
    }
    const QByteArray lockBefore = saved ? head(lockPath, 4096) : QByteArray(); // a pipe is never opened
    const QByteArray elsewhereBefore = head(elsewhere, 16);

    QStringList failures;
    QStringList waits;
    ScoreRecordingDialogs dialogs;
    dialogs.askName = [] { return QStringLiteral("New"); };
    dialogs.reportFailure = [&](const QString &text) { failures << text; };
    dialogs.reportWaiting = [&](const QString &text) { waits << text; };
    QElapsedTimer clock;
    clock.start();
    const RecordingOutcome outcome = enterRunInScoreFile(m_path, {30, 1, 0}, dialogs, 1000).outcome;
    QVERIFY2(clock.elapsed() < 30000, "the save hung on the lock file");

    QCOMPARE(waits, QStringList());
    QCOMPARE(head(elsewhere, 16), elsewhereBefore);
    QVERIFY(QFileInfo(lockPath).exists() || QFileInfo(lockPath).isSymLink());
    if (saved) {
        QCOMPARE(failures, QStringList());
        QCOMPARE(outcome, RecordingOutcome::Saved);
        QCOMPARE(loadScoreFile(m_path).records.first().name, QStringLiteral("New"));
        QCOMPARE(head(lockPath, 4096), lockBefore);
        return;
    }
    QCOMPARE(outcome, RecordingOutcome::Failed);
    QCOMPARE(readAll(m_path), before);
    QCOMPARE(failures,
             QStringList{QStringLiteral("Cannot write %1: the lock file %2 is not a regular file. Remove it (or ask "
                                        "whoever owns the folder %3 to), then record again.\nThe high scores were "
                                        "not updated.")
                             .arg(QDir::toNativeSeparators(m_path), QDir::toNativeSeparators(lockPath),
                                  QDir::toNativeSeparators(m_dir->path()))});
#endif
}

void tst_ScoreRecorder::copiesThroughLinksTakeTurns()
{
#ifndef Q_OS_UNIX
    QSKIP("symbolic and hard links are made by anyone only on POSIX systems");
#else
    // Three copies, each with its own folder whose scores.txt is a link to one shared table,
    // record ten runs each at once. Every run is better than the ones its copy recorded
    // before, and no two are equal: without turns on the table itself an entry saved by one
    // copy is written over by another, and the table does not end as the ten best.
    const QString shared = m_dir->filePath(QStringLiteral("shared/scores.txt"));
    QVERIFY(QDir().mkpath(QFileInfo(shared).absolutePath()));
    writeFile(shared, emptyRecords(10));
    std::vector<std::unique_ptr<QProcess>> copies;
    for (int copy = 0; copy < 3; ++copy) {
        const QString folder = m_dir->filePath(QStringLiteral("copy%1").arg(copy));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::link(shared, folder + QStringLiteral("/scores.txt")));
        QStringList args{QStringLiteral("record-runs"), folder + QStringLiteral("/scores.txt"),
                         QStringLiteral("C%1").arg(copy)};
        for (int run = 0; run < 10; ++run)
            args << QString::number(1 + run * 3 + copy);
        copies.push_back(std::make_unique<QProcess>());
        copies.back()->start(QStringLiteral(SCORE_STORE_CHILD), args);
    }
    for (const auto &copy : copies) {
        QVERIFY(copy->waitForFinished(120000));
        const QString out = QString::fromUtf8(copy->readAllStandardOutput());
        // A copy may find that the others saved better runs while it typed: said, not lost.
        QVERIFY2(out.count(QLatin1String("failure: ")) == out.count(QLatin1String("failure: Your run no longer ranks")),
                 qPrintable(out));
    }
    QStringList cards;
    for (const ScoreRecord &r : loadScoreFile(shared).records)
        cards << QString::number(r.cards);
    QCOMPARE(cards.join(u' '), QStringLiteral("30 29 28 27 26 25 24 23 22 21"));
    for (int copy = 0; copy < 3; ++copy)
        QVERIFY(QFileInfo(m_dir->filePath(QStringLiteral("copy%1/scores.txt").arg(copy))).isSymLink());
#endif
}

void tst_ScoreRecorder::failingDisk_data()
{
    QTest::addColumn<QString>("fail");     // what the disk fails
    QTest::addColumn<QByteArray>("bytes"); // the file before
    QTest::addColumn<int>("outcome");      // RecordingOutcome
    QTest::addColumn<QString>("said");     // in the failure report
    QTest::addColumn<bool>("backupLeft");  // a .bak file beside it afterwards

    const QByteArray withNote = nineRecords() + "a note\r\n";
    // A backup whose rename fails fails the save: no copy in its place that was never flushed.
    QTest::newRow("the backup cannot be renamed")
        << "no-replace" << withNote << int(RecordingOutcome::Failed) << "Cannot keep a copy of" << false;
    // The new file is in place when the folder cannot be flushed: saved, and said so truly.
    QTest::newRow("the folder cannot be flushed after the new file is in place")
        << "folder-sync" << nineRecords() << int(RecordingOutcome::Saved)
        << "Your run was saved in %1, but it may not survive a power cut" << false;
    // A backup made before the new file failed is named in the failure: each try makes one.
    QTest::newRow("the new file cannot be put in place after the backup")
        << "replace" << withNote << int(RecordingOutcome::Failed) << "A copy of it as it was is kept in" << true;
    // A backup that may not survive a power cut is no backup: the old file stays.
    QTest::newRow("the folder cannot be flushed after the backup")
        << "folder-sync" << withNote << int(RecordingOutcome::Failed) << "may not survive a power cut" << true;
}

void tst_ScoreRecorder::failingDisk()
{
#ifndef FAILING_DISK
    QSKIP("the failing disk is built only where LD_PRELOAD is");
#else
    QFETCH(QString, fail);
    QFETCH(QByteArray, bytes);
    QFETCH(int, outcome);
    QFETCH(QString, said);
    QFETCH(bool, backupLeft);

    writeFile(m_path, bytes);
    int exitCode = -1;
    const QString out =
        runChild({QStringLiteral("record"), m_path, QStringLiteral("30"), QStringLiteral("1"), QStringLiteral("0")},
                 {QStringLiteral("LD_PRELOAD=" FAILING_DISK), QStringLiteral("ZELVARA_FAIL=") + fail}, "New\n",
                 &exitCode);
    QCOMPARE(exitCode, outcome);
    const QString expected = said.arg(QDir::toNativeSeparators(m_path));
    QVERIFY2(out.contains(QLatin1String("failure: ")) && out.contains(expected), qPrintable(out));
    const QStringList copies = entries(m_dir->path()).filter(QRegularExpression(QStringLiteral("\\.bak$")));
    QCOMPARE(copies.size(), backupLeft ? 1 : 0);
    if (outcome == int(RecordingOutcome::Saved)) {
        QVERIFY2(!out.contains(QLatin1String("not updated")), qPrintable(out));
        QCOMPARE(loadScoreFile(m_path).records.first().name, QStringLiteral("New"));
    } else {
        QVERIFY2(out.contains(QLatin1String("The high scores were not updated.")), qPrintable(out));
        QCOMPARE(readAll(m_path), bytes);
    }
    if (backupLeft)
        QCOMPARE(readAll(m_dir->filePath(copies[0])), bytes);
    // Nothing half-done is left beside the table.
    QCOMPARE(entries(m_dir->path()).filter(QLatin1String(".saving-")), QStringList());
#endif
}

void tst_ScoreRecorder::newFilesCarryTheTablesPermissions()
{
#ifndef FAILING_DISK
    QSKIP("the creation log is built only where LD_PRELOAD is");
#else
    // A table only its owner may read, with a line a save drops: the backup and the new file
    // are created with the table's permissions, not widened for a moment, whatever the umask.
    writeFile(m_path, nineRecords() + "a note\r\n");
    QVERIFY(QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner));
    const QString log = m_dir->filePath(QStringLiteral("created.log"));
    const mode_t umaskBefore = ::umask(0);
    int exitCode = -1;
    const QString out =
        runChild({QStringLiteral("record"), m_path, QStringLiteral("30"), QStringLiteral("1"), QStringLiteral("0")},
                 {QStringLiteral("LD_PRELOAD=" FAILING_DISK), QStringLiteral("ZELVARA_CREATE_LOG=") + log}, "New\n",
                 &exitCode);
    ::umask(umaskBefore);
    QVERIFY2(exitCode == int(RecordingOutcome::Saved), qPrintable(out));
    QStringList created;
    for (const QString &line : QString::fromUtf8(readAll(log)).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.contains(QLatin1String(".saving-")))
            created << line.section(u' ', 0, 0);
    }
    QCOMPARE(created, (QStringList{QStringLiteral("600"), QStringLiteral("600")}));
    const QStringList copies = entries(m_dir->path()).filter(QRegularExpression(QStringLiteral("\\.bak$")));
    QCOMPARE(copies.size(), 1);
    for (const QString &file : {m_path, m_dir->filePath(copies[0])}) {
        struct stat status = {};
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &status), 0);
        QCOMPARE(status.st_mode & 07777, mode_t(0600));
    }
#endif
}

void tst_ScoreRecorder::anotherUsersLinkIsNotFollowed_data()
{
    QTest::addColumn<uint>("folderMode");
    QTest::addColumn<bool>("followed");

    // A folder others may write to (the program's folder on a shared machine): a link there
    // made by another user could lead a save to overwrite, and a backup to copy where others
    // can read, the player's own private files. In a folder only its owner writes, a link
    // is the owner's wish.
    QTest::newRow("in a folder everyone may write to") << 0777u << false;
    QTest::newRow("in a sticky folder everyone may write to") << 01777u << false;
    QTest::newRow("in a folder only its owner writes to") << 0755u << true;
}

void tst_ScoreRecorder::anotherUsersLinkIsNotFollowed()
{
#ifndef Q_OS_UNIX
    QSKIP("POSIX permission bits, groups and other users");
#else
    QFETCH(uint, folderMode);
    QFETCH(bool, followed);
    if (::geteuid() != 0)
        QSKIP("making a link owned by another user needs root");

    // The player's private file, which happens to hold a table.
    const QString secret = m_dir->filePath(QStringLiteral("private/secret.txt"));
    QVERIFY(QDir().mkpath(QFileInfo(secret).absolutePath()));
    writeFile(secret, nineRecords());
    QVERIFY(QFile::setPermissions(secret, QFile::ReadOwner | QFile::WriteOwner));
    const QString shared = m_dir->filePath(QStringLiteral("shared"));
    QVERIFY(QDir().mkpath(shared));
    QCOMPARE(::chmod(QFile::encodeName(shared).constData(), mode_t(folderMode)), 0);
    const QString path = shared + QStringLiteral("/scores.txt");
    QVERIFY(QFile::link(secret, path));
    constexpr uid_t Nobody = 65534;
    QCOMPARE(::lchown(QFile::encodeName(path).constData(), Nobody, Nobody), 0);

    QStringList failures;
    int asked = 0;
    ScoreRecordingDialogs dialogs;
    dialogs.askName = [&] {
        ++asked;
        return QStringLiteral("New");
    };
    dialogs.reportFailure = [&](const QString &text) { failures << text; };
    const RecordingOutcome outcome = enterRunInScoreFile(path, {30, 1, 0}, dialogs).outcome;
    if (followed) {
        QCOMPARE(outcome, RecordingOutcome::Saved);
        QCOMPARE(loadScoreFile(secret).records.first().name, QStringLiteral("New"));
        return;
    }
    // Said before any name is asked; the private file is neither replaced nor copied.
    QCOMPARE(outcome, RecordingOutcome::Failed);
    QCOMPARE(asked, 0);
    QCOMPARE(failures.size(), 1);
    QVERIFY2(failures[0].contains(QLatin1String("not followed")), qPrintable(failures[0]));
    QCOMPARE(readAll(secret), nineRecords());
    QCOMPARE(entries(shared), QStringList{QStringLiteral("scores.txt")});
    QCOMPARE(entries(QFileInfo(secret).absolutePath()), QStringList{QStringLiteral("secret.txt")});
    // The high scores window reads through the same rule.
    QVERIFY(loadScoreFile(path).error.contains(QLatin1String("not followed")));
#endif
}

void tst_ScoreRecorder::tooLargeToKeep()
{
    // A file far past what the reader reads (a sparse 300 MiB) would need a backup larger
    // than is ever copied: the save is refused and says what to do; nothing is lost, and the
    // memory a copy takes is one piece whatever the size (bench/ measures it).
    QVERIFY(makeSparse(m_path, nineRecords(), MaxBackupBytes + qint64(44) * 1024 * 1024));
    const qint64 size = QFileInfo(m_path).size();
    QStringList failures;
    ScoreRecordingDialogs dialogs;
    dialogs.askName = [] { return QStringLiteral("New"); };
    dialogs.reportFailure = [&](const QString &text) { failures << text; };
    QCOMPARE(enterRunInScoreFile(m_path, {30, 1, 0}, dialogs).outcome, RecordingOutcome::Failed);
    QCOMPARE(failures.size(), 1);
    QVERIFY2(failures[0].contains(QLatin1String("too large to keep a copy of")), qPrintable(failures[0]));
    QCOMPARE(QFileInfo(m_path).size(), size);
    QCOMPARE(head(m_path, nineRecords().size()), nineRecords());
    QCOMPARE(entries(m_dir->path()), (QStringList{QStringLiteral("scores.txt"), QStringLiteral("scores.txt.lock")}));
}

void tst_ScoreRecorder::asAnotherUser_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("outcome");  // RecordingOutcome
    QTest::addColumn<QString>("said"); // %1: the lock file's path

    // A lock file the player may not open is said with its path and what to do, and never
    // removed: it may be another user's lock, held right now.
    const QString cannotOpen = QStringLiteral("cannot open the lock file %1: permission denied. Whoever owns it");
    QTest::newRow("the player's own lock, unreadable")
        << "own unreadable lock" << int(RecordingOutcome::Failed) << cannotOpen;
    QTest::newRow("another user's private lock in a sticky folder")
        << "others private lock" << int(RecordingOutcome::Failed) << cannotOpen;
    // Another user's lock open to the player is simply taken, even in a sticky folder where
    // the system refuses to create a file that another user already has there.
    QTest::newRow("another user's lock open to all in a sticky folder")
        << "others open lock" << int(RecordingOutcome::Saved) << "";
    // A table only its owner may read is not shown to another user, and not written over.
    QTest::newRow("another user's private table")
        << "private table" << int(RecordingOutcome::Failed) << "Permission denied";
}

void tst_ScoreRecorder::asAnotherUser()
{
#ifndef Q_OS_UNIX
    QSKIP("POSIX permission bits, groups and other users");
#else
    QFETCH(QString, setting);
    QFETCH(int, outcome);
    QFETCH(QString, said);
    if (::geteuid() != 0)
        QSKIP("changing user needs root");
    constexpr uid_t Player = 65534;
    constexpr uid_t Other = 4242;
    const QStringList asPlayer{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                               QStringLiteral("--clear-groups")};
    int exitCode = -1;
    runChild({}, {}, {}, &exitCode, asPlayer);
    if (exitCode != 2)
        QSKIP("the test programs cannot be run as another user here (a folder above them is private)");

    const QString folder = m_dir->filePath(QStringLiteral("table"));
    QVERIFY(QDir().mkpath(folder));
    QCOMPARE(::chmod(QFile::encodeName(m_dir->path()).constData(), 0755), 0);
    const QString path = folder + QStringLiteral("/scores.txt");
    const QString lockPath = path + QStringLiteral(".lock");
    writeFile(path, nineRecords());
    const auto own = [](const QString &file, uid_t owner, mode_t mode) {
        return ::chown(QFile::encodeName(file).constData(), owner, owner) == 0
               && ::chmod(QFile::encodeName(file).constData(), mode) == 0;
    };
    if (setting == QLatin1String("own unreadable lock")) {
        QVERIFY(own(folder, Player, 0755) && own(path, Player, 0644));
        writeFile(lockPath, "garbage");
        QVERIFY(own(lockPath, Player, 0));
    } else if (setting.startsWith(QLatin1String("others"))) {
        QVERIFY(own(folder, 0, 01777) && own(path, Player, 0644));
        writeFile(lockPath, "garbage");
        QVERIFY(own(lockPath, Other, setting == QLatin1String("others open lock") ? 0666 : 0600));
    } else {
        QVERIFY(own(folder, 0, 0777) && own(path, 0, 0600));
    }
    const QByteArray before = readAll(path);
    const auto inode = [](const QString &file) {
        struct stat status = {};
        return ::lstat(QFile::encodeName(file).constData(), &status) == 0 ? status.st_ino : ino_t(0);
    };
    const ino_t lockBefore = inode(lockPath);

    const QString out = runChild({QStringLiteral("record"), path, QStringLiteral("30"), QStringLiteral("1"),
                                  QStringLiteral("0"), QStringLiteral("1000")},
                                 {}, "New\n", &exitCode, asPlayer);
    QCOMPARE(exitCode, outcome);
    QVERIFY2(out.contains(said.arg(QDir::toNativeSeparators(lockPath))), qPrintable(out));
    if (outcome == int(RecordingOutcome::Saved)) {
        QCOMPARE(loadScoreFile(path).records.first().name, QStringLiteral("New"));
    } else {
        QCOMPARE(readAll(path), before);
        QVERIFY2(!out.contains(QLatin1String("name?")) || setting != QLatin1String("private table"), qPrintable(out));
    }
    if (lockBefore != 0) {
        // Neither removed nor replaced, nor written to, nor shown.
        QCOMPARE(inode(lockPath), lockBefore);
        QCOMPARE(readAll(lockPath), QByteArray("garbage"));
        QVERIFY2(!out.contains(QLatin1String("garbage")), qPrintable(out));
    }
    QCOMPARE(entries(folder).filter(QLatin1String(".saving-")), QStringList());
#endif
}

void tst_ScoreRecorder::tableBehindLinks_data()
{
    QTest::addColumn<QString>("layout");

    // A table of twelve rows behind a link: its backup is of the file the link leads to,
    // made beside it, and the link stays a link.
    QTest::newRow("a link to a table of twelve rows") << "link";
    // A relative link with ".." in a folder reached through a linked folder (the user's data
    // folder a link elsewhere) leads where the system takes it, from the link's real folder,
    // not where tidying the path's text would.
    QTest::newRow("a relative link with .. through a linked folder") << "linked folder";
}

void tst_ScoreRecorder::tableBehindLinks()
{
#ifndef Q_OS_UNIX
    QSKIP("symbolic and hard links are made by anyone only on POSIX systems");
#else
    QFETCH(QString, layout);

    const QDir dir(m_dir->path());
    QString path;
    QString real;
    QByteArray bytes;
    if (layout == QLatin1String("link")) {
        QVERIFY(dir.mkpath(QStringLiteral("real")));
        real = dir.filePath(QStringLiteral("real/table.txt"));
        bytes = readAll(fixture(QStringLiteral("twelve_records.txt")));
        path = m_path;
        QCOMPARE(::symlink("real/table.txt", QFile::encodeName(path).constData()), 0);
    } else {
        QVERIFY(dir.mkpath(QStringLiteral("home/.local")) && dir.mkpath(QStringLiteral("elsewhere/share/zelvara"))
                && dir.mkpath(QStringLiteral("elsewhere/tables")));
        QCOMPARE(::symlink("../../elsewhere/share", QFile::encodeName(dir.filePath("home/.local/share")).constData()),
                 0);
        QCOMPARE(::symlink("../../tables/scores.txt",
                           QFile::encodeName(dir.filePath("elsewhere/share/zelvara/scores.txt")).constData()),
                 0);
        real = dir.filePath(QStringLiteral("elsewhere/tables/scores.txt"));
        bytes = nineRecords() + "a note\r\n";
        path = dir.filePath(QStringLiteral("home/.local/share/zelvara/scores.txt"));
    }
    writeFile(real, bytes);

    QStringList failures;
    QStringList notices;
    ScoreRecordingDialogs dialogs;
    dialogs.askName = [] { return QStringLiteral("New"); };
    dialogs.reportFailure = [&](const QString &text) { failures << text; };
    dialogs.reportBackup = [&](const QString &text) { notices << text; };
    QCOMPARE(enterRunInScoreFile(path, {53, 0, 0}, dialogs).outcome, RecordingOutcome::Saved);
    QCOMPARE(failures, QStringList());
    QVERIFY(QFileInfo(path).isSymLink());
    QCOMPARE(namedRows(real).first(), QStringLiteral("New 53 0:0"));
    const QString realFolder = QFileInfo(real).absolutePath();
    const QStringList copies = entries(realFolder).filter(QRegularExpression(QStringLiteral("\\.bak$")));
    QCOMPARE(copies.size(), 1);
    QCOMPARE(readAll(QDir(realFolder).filePath(copies[0])), bytes);
    QCOMPARE(notices.size(), 1);
    QVERIFY2(notices[0].contains(QDir::toNativeSeparators(QDir(realFolder).filePath(copies[0]))),
             qPrintable(notices[0]));
    // Nothing was made where the path's text alone would lead.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("home/.local/tables"))));
    QCOMPARE(entries(QFileInfo(m_path).absolutePath()).filter(QLatin1String(".bak")), QStringList());
#endif
}

void tst_ScoreRecorder::loopingLinkFoundBeforeTheName()
{
#ifndef Q_OS_UNIX
    QSKIP("symbolic and hard links are made by anyone only on POSIX systems");
#else
    // The user's table a link that loops, the table shipped with the program beside it: the
    // loop is the user's table, said before a name is asked, and the shipped one is not shown
    // in its place.
    QCOMPARE(::symlink("scores.txt", QFile::encodeName(m_path).constData()), 0);
    const QString shipped = m_dir->filePath(QStringLiteral("shipped.txt"));
    writeFile(shipped, nineRecords());
    QCOMPARE((ScoresFile{m_path, shipped}.pathToRead()), m_path);
    QVERIFY(!loadScoreFile(m_path).error.isEmpty());

    int asked = 0;
    QStringList failures;
    ScoreRecordingDialogs dialogs;
    dialogs.askName = [&] {
        ++asked;
        return QStringLiteral("New");
    };
    dialogs.reportFailure = [&](const QString &text) { failures << text; };
    QCOMPARE(enterRunInScoreFile(m_path, {30, 1, 0}, dialogs, ScoreLockWaitMs, shipped).outcome,
             RecordingOutcome::Failed);
    QCOMPARE(asked, 0);
    QCOMPARE(failures.size(), 1);
    QCOMPARE(readAll(shipped), nineRecords());
#endif
}

void tst_ScoreRecorder::fileSystemWithoutLinksOrModes()
{
#ifndef FAILING_DISK
    QSKIP("the failing disk is built only where LD_PRELOAD is");
#else
    // FAT and exFAT through FUSE: no rename that refuses to replace, no hard links, no
    // permissions to set. A save that needs a backup places it by a rename to a free name,
    // and the permissions the file system gives do not fail it; the next save works too.
    const QByteArray withNote = nineRecords() + "a note\r\n";
    writeFile(m_path, withNote);
    QCOMPARE(::chmod(QFile::encodeName(m_path).constData(), 0666), 0);
    const mode_t umaskBefore = ::umask(022);
    const QStringList fat{QStringLiteral("LD_PRELOAD=" FAILING_DISK), QStringLiteral("ZELVARA_FAIL=fat")};
    int first = -1;
    const QString out =
        runChild({QStringLiteral("record"), m_path, QStringLiteral("30"), QStringLiteral("1"), QStringLiteral("0")},
                 fat, "New\n", &first);
    int second = -1;
    const QString again =
        runChild({QStringLiteral("record"), m_path, QStringLiteral("31"), QStringLiteral("1"), QStringLiteral("0")},
                 fat, "Next\n", &second);
    ::umask(umaskBefore);
    QVERIFY2(first == int(RecordingOutcome::Saved) && !out.contains(QLatin1String("failure")), qPrintable(out));
    QVERIFY2(second == int(RecordingOutcome::Saved) && !again.contains(QLatin1String("failure")), qPrintable(again));
    QCOMPARE(namedRows(m_path).mid(0, 2), (QStringList{"Next 31 1:0", "New 30 1:0"}));
    const QStringList copies = entries(m_dir->path()).filter(QRegularExpression(QStringLiteral("\\.bak$")));
    QCOMPARE(copies.size(), 1);
    QCOMPARE(readAll(m_dir->filePath(copies[0])), withNote);
    QVERIFY2(out.contains(QDir::toNativeSeparators(m_dir->filePath(copies[0]))), qPrintable(out));
    QCOMPARE(entries(m_dir->path()).filter(QLatin1String(".saving-")), QStringList());
#endif
}

void tst_ScoreRecorder::otherNamesAreSaid()
{
#ifndef Q_OS_UNIX
    QSKIP("symbolic and hard links are made by anyone only on POSIX systems");
#else
    // A table with another name (a hard link): the save gives the new table to the name it
    // was asked to write, and says that the other name keeps the table as it was.
    writeFile(m_path, nineRecords());
    const QString other = m_dir->filePath(QStringLiteral("other.txt"));
    QCOMPARE(::link(QFile::encodeName(m_path).constData(), QFile::encodeName(other).constData()), 0);
    QStringList notices;
    ScoreRecordingDialogs dialogs;
    dialogs.askName = [] { return QStringLiteral("New"); };
    dialogs.reportBackup = [&](const QString &text) { notices << text; };
    QCOMPARE(enterRunInScoreFile(m_path, {30, 1, 0}, dialogs).outcome, RecordingOutcome::Saved);
    QCOMPARE(notices.size(), 1);
    QVERIFY2(notices[0].contains(QLatin1String("has another name (a hard link), which still holds the table as it "
                                               "was")),
             qPrintable(notices[0]));
    QCOMPARE(readAll(other), nineRecords());
    QCOMPARE(namedRows(m_path).first(), QStringLiteral("New 30 1:0"));
#endif
}

void tst_ScoreRecorder::sharedGroupFolder_data()
{
    QTest::addColumn<bool>("member"); // the player is a member of the table's group
    QTest::addColumn<uint>("mode");   // the table's, the backup's and the lock's permissions afterwards
    QTest::addColumn<QString>("said");

    // A table a group shares, saved by one of its members with umask 077: the new table and
    // its backup stay the group's, with the table's permissions.
    QTest::newRow("a member of the table's group") << true << 0660u << "";
    // Saved by someone outside the group: the files are in the player's own group, which is
    // given no access, and the player is told.
    QTest::newRow("someone outside the table's group") << false << 0604u << "could not stay in the group";
}

void tst_ScoreRecorder::sharedGroupFolder()
{
#ifndef Q_OS_UNIX
    QSKIP("POSIX permission bits, groups and other users");
#else
    QFETCH(bool, member);
    QFETCH(uint, mode);
    QFETCH(QString, said);
    if (::geteuid() != 0)
        QSKIP("changing user needs root");
    const struct group *games = ::getgrnam("games");
    if (games == nullptr)
        QSKIP("no group named games here");
    const gid_t shared = games->gr_gid;
    constexpr uid_t Player = 65534;
    QStringList asPlayer{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534")};
    asPlayer << (member ? QStringLiteral("--groups=%1").arg(shared) : QStringLiteral("--clear-groups"));
    int exitCode = -1;
    runChild({}, {}, {}, &exitCode, asPlayer);
    if (exitCode != 2)
        QSKIP("the test programs cannot be run as another user here (a folder above them is private)");

    QCOMPARE(::chmod(QFile::encodeName(m_dir->path()).constData(), 0755), 0);
    const QString folder = m_dir->filePath(QStringLiteral("shared"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/scores.txt");
    const QByteArray bytes = readAll(fixture(QStringLiteral("twelve_records.txt")));
    writeFile(path, bytes);
    QCOMPARE(::chown(QFile::encodeName(folder).constData(), 0, member ? shared : 0), 0);
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), member ? 0770 : 0777), 0);
    QCOMPARE(::chown(QFile::encodeName(path).constData(), 0, shared), 0);
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), member ? 0660 : 0664), 0);

    const mode_t umaskBefore = ::umask(077);
    const QString out =
        runChild({QStringLiteral("record"), path, QStringLiteral("53"), QStringLiteral("0"), QStringLiteral("0")}, {},
                 "New\n", &exitCode, asPlayer);
    ::umask(umaskBefore);
    QVERIFY2(exitCode == int(RecordingOutcome::Saved), qPrintable(out));
    QVERIFY2(!out.contains(QLatin1String("failure")), qPrintable(out));
    QVERIFY2(said.isEmpty() ? !out.contains(QLatin1String("group")) : out.contains(said), qPrintable(out));
    const QStringList copies = entries(folder).filter(QRegularExpression(QStringLiteral("\\.bak$")));
    QCOMPARE(copies.size(), 1);
    QCOMPARE(readAll(folder + QLatin1Char('/') + copies[0]), bytes);
    // The lock the save made is the table's too: no one else may open it.
    for (const QString &file : {path, folder + QLatin1Char('/') + copies[0], path + QStringLiteral(".lock")}) {
        struct stat status = {};
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &status), 0);
        QCOMPARE(status.st_uid, Player);
        QCOMPARE(status.st_gid, member ? shared : gid_t(Player));
        QCOMPARE(uint(status.st_mode & 07777), mode);
    }
#endif
}

void tst_ScoreRecorder::twoUsersShareATable()
{
#ifndef Q_OS_UNIX
    QSKIP("POSIX permission bits, groups and other users");
#else
    // Two players of one group share a table in their group's folder, each with umask 077.
    // The first one's save makes the lock file; it gets the table's permissions and group,
    // not the umask's, so the second player's save opens the same lock and is saved too.
    if (::geteuid() != 0)
        QSKIP("changing user needs root");
    constexpr gid_t Group = 4242;
    const auto as = [](uid_t user) {
        return QStringList{QStringLiteral("--reuid=%1").arg(user), QStringLiteral("--regid=%1").arg(Group),
                           QStringLiteral("--clear-groups")};
    };
    constexpr uid_t First = 4243;
    constexpr uid_t Second = 4244;
    int exitCode = -1;
    runChild({}, {}, {}, &exitCode, as(First));
    if (exitCode != 2)
        QSKIP("the test programs cannot be run as another user here (a folder above them is private)");

    const QString folder = m_dir->filePath(QStringLiteral("group"));
    QVERIFY(QDir().mkpath(folder));
    QCOMPARE(::chmod(QFile::encodeName(m_dir->path()).constData(), 0755), 0);
    QCOMPARE(::chown(QFile::encodeName(folder).constData(), 0, Group), 0);
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0770), 0);
    const QString path = folder + QStringLiteral("/scores.txt");
    const QString lockPath = path + QStringLiteral(".lock");
    writeFile(path, nineRecords());
    QCOMPARE(::chown(QFile::encodeName(path).constData(), First, Group), 0);
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0660), 0);

    const mode_t umaskBefore = ::umask(077);
    QStringList outs;
    for (const auto &[player, cards] : {std::pair{First, 30}, std::pair{Second, 31}}) {
        outs << runChild({QStringLiteral("record"), path, QString::number(cards), QStringLiteral("1"),
                          QStringLiteral("0"), QStringLiteral("1000")},
                         {}, "P" + QByteArray::number(player) + '\n', &exitCode, as(player));
        if (exitCode != int(RecordingOutcome::Saved))
            break;
    }
    ::umask(umaskBefore);
    QVERIFY2(exitCode == int(RecordingOutcome::Saved), qPrintable(outs.join(u'\n')));
    QCOMPARE(namedRows(path).mid(0, 2), (QStringList{QStringLiteral("P4244 31 1:0"), QStringLiteral("P4243 30 1:0")}));
    struct stat lock = {};
    QCOMPARE(::stat(QFile::encodeName(lockPath).constData(), &lock), 0);
    QCOMPARE(lock.st_uid, First);
    QCOMPARE(lock.st_gid, Group);
    QCOMPARE(lock.st_mode & 07777, mode_t(0660));
#endif
}

QTEST_GUILESS_MAIN(tst_ScoreRecorder)
#include "tst_score_recorder.moc"
