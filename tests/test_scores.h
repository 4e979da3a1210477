#ifndef ZELVARA_TEST_SCORES_H
#define ZELVARA_TEST_SCORES_H

// Helpers for the tests of the scores store and of what records through it.

#include "high_score_table.h"
#include "score_file.h"

#include <QByteArray>
#include <QString>
#include <QTest>

/// A record of the table; the name is UTF-8.
inline ScoreRecord rec(const char *name, qint16 cards, qint16 minutes, qint16 seconds)
{
    return {QString::fromUtf8(name), cards, minutes, seconds};
}

/// A scores file of the fixtures folder (tests/data/scores).
inline QString fixture(const QString &name)
{
    return QStringLiteral(TEST_DATA_DIR "/scores/") + name;
}

/// The given number of records with no name and no score, as scores.txt holds them.
inline QByteArray emptyRecords(int count)
{
    return QByteArray("\"\",0,0,0\r\n").repeated(count);
}

/// Records and run scores in failure messages.
inline char *toString(const ScoreRecord &r)
{
    return QTest::toString(
        QStringLiteral("{\"%1\", %2, %3, %4}").arg(r.name).arg(r.cards).arg(r.minutes).arg(r.seconds));
}

inline char *toString(const RunScore &s)
{
    return QTest::toString(QStringLiteral("%1 cards %2:%3").arg(s.cards).arg(s.minutes).arg(s.seconds));
}

#endif
