// own
#include "score_recorder.h"

// project
#include "durable_write.h"

// Qt
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QStringList>
#include <QTimer>

// Std
#include <utility>

namespace {

// How often a copy that waits for the lock tries again; the windows paint in between.
constexpr int WaitStepMs = 50;

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Why the table at path was not written, as the failure box says it.
QString cannotWrite(const QString &path, const QString &why)
{
    return QStringLiteral("Cannot write %1: %2").arg(native(path), why);
}

// Lets the windows paint (input waits) for a while.
void paintFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// What the file held that the new one does not hold as it was, in the words of the backup notice.
QStringList changedParts(const ScoreFileContents &contents, bool reordered)
{
    QStringList what = contents.notKept();
    // Said before the note that the file was read only so far, which stays last.
    if (reordered)
        what.insert(what.size() - (contents.cutShort ? 1 : 0),
                    QStringLiteral("the rows were not in rank order and are put in order"));
    return what;
}

} // namespace

ScoreRecorder::ScoreRecorder(ScoresFile file, ScoreRecordingDialogs dialogs, int lockWaitMs)
    : m_file(std::move(file))
    , m_dialogs(std::move(dialogs))
    , m_lockWaitMs(lockWaitMs)
{
}

RecordingResult ScoreRecorder::record(const RunScore &run)
{
    m_result = RecordingResult();
    m_notes.clear();
    m_backupPath.clear();
    m_durabilityNote.clear();

    // 1. Whether the run qualifies is decided against the file as it is now, not
    // as it was when the window opened: another copy may have saved since. A
    // file that cannot be read is said at once: a name asked for would be lost.
    ScoreFileContents before;
    HighScoreTable table;
    bool reordered = false;
    if (!readTable(m_file.pathToRead(), &before, &table, &reordered))
        return fail(RecordingOutcome::Failed, before.error);
    m_result.table = table;
    // So is a table whose links cannot be followed to where a save would write.
    if (!resolveTable())
        return m_result;

    // 2. The name, with no lock held: another copy may save meanwhile.
    QString typed;
    HighScoreTable entered = table;
    const bool qualifies = entered.enterRun(run, [&] {
        typed = m_dialogs.askName ? m_dialogs.askName() : QString();
        return typed;
    });
    if (!qualifies)
        return m_result;

    // 3. to 5. The folder, the file the save writes and the lock on it.
    QString error;
    if (!makeFolders(QFileInfo(m_file.path).absolutePath(), &error))
        return fail(RecordingOutcome::Failed,
                    QStringLiteral("%1, so %2 cannot be written.").arg(error, native(m_file.path)));
    if (!resolveTable() || !takeLock())
        return m_result;
    const qint64 otherNamesBefore = otherNames(m_target);

    // 6. Under the lock the table is read again, so that two copies saving at
    // once cannot write over each other's entries.
    removeSaveLeftovers(m_target);
    const QString source = m_file.pathToRead();
    ScoreFileContents now;
    if (!readTable(source, &now, &table, &reordered))
        return fail(RecordingOutcome::Failed, now.error);
    m_result.table = table;
    entered = table;
    if (!entered.enterRun(run, [&] { return typed; })) {
        return fail(RecordingOutcome::NoLongerQualifies,
                    QStringLiteral("Your run no longer ranks among the ten best in %1: another copy of Zelvara "
                                   "saved better runs while you typed your name.")
                        .arg(native(m_file.path)));
    }

    // 7. and 8. The file as it was, when the new one would not hold it as it stands; then the new file.
    if (!keepBackup(source, now, reordered) || !writeTable(entered))
        return m_result;

    // 9. and 10. The lock goes before any box is shown: another copy may be waiting for it.
    m_result.outcome = RecordingOutcome::Saved;
    m_result.table = entered;
    m_lock->release();
    if (otherNamesBefore > 0)
        m_notes << (otherNamesBefore == 1
                        ? QStringLiteral("%1 has another name (a hard link), which still holds the table as it was: "
                                         "only %1 holds the new one.")
                              .arg(native(m_target))
                        : QStringLiteral("%1 has %2 other names (hard links), which still hold the table as it was: "
                                         "only %1 holds the new one.")
                              .arg(native(m_target), QString::number(otherNamesBefore)));
    if (!m_notes.isEmpty() && m_dialogs.reportBackup)
        m_dialogs.reportBackup(m_notes.join(QStringLiteral("\n\n")));
    if (!m_durabilityNote.isEmpty() && m_dialogs.reportFailure)
        m_dialogs.reportFailure(m_durabilityNote);
    return m_result;
}

bool ScoreRecorder::readTable(const QString &source, ScoreFileContents *contents, HighScoreTable *table,
                              bool *reordered)
{
    *contents = loadScoreFile(source);
    if (!contents->error.isEmpty())
        return false;
    *table = HighScoreTable();
    table->load(contents->records);
    // A table put out of order by hand or by another program is ranked by the
    // table's own rule before a run is compared with its row 10: compared as it
    // stands, its best row could be dropped and a run that ranks never entered.
    *reordered = !table->isRanked();
    if (*reordered)
        table->rank();
    return true;
}

