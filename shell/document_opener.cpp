#include "document_opener.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

#include <optional>

#ifdef Q_OS_WIN
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <string>
#else
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>

extern char **environ; // NOLINT(readability-redundant-declaration): POSIX declares it nowhere
#endif

namespace {

// How often an opener still running is asked whether it has ended.
constexpr int PollMilliseconds = 100;

// The opener's status when the file it was given does not exist (xdg-open's).
constexpr int StatusFileMissing = 2;

QString executable(const QString &program)
{
    if (program.contains(QLatin1Char('/')) || program.contains(QDir::separator())) {
        const QFileInfo file(program);
        return file.isFile() && file.isExecutable() ? file.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(program);
}

#ifdef Q_OS_WIN
using Started = HANDLE;

const wchar_t *wide(const QString &text)
{
    return reinterpret_cast<const wchar_t *>(text.utf16());
}

// One argument as the C runtime splits a command line: in quotes, each quote escaped and
// the backslashes before a quote or the closing one doubled.
QString quotedArgument(const QString &argument)
{
    QString quoted = QStringLiteral("\"");
    qsizetype backslashes = 0;
    for (const QChar c : argument) {
        if (c == QLatin1Char('\\')) {
            ++backslashes;
            continue;
        }
        const qsizetype doubled = c == QLatin1Char('"') ? backslashes * 2 + 1 : backslashes;
        quoted += QString(doubled, QLatin1Char('\\')) + c;
        backslashes = 0;
    }
    return quoted + QString(backslashes * 2, QLatin1Char('\\')) + QLatin1Char('"');
}

// Starts the program with the target as its one argument. Null when it did not start.
Started spawn(const QString &program, const QString &target)
{
    const QString native = QDir::toNativeSeparators(program);
    std::wstring line = (quotedArgument(native) + QLatin1Char(' ') + quotedArgument(target)).toStdWString();
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(wide(native), line.data(), nullptr, nullptr, FALSE, CREATE_NEW_PROCESS_GROUP, nullptr, nullptr,
                        &startup, &process))
        return nullptr;
    CloseHandle(process.hThread);
    return process.hProcess;
}

// The shell's own opener: the program the user chose for the document's type, or the
// browser for a web address. Its error dialogs are not shown: the failure is said here.
std::optional<DocumentOpener::Failure> shellOpen(const QString &target)
{
    const QString native = target.contains(QLatin1String("://")) ? target : QDir::toNativeSeparators(target);
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.lpVerb = L"open";
    info.lpFile = wide(native);
    info.nShow = SW_SHOWNORMAL;
    if (ShellExecuteExW(&info))
        return std::nullopt;
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
        return DocumentOpener::Failure::Missing;
    return DocumentOpener::Failure::NoProgram;
}
#else
using Started = pid_t;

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
#endif

// The opener's status once it has ended: nothing while it runs.
std::optional<int> endedWith(Started opener)
{
#ifdef Q_OS_WIN
    if (WaitForSingleObject(opener, 0) == WAIT_TIMEOUT)
        return std::nullopt;
    DWORD code = 0;
    const bool known = GetExitCodeProcess(opener, &code);
    CloseHandle(opener);
    return known ? int(code) : -1;
#else
    int status = 0;
    const pid_t ended = waitpid(opener, &status, WNOHANG);
    if (ended == 0)
        return std::nullopt;
    return ended > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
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
#ifdef Q_OS_WIN
    if (m_program.isEmpty()) {
        if (const std::optional<Failure> failure = shellOpen(target))
            Q_EMIT failed(target, *failure);
        return;
    }
#endif
    const QString opener = executable(m_program);
    const Started started = opener.isEmpty() ? Started{} : spawn(opener, target);
    if (started == Started{}) {
        Q_EMIT failed(target, Failure::NoProgram);
        return;
    }
    // Its status is asked for now and then rather than waited for: the opener may wait for
    // the viewer it starts, as long as the user reads.
    auto *poll = new QTimer(this);
    poll->setInterval(PollMilliseconds);
    connect(poll, &QTimer::timeout, this, [this, poll, started, target] {
        const std::optional<int> status = endedWith(started);
        if (!status)
            return;
        poll->deleteLater();
        poll->stop();
        if (*status == 0)
            return;
        Q_EMIT failed(target, *status == StatusFileMissing ? Failure::Missing : Failure::NoProgram);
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
