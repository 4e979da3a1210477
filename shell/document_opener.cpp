#include "document_opener.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>

extern char **environ; // NOLINT(readability-redundant-declaration): POSIX declares it nowhere

namespace {

// How often an opener still running is asked whether it has ended.
constexpr int PollMilliseconds = 100;

// xdg-open's status when the file it was given does not exist.
constexpr int StatusFileMissing = 2;

QString executable(const QString &program)
{
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo file(program);
        return file.isFile() && file.isExecutable() ? file.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(program);
}

// Starts the program with the target as its one argument, in a process group of its own so
// that a Ctrl+C meant for this program never reaches the viewer. 0 when it did not start.
pid_t spawn(const QString &program, const QString &target)
{
    QByteArray programBytes = QFile::encodeName(program);
    QByteArray targetBytes = QFile::encodeName(target);
    char *argv[] = {programBytes.data(), targetBytes.data(), nullptr};
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0)
        return 0;
    sigset_t noSignals;
    sigemptyset(&noSignals);
    posix_spawnattr_setsigmask(&attributes, &noSignals);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, programBytes.constData(), nullptr, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    return error == 0 ? pid : 0;
}

} // namespace

DocumentOpener::DocumentOpener(QObject *parent)
    : QObject(parent)
{
}

// Openers still running are left alone: they and their viewers outlive this program.
DocumentOpener::~DocumentOpener() = default;

void DocumentOpener::open(const QString &target)
{
    const QString opener = executable(m_program);
    const pid_t pid = opener.isEmpty() ? 0 : spawn(opener, target);
    if (pid == 0) {
        Q_EMIT failed(target, Failure::NoProgram);
        return;
    }
    // Its status is asked for now and then rather than waited for: the opener may wait for
    // the viewer it starts, as long as the user reads.
    auto *poll = new QTimer(this);
    poll->setInterval(PollMilliseconds);
    connect(poll, &QTimer::timeout, this, [this, poll, pid, target] {
        int status = 0;
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == 0)
            return;
        poll->deleteLater();
        poll->stop();
        const bool exited = ended > 0 && WIFEXITED(status);
        if (exited && WEXITSTATUS(status) == 0)
            return;
        const bool fileMissing = exited && WEXITSTATUS(status) == StatusFileMissing;
        Q_EMIT failed(target, fileMissing ? Failure::Missing : Failure::NoProgram);
    });
    poll->start();
}

void DocumentOpener::openFile(const QString &path)
{
    // The document may still go between this check and the opener's; its status then says so.
    if (!QFileInfo::exists(path)) {
        Q_EMIT failed(path, Failure::Missing);
        return;
    }
    open(path);
}
