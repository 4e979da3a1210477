#ifndef ZELVARA_CHECKED_H
#define ZELVARA_CHECKED_H

#include <QtGlobal>

/// Returns value + delta, or stops the program (fatalError) if the sum leaves the 16-bit signed range.
qint16 checkedAdd(qint16 value, int delta, const char *what);

/// Returns index, or stops the program (fatalError) if it is not in 0 … size − 1.
int checkedIndex(int index, int size, const char *what);

#endif
