/*
 * Range checks that stop the program through fatalError instead of letting a 16-bit counter wrap
 * or an index run outside its table.
 */
#include "checked.h"

#include "fatal_error.h"

#include <QString>

#include <limits>

qint16 checkedAdd(qint16 value, int delta, const char *what)
{
    // The sum is taken in int, so 32767 + 1 = 32768 is caught before it is narrowed back to
    // qint16.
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
