#ifndef ZELVARA_DECK_MODULE_H
#define ZELVARA_DECK_MODULE_H

#include "card_catalogue.h"
#include "deck_shuffle.h"
#include "run_score.h"
#include "run_texts.h"

#include <QString>
#include <QStringList>

#include <optional>

/// The run: the values the windows share and the rules that change them; it outlives every
/// window. Its values are read through the accessors below, named as the design names them,
/// and only its own rules write them. Each step returns everything a window draws and says
/// for it; the windows pass on the user's clicks. The clock's timer belongs to the
/// memorisation window, but whether it runs is decided here.
class DeckModule
{
public:
    /// What one deal shows and says.
    struct Deal
    {
        CardValue card;  ///< The card dealt.
        QString picture; ///< Its picture file.
        RunText number;  ///< Its position in the deck, 1 … 52, shown under it.
        QString spoken;  ///< What is said as it is dealt.
        bool lastCard;   ///< It was the 52nd: the deal is over and the recall may begin.
    };

    /// What the recall window shows as a recall begins.
    struct RecallStart
    {
        RunText position;     ///< The position asked for first.
        RunText cardsCorrect; ///< No card named yet.
        ClockText time;       ///< The memorisation time, frozen.
    };

    /// What one click of "Check Card" comes to, for the recall window to draw and say.
    struct Check
    {
        Verdict verdict = Verdict::None;
        CardValue shown = 0;  ///< After a verdict, the card to show: the one at the position, which a right pick is.
        QString picture;      ///< After a verdict, the picture file of that card.
        RunText answer;       ///< The answer label's text, and what is said of the click.
        RunText cardsCorrect; ///< The count of cards named right so far.
        RunText position;     ///< The position asked for next (0 once the deck is named through).
        bool over = false;    ///< This click ended the recall, by a wrong pick or at the end of the deck.
        RunScore score;       ///< When over: what the run scored.
        QString message;      ///< When over: the result message.
    };

    /// A run whose card pictures are the files in pictureDir.
    explicit DeckModule(const QString &pictureDir);
    // The windows hold the one run of the program: a copy would be another run.
    DeckModule(const DeckModule &) = delete;
    DeckModule &operator=(const DeckModule &) = delete;

    /// Starts a fresh run, as loading the memorisation window does: the clock is stopped and
    /// no longer capped, the deck is shuffled and not yet dealt and the time is 00:00.
    void startRun();

    /// Deals the next card and switches the clock on, unless it has stopped at 60:00.
    Deal deal();

    /// One second of the memorisation clock; true when this tick reached 60:00 and stopped it.
    bool tick();

    /// The memorisation time as the clock shows and says it.
    ClockText time() const { return clockText(m_elapsedMinutes, m_elapsedSeconds); }

    /// Whether the memorisation clock should be running.
    bool clockRunning() const { return m_clockRunning; }

    /// Stops the clock, as unloading the memorisation window does; the time stays.
    void stopClock() { m_clockRunning = false; }

    /// Starts the recall of the dealt deck at position 1 with no card correct.
    RecallStart startRecall();

    /// One click of "Check Card": judges the picked card against the recall position, or,
    /// with none picked, judges nothing. A wrong pick ends the recall where it stands; any
    /// other click moves on to the next position, and the one that passes position 52 ends
    /// the recall at the end of the deck (CheckPosition is then 0). Once the recall is over
    /// a click changes nothing.
    Check check(std::optional<CardValue> picked);

    /// Whether picks are still judged: the recall has begun and has not ended.
    bool recallOpen() const { return m_recallOpen; }

    /// The card at deck index 0 … 51; any other index stops the program.
    CardValue cardAt(int index) const;

    /// The picture path of a card; an invalid card stops the program.
    QString imagePathOf(CardValue card) const;

    /// Tests replace the random source to get a known order; empty means fresh seeding.
    void setRandomSource(RandomSource source) { m_randomSource = std::move(source); }

    // The run's values, as the windows and the tests read them.
    const DeckArray &DeckOrder() const { return m_deckOrder; }
    qint16 DeckPosition() const { return m_deckPosition; }
    qint16 ElapsedMinutes() const { return m_elapsedMinutes; }
    qint16 ElapsedSeconds() const { return m_elapsedSeconds; }
    qint16 CheckPosition() const { return m_checkPosition; }
    qint16 CardsCorrect() const { return m_cardsCorrect; }
    const QStringList &CardImagePath() const { return m_cardImagePath; }
    /// The clock has stopped by itself at 60:00; only a fresh run clears it.
    bool TimeUp() const { return m_timeUp; }

private:
    DeckArray m_deckOrder{};
    qint16 m_deckPosition = 0;
    qint16 m_elapsedMinutes = 0;
    qint16 m_elapsedSeconds = 0;
    qint16 m_checkPosition = 0;
    qint16 m_cardsCorrect = 0;
    QStringList m_cardImagePath;
    bool m_timeUp = false;

private:
    /// Puts a new random order into DeckOrder, from the injected source or a freshly seeded one.
    void ShuffleDeck();

    /// Fills CardImagePath with the picture path of every card in pictureDir.
    void FillCardImagePath(const QString &pictureDir);

    /// Ends the recall: what the run scored and the result message.
    void endRecall(Check *check);

    /// Adds one to a counter, stopping the program on 16-bit overflow.
    static void increment(qint16 &counter, const char *what);

    RandomSource m_randomSource;
    bool m_clockRunning = false;
    bool m_recallOpen = false;
};

#endif
