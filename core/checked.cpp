#include "checked.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

FatalErrorHandler &handler()
{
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

qint16 checkedAdd(qint16 value, int delta, const char *what)
{
    const int sum = int(value) + delta;
    if (sum < std::numeric_limits<qint16>::min() || sum > std::numeric_limits<qint16>::max())
        fatalError(
            QStringLiteral("Internal error: %1 overflowed (%2 + %3).").arg(QLatin1String(what)).arg(value).arg(delta));
    return static_cast<qint16>(sum);
}

int checkedIndex(int index, int size, const char *what)
{
    if (index < 0 || index >= size)
        fatalError(QStringLiteral("Internal error: %1 %2 is outside 0 to %3.")
                       .arg(QLatin1String(what))
                       .arg(index)
                       .arg(size - 1));
    return index;
}
