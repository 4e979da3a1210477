#ifndef ZELVARA_FATAL_ERROR_H
#define ZELVARA_FATAL_ERROR_H

#include <functional>

class QString;

/// Shows the report of an error the program cannot go on from (an error box, say).
using FatalErrorHandler = std::function<void(const QString &message)>;

/// Installs the handler that shows fatal errors to the user; none is installed at first.
void setFatalErrorHandler(FatalErrorHandler handler);

/// Writes one line to stderr: the program's name, then the message.
void writeReportLine(const QString &message);

/// Shows the message through the handler, writes it to stderr and exits with status 1.
[[noreturn]] void fatalError(const QString &message);

#endif
