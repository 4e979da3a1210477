#ifndef ZELVARA_SCORE_LOCK_H
#define ZELVARA_SCORE_LOCK_H

#include <QString>
#include <QtGlobal>

/// The lock that copies of the program saving into one table take turns on: a lock the system keeps on a file
/// beside the table, for the copy that took it, and lets go when that copy closes it or ends, however it ends.
/// The file is never removed and nothing is written into it; whatever it holds is never read.
class ScoreLock
{
public:
    /// How an attempt to take the lock ended.
    enum class Attempt {
        Taken,  ///< This copy holds the lock.
        Held,   ///< Another copy holds it; try again later.
        Failed, ///< It cannot be taken: problem() says why and what the user can do.
    };

    /// A lock on the file at @p path, which guards the table at @p table: a lock file made new gets the table's
    /// read and write permissions and its group, so that whoever may save into the table may take the lock.
    ScoreLock(QString path, QString table);
    ~ScoreLock();
    ScoreLock(const ScoreLock &) = delete;
    ScoreLock &operator=(const ScoreLock &) = delete;

    /// One attempt, never waiting.
    Attempt tryTake();

    /// Lets the lock go (the system drops it with the file's handle); the file stays for the next save.
    void release();

    /// The lock file's path.
    QString path() const { return m_path; }

    /// Why the last attempt failed, with what the user can do.
    QString problem() const { return m_problem; }

private:
    bool open();

    QString m_path;
    QString m_table;
    QString m_problem;
#ifdef Q_OS_WIN
    Qt::HANDLE m_handle = nullptr; ///< Open on the lock file from the first attempt until the lock is let go.
#else
    int m_fd = -1; ///< Open on the lock file from the first attempt until the lock is let go.
#endif
    bool m_held = false;
};

#endif // ZELVARA_SCORE_LOCK_H
