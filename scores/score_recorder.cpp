// own
#include "score_recorder.h"

// project
#include "score_file.h"

// Qt
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStringList>

namespace {

// A save takes well under a second. A lock older than this was left by a copy
// that hung or died on another machine sharing the folder (a dead process on
// this machine is noticed at once).
constexpr int StaleLockMs = 60 * 1000;

QString lockFailure(const QLockFile &lock, const QString &lockPath, int waitMs)
{
    const QString where = QDir::toNativeSeparators(lockPath);
    switch (lock.error()) {
    case QLockFile::LockFailedError:
        return QStringLiteral("another copy of Zelvara has been saving its high scores for more than %1 seconds "
                              "(it holds %2)")
            .arg(QString::number(waitMs / 1000.0), where);
    case QLockFile::PermissionError:
        return QStringLiteral("cannot create the lock file %1: permission denied").arg(where);
    default:
        return QStringLiteral("cannot create the lock file %1").arg(where);
    }
}

QString backupNotice(const ScoreFileContents &contents, const QString &path, const QString &backupPath)
{
    const QString where = QDir::toNativeSeparators(path);
    QStringList what;
    const qint64 lines = contents.skippedLines - (contents.cutShort ? 1 : 0);
    if (lines > 0)
        what << (lines == 1 ? QStringLiteral("1 line of %1 could not be read").arg(where)
                            : QStringLiteral("%1 lines of %2 could not be read").arg(QString::number(lines), where));
    if (contents.cutShort)
        what << QStringLiteral("%1 is longer than %2 MiB and was read only that far")
                    .arg(where, QString::number(MaxScoreFileBytes / (qint64(1024) * 1024)));
    return QStringLiteral("%1. The file as it was is kept in %2.")
        .arg(what.join(QStringLiteral("; ")), QDir::toNativeSeparators(backupPath));
}

} // namespace

RecordingResult enterRunInScoreFile(const QString &path, const RunScore &run, const ScoreRecordingDialogs &dialogs,
                                    int lockWaitMs, const QString &fallbackPath)
{
    // A user's own table starts from the copy beside the program until their first save.
    const auto tableNow = [&] { return fallbackPath.isEmpty() || QFileInfo::exists(path) ? path : fallbackPath; };
    RecordingResult result;
    // The lock is taken only once the name is known, and let go before any box is shown.
    const QString lockPath = path + QStringLiteral(".lock");
    QLockFile lock(lockPath);
    lock.setStaleLockTime(StaleLockMs);
    const auto fail = [&](RecordingOutcome outcome, const QString &reason) {
        lock.unlock();
        result.outcome = outcome;
        if (dialogs.reportFailure)
            dialogs.reportFailure(reason + QStringLiteral("\nThe high scores were not updated."));
        return result;
    };

    // Whether the run qualifies is decided against the file as it is now, not
    // as it was when the window opened: another copy may have saved since.
    const ScoreFileContents before = loadScoreFile(tableNow());
    result.table.load(before.records);
    HighScoreTable entered = result.table;
    QString typed;
    const auto askName = [&] {
        typed = dialogs.askName ? dialogs.askName() : QString();
        return typed;
    };
    if (!entered.enterRun(run, askName))
        return result;

    // No lock is held while the name is typed. From here on the lock is held
    // for the read, the insertion and the write, so that two copies saving at
    // once cannot write over each other's entries. The lock lies beside the file,
    // so the first save of a user's own table makes its folder first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!lock.tryLock(lockWaitMs)) {
        return fail(RecordingOutcome::Failed,
                    QStringLiteral("Cannot write %1: %2")
                        .arg(QDir::toNativeSeparators(path), lockFailure(lock, lockPath, lockWaitMs)));
    }
    const QString source = tableNow();
    const ScoreFileContents now = loadScoreFile(source);
    if (!now.error.isEmpty())
        return fail(RecordingOutcome::Failed, now.error);
    result.table = HighScoreTable();
    result.table.load(now.records);
    entered = result.table;
    if (!entered.enterRun(run, [&] { return typed; })) {
        return fail(RecordingOutcome::NoLongerQualifies,
                    QStringLiteral("Your run no longer ranks among the ten best in %1: another copy of Zelvara "
                                   "saved better runs while you typed your name.")
                        .arg(QDir::toNativeSeparators(path)));
    }

    // Lines the reader could not make sense of may still mean something to a
    // person: the file as it was is kept before it is replaced.
    const QString backupPath = path + QStringLiteral(".bak");
    QString error;
    if (now.skippedLines > 0 && !copyScoreFile(source, backupPath, &error))
        return fail(RecordingOutcome::Failed, error);
    if (!saveScoreFile(path, entered, &error))
        return fail(RecordingOutcome::Failed, error);
    lock.unlock();

    result.outcome = RecordingOutcome::Saved;
    result.table = entered;
    if (now.skippedLines > 0 && dialogs.reportBackup)
        dialogs.reportBackup(backupNotice(now, source, backupPath));
    return result;
}
