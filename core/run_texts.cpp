/*
 * Builds each run text in two forms: what a label shows and what a screen reader says. The inputs
 * are counts, positions, times and cards. Clock parts follow the two-digit rule, and the spoken
 * forms add a prefix, a card name from the catalogue, or commas between the parts.
 */
#include "run_texts.h"

#include "memorisation_clock.h"

#include <QStringList>

ClockText clockText(qint16 minutes, qint16 seconds)
{
    ClockText text{TwoDigit(minutes), TwoDigit(seconds), QString()};
    // Said whole, not as "05", ":" and "07".
    text.spoken = text.minutes + QLatin1Char(':') + text.seconds;
    return text;
}

RunText dealNumberText(qint16 number)
{
    // Example: 7 is shown as "7" and said as "Card 7".
    const QString shown = QString::number(number);
    return {shown, QStringLiteral("Card ") + shown};
}

QString dealSpoken(CardValue card, qint16 number)
{
    return QStringLiteral("%1, card %2 of %3")
        .arg(CardCatalogue::spokenName(card), QString::number(number), QString::number(CardCatalogue::DeckSize));
}

RunText recallPositionText(qint16 position)
{
    const QString shown = QString::number(position);
    return {shown, QStringLiteral("Select card ") + shown};
}

RunText cardsCorrectText(qint16 cards)
{
    const QString shown = QString::number(cards);
    return {shown, QStringLiteral("Cards memorized: ") + shown};
}

RunText verdictText(Verdict verdict, qint16 position, CardValue shown, bool over, qint16 nextPosition)
{
    // A None verdict leaves shown empty, so only spoken gets text.
    RunText text;
    switch (verdict) {
    case Verdict::Correct:
        text = {QStringLiteral("Correct"), QStringLiteral("Correct")};
        break;
    case Verdict::Incorrect:
        text.shown = QStringLiteral("Incorrect");
        text.spoken = QStringLiteral("Incorrect. Card %1 was %2")
                          .arg(QString::number(position), CardCatalogue::spokenName(shown));
        break;
    case Verdict::None:
        text.spoken = QStringLiteral("No card picked");
        break;
    }
    // Said before the boxes that end the run, which a screen reader then reads as dialogs;
    // while the recall goes on, where it goes on.
    if (!over)
        text.spoken += QStringLiteral(". Select card %1").arg(nextPosition);
    // Example: Correct, not over, next 4 is said "Correct. Select card 4"; None, not over, next 4
    // is "No card picked. Select card 4".
    return text;
}

// The count is compared with the deck size, so 51 right gives "You have memorized 51 cards
// correctly."
QString resultMessage(qint16 cardsCorrect)
{
    // Only a deck named right all through is congratulated; positions passed with no card
    // selected are not correct picks.
    return cardsCorrect == CardCatalogue::DeckSize
               ? QStringLiteral("Congratulations, you have memorized 1 deck of cards correctly.")
               : QStringLiteral("You have memorized %1 cards correctly.").arg(cardsCorrect);
}

ScoreRowText scoreRowText(int place, const QString &name, qint16 cards, qint16 minutes, qint16 seconds)
{
    ScoreRowText row{QString::number(cards), clockText(minutes, seconds), QString()};
    const QString number = QString::number(place);
    // A row only counts as empty when the name, the cards and both time parts are all empty or
    // zero; it is said as "3, empty", with no cards or time.
    if (name.isEmpty() && cards == 0 && minutes == 0 && seconds == 0) {
        row.spoken = number + QStringLiteral(", empty");
        return row;
    }
    QStringList parts{number};
    if (!name.isEmpty())
        parts << name;
    // Example: place 2, no name, 1 card, 0:45 is said "2, 1 card, 00:45"; 52 cards would read "52
    // cards".
    parts << (cards == 1 ? QStringLiteral("1 card") : row.cards + QStringLiteral(" cards")) << row.time.spoken;
    row.spoken = parts.join(QStringLiteral(", "));
    return row;
}
