#ifndef ZELVARA_SCORE_LOCK_H
#define ZELVARA_SCORE_LOCK_H

#include <QString>

/// The lock that copies of the program saving into one table take turns on: a small file beside the table that
/// names the process and machine holding it. Whatever else stands at its path (a pipe, a device, a link, a folder,
/// a huge or unreadable file) never blocks or hangs the program: no copy makes such a thing, so it is taken over.
class ScoreLock
{
public:
    /// How an attempt to take the lock ended.
    enum class Attempt {
        Taken,  ///< This copy holds the lock.
        Held,   ///< Another copy holds it, or one may be writing it right now; try again later.
        Failed, ///< It cannot be taken: problem() says why and what the user can do.
    };

    /// A lock file that names no process and is younger than this may still be being written by its copy.
    static constexpr int UnnamedLockMs = 2000;
    /// A save takes well under a second: a lock older than this was left by a copy that hung or died on
    /// another machine sharing the folder (a dead process on this machine is noticed at once).
    static constexpr int StaleLockMs = 60 * 1000;

    explicit ScoreLock(QString path);
    ~ScoreLock();
    ScoreLock(const ScoreLock &) = delete;
    ScoreLock &operator=(const ScoreLock &) = delete;

    /// One attempt, never waiting: takes the lock, taking over one that no live copy can hold.
    Attempt tryTake();

    /// Lets the lock go; false when its file could not be removed (the next save would wait for it).
    bool release();

    /// The lock file's path.
    QString path() const { return m_path; }

    /// Who holds the lock, as its file says: "process 1234 on host", or empty when it names no one.
    QString holder() const { return m_holder; }

    /// Why the last attempt failed.
    QString problem() const { return m_problem; }

private:
    enum class Creation { Made, Exists, Failed };

    Creation createLock();
    Attempt takeOver();

    QString m_path;
    QString m_holder;
    QString m_problem;
    int m_fd = -1; ///< Open on the lock file while it is held (POSIX), so that no copy takes it over meanwhile.
    bool m_held = false;
};

#endif // ZELVARA_SCORE_LOCK_H
