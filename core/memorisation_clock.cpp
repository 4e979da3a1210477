/*
 * Advances a minutes-and-seconds clock by one second per call, reports reaching the 60:00 cap, and
 * pads each part below ten with a leading zero.
 */
#include "memorisation_clock.h"

#include "checked.h"

bool clockTick(qint16 &minutes, qint16 &seconds)
{
    seconds = checkedAdd(seconds, 1, "elapsed seconds");
    if (seconds != 60)
        return false;
    seconds = 0;
    minutes = checkedAdd(minutes, 1, "elapsed minutes");
    // The cap is tested only when the minutes change.
    return minutes == ClockCapMinutes;
}

QString TwoDigit(qint16 value)
{
    if (value >= 0 && value <= 9)
        return QLatin1Char('0') + QString::number(value);
    return QString::number(value);
}
