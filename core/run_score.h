#ifndef ZELVARA_RUN_SCORE_H
#define ZELVARA_RUN_SCORE_H

#include <QtGlobal>

/// What a run scored: the cards named right, then the memorisation time. Runs and the
/// rows of the high-score table are ranked by these numbers.
struct RunScore
{
    qint16 cards = 0;
    qint16 minutes = 0;
    qint16 seconds = 0;
};

#endif
