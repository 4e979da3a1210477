/*
 * Keeps one process-wide fatal-error handler; fatalError runs it when one is installed, then
 * always writes the stderr line and exits with failure.
 */
#include "fatal_error.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

FatalErrorHandler &handler()
{
    // Built on first use, and empty until set.
    static FatalErrorHandler h;
    return h;
}

} // namespace

void setFatalErrorHandler(FatalErrorHandler h)
{
    handler() = std::move(h);
}

void writeReportLine(const QString &message)
{
    std::fprintf(stderr, "zelvara: %s\n", qUtf8Printable(message));
    std::fflush(stderr);
}

void fatalError(const QString &message)
{
    if (handler())
        handler()(message);
    // Whatever the handler did, the program stops here.
    writeReportLine(message);
    std::exit(EXIT_FAILURE);
}
