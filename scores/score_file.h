#ifndef ZELVARA_SCORE_FILE_H
#define ZELVARA_SCORE_FILE_H

#include <QList>
#include <QString>

/// One record of scores.txt: a name and the cards, minutes and seconds of a run.
struct ScoreRecord
{
    QString name;
    qint16 cards = 0;
    qint16 minutes = 0;
    qint16 seconds = 0;

    friend bool operator==(const ScoreRecord &, const ScoreRecord &) = default;
};

#endif // ZELVARA_SCORE_FILE_H
