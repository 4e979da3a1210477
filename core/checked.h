#ifndef ZELVARA_CHECKED_H
#define ZELVARA_CHECKED_H

#include <QtGlobal>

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

/// Returns value + delta, or stops the program if the sum leaves the 16-bit signed range.
qint16 checkedAdd(qint16 value, int delta, const char *what);

/// Returns index, or stops the program if it is not in 0 … size − 1.
int checkedIndex(int index, int size, const char *what);

#endif