bool ScoreRecorder::resolveTable()
{
    // The lock and the backups lie beside the file that is written, so that
    // copies reaching one table through links take turns on the table itself.
    const TablePath table = resolveTablePath(m_file.path);
    if (!table.error.isEmpty()) {
        fail(RecordingOutcome::Failed, cannotWrite(m_file.path, table.error));
        return false;
    }
    m_target = table.target;
    return true;
}

bool ScoreRecorder::takeLock()
{
    // While another copy holds the lock, the windows keep painting (input
    // waits) and the user is told. Who holds it is not said: the system keeps
    // the lock and does not tell, and the lock file says nothing.
    m_lock = std::make_unique<ScoreLock>(m_target + QStringLiteral(".lock"), m_target);
    const QDeadlineTimer deadline(m_lockWaitMs);
    bool waiting = false;
    ScoreLock::Attempt attempt = m_lock->tryTake();
    while (attempt == ScoreLock::Attempt::Held && !deadline.hasExpired()) {
        if (!waiting && m_dialogs.reportWaiting) {
            waiting = true;
            m_dialogs.reportWaiting(QStringLiteral("Another copy of Zelvara is saving its high scores. Yours will be "
                                                   "saved as soon as it has finished."));
        }
        paintFor(int(qMin<qint64>(WaitStepMs, deadline.remainingTime())));
        attempt = m_lock->tryTake();
    }
    if (waiting)
        m_dialogs.reportWaiting(QString());
    if (attempt == ScoreLock::Attempt::Taken)
        return true;

    const QString why = attempt == ScoreLock::Attempt::Held
                            ? QStringLiteral("another copy of Zelvara has been saving its high scores for more than "
                                             "%1 seconds and holds the lock %2")
                                  .arg(QString::number(m_lockWaitMs / 1000.0), native(m_lock->path()))
                            : m_lock->problem();
    fail(RecordingOutcome::Failed, cannotWrite(m_file.path, why));
    return false;
}

bool ScoreRecorder::keepBackup(const QString &source, const ScoreFileContents &contents, bool reordered)
{
    // Whatever the new file will not hold as it stands now may still mean
    // something to a person: the file as it was is kept in a copy of its own,
    // whole and on the disk, before it is replaced. The copy goes beside the
    // file that is written, in a folder the user may write to (never beside
    // the table shipped with the program).
    const QStringList what = changedParts(contents, reordered);
    if (what.isEmpty())
        return true;
    const DurableWrite copy = backUpScoreFile(source, m_target);
    if (!copy.durable) {
        QString reason = QStringLiteral("Cannot keep a copy of %1: %2").arg(native(source), copy.reason);
        if (copy.placed)
            reason += QStringLiteral(" (the copy %1 may not survive a power cut)").arg(native(copy.path));
        fail(RecordingOutcome::Failed, reason);
        return false;
    }
    m_backupPath = copy.path;
    m_notes << QStringLiteral("In %1, %2: the new table does not hold them as they were. The file as it was is kept "
                              "in %3.")
                   .arg(native(source), what.join(QStringLiteral("; ")), native(copy.path));
    if (!copy.groupNote.isEmpty())
        m_notes << copy.groupNote + QLatin1Char('.');
    return true;
}

bool ScoreRecorder::writeTable(const HighScoreTable &table)
{
    const DurableWrite save = saveScoreFile(m_target, table);
    if (!save.placed) {
        // A copy made for this save holds the table as it was; it is named, so
        // that a second try, which makes one more, leaves none unnamed.
        QString why = cannotWrite(m_file.path, save.reason);
        if (!m_backupPath.isEmpty())
            why += QStringLiteral(". A copy of it as it was is kept in %1").arg(native(m_backupPath));
        fail(RecordingOutcome::Failed, why);
        return false;
    }
    if (!save.groupNote.isEmpty())
        m_notes << save.groupNote + QLatin1Char('.');
    // Once the new file is in place the run is saved, whatever follows.
    if (!save.durable)
        m_durabilityNote = QStringLiteral("Your run was saved in %1, but it may not survive a power cut: %2.")
                               .arg(native(m_file.path), save.reason);
    return true;
}

void ScoreRecorder::releaseLock()
{
    if (m_lock)
        m_lock->release();
}

RecordingResult ScoreRecorder::fail(RecordingOutcome outcome, const QString &reason)
{
    // The lock goes before the box is shown: another copy may be waiting for it.
    releaseLock();
    m_result.outcome = outcome;
    if (m_dialogs.reportFailure)
        m_dialogs.reportFailure(reason + QStringLiteral("\nThe high scores were not updated."));
    return m_result;
}

RecordingResult enterRunInScoreFile(const QString &path, const RunScore &run, const ScoreRecordingDialogs &dialogs,
                                    int lockWaitMs, const QString &fallbackPath)
{
    // A user's own table starts from the copy beside the program until their first save.
    return ScoreRecorder(ScoresFile{path, fallbackPath}, dialogs, lockWaitMs).record(run);
}
