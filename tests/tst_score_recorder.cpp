// project
#include "score_file.h"
#include "score_recorder.h"
#include "test_scores.h"
#include "test_support.h"

// Qt
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Platform
#include <sys/stat.h>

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
    void lockFileLeftBehind_data();
    void lockFileLeftBehind();
    void lockHeldByAnotherCopy_data();
    void lockHeldByAnotherCopy();
    void firstSaveOfAUsersOwnTable();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

void tst_ScoreRecorder::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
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
                                                      << QStringList{cutName + " 40 1:1", "Ada 52 2:10", next}
                                                      << "1 name was too long or held characters the file does not keep"
                                                      << "";
    QTest::newRow("a pipe") << "pipe" << QByteArray() << QStringList{} << ""
                            << "it is not a regular file";
    QTest::newRow("a link to a device") << "device link" << QByteArray() << QStringList{} << ""
                                        << "it is not a regular file";
    QTest::newRow("a link that loops") << "loop" << QByteArray() << QStringList{} << ""
                                       << "it is not a regular file";
}

void tst_ScoreRecorder::saveKeepsWhatTheFileHeld()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, rows);
    QFETCH(QString, notice);
    QFETCH(QString, failure);

    if (file == QLatin1String("pipe")) {
        QCOMPARE(::mkfifo(QFile::encodeName(m_path).constData(), 0600), 0);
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
    const QString lockPath = m_path + QStringLiteral(".lock");
    bool lockedWhileReporting = false;
    dialogs.reportFailure = [&](const QString &text) {
        failures << text;
        lockedWhileReporting |= QFileInfo::exists(lockPath);
    };
    dialogs.reportBackup = [&](const QString &text) {
        backups << text;
        lockedWhileReporting |= QFileInfo::exists(lockPath);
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

void tst_ScoreRecorder::lockFileLeftBehind_data()
{
    QTest::addColumn<QByteArray>("content"); // of the lock file; "live" for one this process holds
    QTest::addColumn<int>("ageMs");          // how old the lock file is
    QTest::addColumn<bool>("saved");         // within a second of waiting

    // A lock file that no live copy can hold is taken over at once: empty or damaged and
    // older than a copy takes to write it, or naming a process that has ended.
    QTest::newRow("empty") << QByteArray() << 5000 << true;
    QTest::newRow("garbage") << QByteArray("\x01\x02 not a lock\n") << 5000 << true;
    QTest::newRow("a process that has ended") << QByteArray("dead") << 0 << true;
    // One just made may still be written by its copy; a live copy's lock is waited for.
    QTest::newRow("empty, just made") << QByteArray() << 0 << false;
    QTest::newRow("held by a live copy") << QByteArray("live") << 0 << false;
}

void tst_ScoreRecorder::lockFileLeftBehind()
{
    QFETCH(QByteArray, content);
    QFETCH(int, ageMs);
    QFETCH(bool, saved);

    writeFile(m_path, nineRecords());
    const QByteArray before = readAll(m_path);
    const QString lockPath = m_path + QStringLiteral(".lock");
    QLockFile live(lockPath);
    QString holder;
    if (content == "live") {
        QVERIFY(live.tryLock(0));
        holder = QStringLiteral("process %1").arg(QCoreApplication::applicationPid());
    } else {
        if (content == "dead") {
            // A lock file as this machine writes it, naming a process that has ended.
            QProcess ended;
            ended.start(QStringLiteral("true"), {});
            QVERIFY(ended.waitForStarted(10000));
            const qint64 pid = ended.processId();
            QVERIFY(ended.waitForFinished(10000));
            QVERIFY(live.tryLock(0));
            QByteArray written = readAll(lockPath);
            live.unlock();
            content = QByteArray::number(pid) + written.mid(written.indexOf('\n'));
        }
        writeFile(lockPath, content);
        QFile lockFile(lockPath);
        QVERIFY(lockFile.open(QIODevice::ReadWrite));
        QVERIFY(lockFile.setFileTime(QDateTime::currentDateTime().addMSecs(-ageMs), QFileDevice::FileModificationTime));
    }

    QStringList failures;
    QStringList waits;
    ScoreRecordingDialogs dialogs;
    dialogs.askName = [] { return QStringLiteral("New"); };
    dialogs.reportFailure = [&](const QString &text) { failures << text; };
    dialogs.reportWaiting = [&](const QString &text) { waits << text; };
    const RecordingOutcome outcome = enterRunInScoreFile(m_path, {30, 1, 0}, dialogs, 1000).outcome;

    if (saved) {
        QCOMPARE(outcome, RecordingOutcome::Saved);
        QCOMPARE(failures, QStringList());
        QCOMPARE(loadScoreFile(m_path).records.first().name, QStringLiteral("New"));
        QCOMPARE(entries(m_dir->path()), QStringList{QStringLiteral("scores.txt")});
        return;
    }
    // Waited for while the windows paint, said while it lasts, then reported with what was found.
    QCOMPARE(outcome, RecordingOutcome::Failed);
    QCOMPARE(readAll(m_path), before);
    QCOMPARE(waits.size(), 2);
    QVERIFY2(waits[0].contains(QLatin1String("is saving its high scores")), qPrintable(waits[0]));
    QCOMPARE(waits[1], QString());
    QCOMPARE(failures.size(), 1);
    QVERIFY2(failures[0].contains(QDir::toNativeSeparators(lockPath)), qPrintable(failures[0]));
    if (!holder.isEmpty())
        QVERIFY2(failures[0].contains(holder) && waits[0].contains(holder), qPrintable(failures[0]));
    else
        QVERIFY2(failures[0].contains(QLatin1String("does not say which copy"))
                     && failures[0].contains(QLatin1String("too recently")),
                 qPrintable(failures[0]));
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
    QCOMPARE(entries(m_dir->path()), QStringList{QStringLiteral("scores.txt")});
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
    QFETCH(int, lockWaitMs);
    QFETCH(bool, releasedInTime);

    writeFile(m_path, nineRecords());
    const QByteArray before = readAll(m_path);
    QLockFile lock(m_path + QStringLiteral(".lock"));
    QVERIFY(lock.tryLock(0));
    OtherCopy copy(m_path, 30, 1, lockWaitMs);
    QVERIFY(copy.awaitPrompt());
    copy.answer(QStringLiteral("Waiter"));
    QTest::qWait(600);
    QCOMPARE(copy.running(), releasedInTime);
    lock.unlock();

    if (releasedInTime) {
        QCOMPARE(copy.finish(), RecordingOutcome::Saved);
        QCOMPARE(loadScoreFile(m_path).records.first().name, QStringLiteral("Waiter"));
    } else {
        QCOMPARE(copy.finish(), RecordingOutcome::Failed);
        QCOMPARE(readAll(m_path), before);
        QVERIFY2(copy.output().contains(QLatin1String("failure: Cannot write ")), qPrintable(copy.output()));
    }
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

QTEST_GUILESS_MAIN(tst_ScoreRecorder)
#include "tst_score_recorder.moc"
