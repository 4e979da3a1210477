// A second program that uses the scores store, for the tests that need one:
// another copy of the program recording a run, or a save that the system cuts
// short. It talks through stdin and stdout so a test can drive it step by step.
//
//   score_store_child record <path> <cards> <minutes> <seconds> [<lock wait ms>]
//       Records the run. At the name prompt it prints "name?" and reads the
//       name from a line of stdin. Prints "failure: …", "backup: …" and
//       "waiting: …" for the reports; exits with the outcome's number.
//   score_store_child record-runs <path> <name> <cards> [<cards> …]
//       Records one run of each number of cards in 1:00 under the name, one
//       after the other, as a player does; prints each outcome's number.
//   score_store_child hold-lock <path>
//       Takes the lock of the table at path as a save does, prints "held" (or
//       "failed: …"), and holds it until stdin is closed or the program is
//       killed.
//   score_store_child save-limited <path> <bytes>
//       Saves a full table to path while files may grow to at most <bytes>
//       (RLIMIT_FSIZE, SIGXFSZ ignored): the write is cut short as on a full
//       disk. Prints "error: …" and exits with 1 if the save failed. POSIX only.

// project
#include "high_score_table.h"
#include "score_file.h"
#include "score_lock.h"
#include "score_recorder.h"

// Qt
#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

// Std
#include <csignal>
#include <cstdio>
#include <string>

// Platform
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace {

void say(const QString &line)
{
    std::printf("%s\n", qUtf8Printable(line));
    std::fflush(stdout);
}

int record(const QStringList &args)
{
    const RunScore run{qint16(args.at(3).toInt()), qint16(args.at(4).toInt()), qint16(args.at(5).toInt())};
    const int lockWaitMs = args.size() > 6 ? args.at(6).toInt() : ScoreLockWaitMs;
    ScoreRecordingDialogs dialogs;
    dialogs.askName = [] {
        say(QStringLiteral("name?"));
        QTextStream in(stdin);
        return in.readLine();
    };
    dialogs.reportFailure = [](const QString &text) { say(QStringLiteral("failure: ") + text); };
    dialogs.reportBackup = [](const QString &text) { say(QStringLiteral("backup: ") + text); };
    dialogs.reportWaiting = [](const QString &text) { say(QStringLiteral("waiting: ") + text); };
    return int(enterRunInScoreFile(args.at(2), run, dialogs, lockWaitMs).outcome);
}

int recordRuns(const QStringList &args)
{
    ScoreRecordingDialogs dialogs;
    const QString &name = args.at(3);
    dialogs.askName = [&name] { return name; };
    dialogs.reportFailure = [](const QString &text) { say(QStringLiteral("failure: ") + text); };
    for (const QString &cards : args.mid(4)) {
        const RunScore run{qint16(cards.toInt()), 1, 0};
        say(QString::number(int(enterRunInScoreFile(args.at(2), run, dialogs).outcome)));
    }
    return 0;
}

int holdLock(const QStringList &args)
{
    ScoreLock lock(args.at(2) + QStringLiteral(".lock"), args.at(2));
    const ScoreLock::Attempt attempt = lock.tryTake();
    if (attempt != ScoreLock::Attempt::Taken) {
        say(attempt == ScoreLock::Attempt::Held ? QStringLiteral("failed: held") : "failed: " + lock.problem());
        return 1;
    }
    say(QStringLiteral("held"));
    QTextStream in(stdin);
    while (!in.readLine().isNull()) { }
    return 0;
}

#ifdef Q_OS_UNIX
int saveLimited(const QStringList &args)
{
    const rlim_t limit = args.at(3).toULongLong();
    const rlimit fileSize{limit, limit};
    if (std::signal(SIGXFSZ, SIG_IGN) == SIG_ERR || setrlimit(RLIMIT_FSIZE, &fileSize) != 0) {
        say(QStringLiteral("cannot limit the file size"));
        return 2;
    }
    HighScoreTable table;
    for (int row = 1; row <= HighScoreTable::RowCount; ++row)
        table.setRow(row, {QString(100, QChar(char16_t(u'a' + row))), qint16(60 - row), 1, 1});
    const DurableWrite save = saveScoreFile(args.at(2), table);
    if (save.durable)
        return 0;
    say(QStringLiteral("error: Cannot write %1: %2").arg(args.at(2), save.reason));
    return 1;
}
#endif

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() >= 6 && args.at(1) == QLatin1String("record"))
        return record(args);
    if (args.size() >= 5 && args.at(1) == QLatin1String("record-runs"))
        return recordRuns(args);
    if (args.size() == 3 && args.at(1) == QLatin1String("hold-lock"))
        return holdLock(args);
#ifdef Q_OS_UNIX
    if (args.size() == 4 && args.at(1) == QLatin1String("save-limited"))
        return saveLimited(args);
#endif
    say(QStringLiteral("usage: score_store_child record|record-runs|hold-lock|save-limited …"));
    return 2;
}
