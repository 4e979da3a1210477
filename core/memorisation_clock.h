#ifndef ZELVARA_MEMORISATION_CLOCK_H
#define ZELVARA_MEMORISATION_CLOCK_H

#include <QString>
#include <QtGlobal>

/// The clock stops by itself at this many minutes.
inline constexpr qint16 ClockCapMinutes = 60;

/// Advances the clock by one second; returns true when this tick reached the 60:00 cap.
bool clockTick(qint16 &minutes, qint16 &seconds);

/// Minutes and seconds as shown: "00" … "09" for 0 … 9, plain decimal text otherwise.
QString TwoDigit(qint16 value);

#endif
