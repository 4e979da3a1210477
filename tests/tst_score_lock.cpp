// project
#include "score_lock.h"
#include "test_support.h"

// Qt
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Std
#include <optional>

// Platform
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::optional<struct stat> statusOf(const QString &path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return status;
}

} // namespace
#endif

class tst_ScoreLock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void copiesTakeTurns_data();
    void copiesTakeTurns();
    void killedHolderLeavesTheLockFree();
    void newLockFileCarriesTheTablesAccess_data();
    void newLockFileCarriesTheTablesAccess();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_table;
    QString m_lockPath;
};

void tst_ScoreLock::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_table = m_dir->filePath(QStringLiteral("scores.txt"));
    m_lockPath = m_table + QStringLiteral(".lock");
}

void tst_ScoreLock::copiesTakeTurns_data()
{
    QTest::addColumn<bool>("destroyed"); // how the first lets go: destroyed, or released

    QTest::newRow("released") << false;
    QTest::newRow("destroyed") << true;
}

void tst_ScoreLock::copiesTakeTurns()
{
    // Two opens of one lock file exclude each other even in one process, as two copies do;
    // once the first lets go, however, the second takes it. The file stays, empty.
    QFETCH(bool, destroyed);

    auto first = std::make_unique<ScoreLock>(m_lockPath, m_table);
    ScoreLock second(m_lockPath, m_table);
    QCOMPARE(first->tryTake(), ScoreLock::Attempt::Taken);
    QCOMPARE(second.tryTake(), ScoreLock::Attempt::Held);
    QCOMPARE(second.problem(), QString());
    QCOMPARE(second.tryTake(), ScoreLock::Attempt::Held);
    if (destroyed)
        first.reset();
    else
        first->release();
    QCOMPARE(second.tryTake(), ScoreLock::Attempt::Taken);
    if (!destroyed)
        QCOMPARE(first->tryTake(), ScoreLock::Attempt::Held);
    second.release();
    ScoreLock third(m_lockPath, m_table);
    QCOMPARE(third.tryTake(), ScoreLock::Attempt::Taken);
    QVERIFY(QFileInfo(m_lockPath).isFile());
    QCOMPARE(QFileInfo(m_lockPath).size(), 0);
}

void tst_ScoreLock::killedHolderLeavesTheLockFree()
{
    // A copy killed while it holds the lock (SIGKILL, or TerminateProcess on Windows: nothing
    // of it runs to let go) leaves the lock free at once: the next attempt takes it, with
    // nothing judged or waited for.
    QProcess holder;
    holder.start(QStringLiteral(SCORE_STORE_CHILD), {QStringLiteral("hold-lock"), m_table});
    QVERIFY(holder.waitForReadyRead(30000));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("held"));
    ScoreLock mine(m_lockPath, m_table);
    QCOMPARE(mine.tryTake(), ScoreLock::Attempt::Held);

    holder.kill();
    QVERIFY(holder.waitForFinished(30000));
    QCOMPARE(holder.exitStatus(), QProcess::CrashExit);
    QCOMPARE(mine.tryTake(), ScoreLock::Attempt::Taken);
    QVERIFY(QFileInfo(m_lockPath).isFile());
}

void tst_ScoreLock::newLockFileCarriesTheTablesAccess_data()
{
    QTest::addColumn<int>("tableMode"); // -1: no table yet
    QTest::addColumn<int>("lockMode");  // of a lock file already there; -1: none
    QTest::addColumn<int>("umask");
    QTest::addColumn<bool>("otherGroup"); // the table belongs to a group this user is not in
    QTest::addColumn<int>("expected");    // the lock file's mode afterwards

    // Whoever may save into the table may open its lock, whatever the umask of the copy
    // that made it: a lock only its maker may open would stop every other user's save.
    QTest::newRow("a table a group shares, umask 077") << 0660 << -1 << 077 << false << 0660;
    QTest::newRow("a table everyone may write, umask 077") << 0666 << -1 << 077 << false << 0666;
    QTest::newRow("a table everyone may read, umask 077") << 0644 << -1 << 077 << false << 0644;
    // Never wider than the table, nor executable.
    QTest::newRow("a private table, umask 022") << 0600 << -1 << 022 << false << 0600;
    QTest::newRow("an executable table") << 0755 << -1 << 077 << false << 0644;
    // No table yet: the new table will have the default for a new file, and so has its lock.
    QTest::newRow("no table yet, umask 022") << -1 << -1 << 022 << false << 0644;
    QTest::newRow("no table yet, umask 077") << -1 << -1 << 077 << false << 0600;
    // A lock file already there is left as it is.
    QTest::newRow("a lock file already there") << 0666 << 0640 << 022 << false << 0640;
    QTest::newRow("a table of another group") << 0660 << -1 << 077 << true << 0660;
}

void tst_ScoreLock::newLockFileCarriesTheTablesAccess()
{
#ifndef Q_OS_UNIX
    QSKIP("POSIX permission bits, groups and umask");
#else
    QFETCH(int, tableMode);
    QFETCH(int, lockMode);
    QFETCH(int, umask);
    QFETCH(bool, otherGroup);
    QFETCH(int, expected);
    constexpr gid_t OtherGroup = 4242;
    if (otherGroup && ::geteuid() != 0)
        QSKIP("giving a file a group this user is not in needs root");

    if (tableMode >= 0) {
        writeFile(m_table, "\"Ada\",52,2,10\r\n");
        QCOMPARE(::chmod(QFile::encodeName(m_table).constData(), mode_t(tableMode)), 0);
        if (otherGroup)
            QCOMPARE(::chown(QFile::encodeName(m_table).constData(), uid_t(-1), OtherGroup), 0);
    }
    if (lockMode >= 0) {
        writeFile(m_lockPath, QByteArray());
        QCOMPARE(::chmod(QFile::encodeName(m_lockPath).constData(), mode_t(lockMode)), 0);
    }
    const gid_t group = otherGroup ? OtherGroup : tableMode >= 0 ? statusOf(m_table)->st_gid : ::getegid();

    const mode_t umaskBefore = ::umask(mode_t(umask));
    ScoreLock lock(m_lockPath, m_table);
    const ScoreLock::Attempt attempt = lock.tryTake();
    ::umask(umaskBefore);
    QCOMPARE(attempt, ScoreLock::Attempt::Taken);
    const std::optional<struct stat> status = statusOf(m_lockPath);
    QVERIFY(status);
    QCOMPARE(int(status->st_mode & 07777), expected);
    QCOMPARE(status->st_gid, group);
#endif
}

QTEST_GUILESS_MAIN(tst_ScoreLock)
#include "tst_score_lock.moc"
