#ifndef ZELVARA_RUN_TEXTS_H
#define ZELVARA_RUN_TEXTS_H

// Every text of a run, as a window shows it and as a screen reader says it, made in one
// place so that a test of the core reads what a person will see and hear.

#include "card_catalogue.h"

#include <QString>
#include <QtGlobal>

/// A value as a window shows it, and as a screen reader says it.
struct RunText
{
    QString shown;
    QString spoken;

    friend bool operator==(const RunText &, const RunText &) = default;
};

/// A time as the clock labels show it ("05", "07") and as it is said ("05:07").
struct ClockText
{
    QString minutes;
    QString seconds;
    QString spoken;

    friend bool operator==(const ClockText &, const ClockText &) = default;
};

/// The memorisation time: both parts by the two-digit rule, said whole.
ClockText clockText(qint16 minutes, qint16 seconds);

/// The number of a dealt card, shown under it ("1") and said ("Card 1").
RunText dealNumberText(qint16 number);

/// What is said when a card is dealt: "Ace of spades, card 1 of 52".
QString dealSpoken(CardValue card, qint16 number);

/// The recall position, shown beside "Select card No:" and said ("Select card 2").
RunText recallPositionText(qint16 position);

/// The count of cards named right, shown ("3") and said ("Cards memorized: 3").
RunText cardsCorrectText(qint16 cards);

/// How a click of "Check Card" came out.
enum class Verdict {
    None,      ///< No card was selected, or the recall was over: nothing was judged.
    Correct,   ///< The pick was the card at the recall position.
    Incorrect, ///< It was not; the recall is over.
};

/// A verdict as the answer label shows it ("Correct", "Incorrect", or nothing) and as it is
/// said: with the true card after a wrong pick ("Incorrect. Card 3 was Ace of spades"), and
/// the next position while the recall goes on (". Select card 4").
RunText verdictText(Verdict verdict, qint16 position, CardValue shown, bool over, qint16 nextPosition);

/// The result message of a finished recall, shown in its box and said as it stands.
QString resultMessage(qint16 cardsCorrect);

/// A row of the high-score table as its labels show it ("52", "02" ":" "10") and as a screen
/// reader hears it whole: "1, Ada, 52 cards, 02:10". An empty name is left out. A row with no
/// run in it (no name, no cards, no time) is "2, empty": no run of 0 cards ever enters the
/// table, so such a row cannot pass for one.
struct ScoreRowText
{
    QString cards;
    ClockText time;
    QString spoken;

    friend bool operator==(const ScoreRowText &, const ScoreRowText &) = default;
};

/// The row at @p place (1 … 10) holding the run of @p name.
ScoreRowText scoreRowText(int place, const QString &name, qint16 cards, qint16 minutes, qint16 seconds);

#endif
