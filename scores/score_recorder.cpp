// own
#include "score_recorder.h"

// project
#include "app_files.h"
#include "score_file.h"

// Qt
#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStorageInfo>
#include <QStringList>

// Std
#include <algorithm>

namespace {

// A save takes well under a second. A lock older than this was left by a copy
// that hung or died on another machine sharing the folder (a dead process on
// this machine is noticed at once).
constexpr int StaleLockMs = 60 * 1000;

// A copy writes its process into the lock file right after creating it. A lock
// file that names none and is older than this was left empty or damaged by a
// copy that died, and no copy holds it.
constexpr int UnnamedLockMs = 2000;

// How often a copy that waits for the lock lets its windows paint.
constexpr int WaitStepMs = 50;

QString plural(qint64 count, const char *one, const char *many)
{
    return count == 1 ? QString::fromLatin1(one) : QString::fromLatin1(many).arg(count);
}

// Who holds the lock, as its file says: "process 1234 on host", or empty when it names no one.
QString lockHolder(const QLockFile &lock)
{
    qint64 pid = 0;
    QString host;
    QString application;
    if (!lock.getLockInfo(&pid, &host, &application))
        return {};
    return host.isEmpty() ? QStringLiteral("process %1").arg(pid)
                          : QStringLiteral("process %1 on %2").arg(pid).arg(host);
}

// Removes a lock file that no live copy can be holding: one that names no
// process and is old enough that its maker would have written it by now. A lock
// file that names a process is QLockFile's to judge: a dead process on this
// machine frees it at once, a lock older than StaleLockMs frees it anyway.
// False when such a lock file is there and cannot be removed.
bool takeOverUnnamedLock(QLockFile &lock, const QString &lockPath)
{
    const QFileInfo info(lockPath);
    if (!info.exists() || !lockHolder(lock).isEmpty()
        || qAbs(info.lastModified().msecsTo(QDateTime::currentDateTime())) < UnnamedLockMs)
        return true;
    return lock.removeStaleLockFile();
}

QString lockFailure(const QLockFile &lock, const QString &lockPath, int waitMs, bool unremovable)
{
    const QString where = QDir::toNativeSeparators(lockPath);
    switch (lock.error()) {
    case QLockFile::LockFailedError: {
        const QString holder = lockHolder(lock);
        if (holder.isEmpty()) {
            return QStringLiteral("the lock file %1 does not say which copy of Zelvara holds it, and %2")
                .arg(where, unremovable ? QStringLiteral("it cannot be removed")
                                        : QStringLiteral("it was made too recently to be taken over"));
        }
        return QStringLiteral("another copy of Zelvara (%1) has been saving its high scores for more than %2 "
                              "seconds (it holds %3)")
            .arg(holder, QString::number(waitMs / 1000.0), where);
    }
    case QLockFile::PermissionError:
        return QStringLiteral("cannot create the lock file %1: permission denied").arg(where);
    default:
        // QLockFile keeps the system's reason to itself; the commonest one can be seen.
        if (QStorageInfo(QFileInfo(lockPath).absolutePath()).bytesAvailable() == 0)
            return QStringLiteral("cannot create the lock file %1: the disk is full").arg(where);
        return QStringLiteral("cannot create the lock file %1").arg(where);
    }
}

// Takes the lock, taking over one that no live copy holds. While another copy
// holds it, the windows keep painting (input waits) and the user is told.
bool takeLock(QLockFile &lock, const QString &lockPath, int waitMs, const ScoreRecordingDialogs &dialogs,
              bool *unremovable)
{
    const QDeadlineTimer deadline(waitMs);
    bool waiting = false;
    bool locked = false;
    for (;;) {
        *unremovable = !takeOverUnnamedLock(lock, lockPath);
        locked = lock.tryLock(0);
        if (locked || lock.error() != QLockFile::LockFailedError || deadline.hasExpired())
            break;
        if (!waiting && dialogs.reportWaiting) {
            waiting = true;
            const QString holder = lockHolder(lock);
            dialogs.reportWaiting(QStringLiteral("Another copy of Zelvara%1 is saving its high scores. Yours "
                                                 "will be saved as soon as it has finished.")
                                      .arg(holder.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(holder)));
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (lock.tryLock(int(qMin<qint64>(WaitStepMs, deadline.remainingTime())))) {
            locked = true;
            break;
        }
    }
    if (waiting)
        dialogs.reportWaiting(QString());
    return locked;
}

// What a save left out of the file, and where the file as it was is kept.
QString backupNotice(const ScoreFileContents &contents, qint64 namesCut, const QString &path, const QString &copyPath)
{
    const QString where = QDir::toNativeSeparators(path);
    QStringList what;
    if (contents.skippedLines > 0)
        what << plural(contents.skippedLines, "1 line could not be read", "%1 lines could not be read");
    if (contents.linesPastTable > 0)
        what << plural(contents.linesPastTable, "1 line came after the tenth record",
                       "%1 lines came after the tenth record");
    if (namesCut > 0)
        what << plural(namesCut, "1 name was too long or held characters the file does not keep",
                       "%1 names were too long or held characters the file does not keep");
    if (contents.cutShort)
        what << QStringLiteral("the file was longer than %1 MiB and was read only that far")
                    .arg(MaxScoreFileBytes / (qint64(1024) * 1024));
    return QStringLiteral("In %1, %2: the new table does not hold them. The file as it was is kept in %3.")
        .arg(where, what.join(QStringLiteral("; ")), QDir::toNativeSeparators(copyPath));
}

} // namespace

RecordingResult enterRunInScoreFile(const QString &path, const RunScore &run, const ScoreRecordingDialogs &dialogs,
                                    int lockWaitMs, const QString &fallbackPath)
{
    // A user's own table starts from the copy beside the program until their first save.
    const ScoresFile scores{path, fallbackPath};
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
    // as it was when the window opened: another copy may have saved since. A
    // file that cannot be read is said at once: a name asked for would be lost.
    const ScoreFileContents before = loadScoreFile(scores.pathToRead());
    if (!before.error.isEmpty())
        return fail(RecordingOutcome::Failed, before.error);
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
    QString error;
    if (!makeFolders(QFileInfo(path).absolutePath(), &error))
        return fail(RecordingOutcome::Failed,
                    QStringLiteral("%1, so %2 cannot be written.").arg(error, QDir::toNativeSeparators(path)));
    bool unremovable = false;
    if (!takeLock(lock, lockPath, lockWaitMs, dialogs, &unremovable)) {
        return fail(RecordingOutcome::Failed,
                    QStringLiteral("Cannot write %1: %2")
                        .arg(QDir::toNativeSeparators(path), lockFailure(lock, lockPath, lockWaitMs, unremovable)));
    }
    removeSaveLeftovers(path);
    const QString source = scores.pathToRead();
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

    // Whatever the new file will not hold as it stands now (lines that could
    // not be read, lines past the tenth record, names the file cannot keep
    // whole) may still mean something to a person: the file as it was is kept
    // in a copy of its own before it is replaced.
    const auto cut = std::count_if(now.records.cbegin(), now.records.cend(),
                                   [](const ScoreRecord &r) { return sanitisedScoreName(r.name) != r.name; });
    QString copyPath;
    if (now.dropsLines() || cut > 0) {
        copyPath = backUpScoreFile(source, &error);
        if (copyPath.isEmpty())
            return fail(RecordingOutcome::Failed, error);
    }
    if (!saveScoreFile(path, entered, &error))
        return fail(RecordingOutcome::Failed, error);
    lock.unlock();

    result.outcome = RecordingOutcome::Saved;
    result.table = entered;
    if (!copyPath.isEmpty() && dialogs.reportBackup)
        dialogs.reportBackup(backupNotice(now, cut, source, copyPath));
    // A lock file left behind would make the next save wait for this copy, which still runs.
    qint64 pid = 0;
    QString host;
    QString application;
    if (QFileInfo::exists(lockPath) && lock.getLockInfo(&pid, &host, &application)
        && pid == QCoreApplication::applicationPid() && dialogs.reportFailure) {
        dialogs.reportFailure(QStringLiteral("Your run was saved, but the lock file %1 could not be removed; the "
                                             "next save will wait for it. Remove it by hand.")
                                  .arg(QDir::toNativeSeparators(lockPath)));
    }
    return result;
}
