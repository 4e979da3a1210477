#ifndef ZELVARA_DECK_MODULE_H
#define ZELVARA_DECK_MODULE_H

#include "card_catalogue.h"
#include "deck_shuffle.h"
#include "run_score.h"

#include <QString>
#include <QStringList>

#include <optional>

/// The values the windows share during a run and the rules that change them; they outlive
/// every window. The windows show these values and pass on the user's clicks; the clock's
/// timer belongs to the memorisation window, but whether it runs is decided here.
class DeckModule
{
public:
    /// What one deal shows.
    struct Deal
    {
        CardValue card; ///< The card dealt.
        qint16 number;  ///< Its position in the deck, 1 … 52.
        bool lastCard;  ///< It was the 52nd: the deal is over and the recall may begin.
    };

    /// What one click of "Check Card" comes to, for the recall window to draw.
    struct Check
    {
        enum class Verdict {
            None,      ///< No card was selected, or the recall was over: nothing was judged.
            Correct,   ///< The pick was the card at the recall position.
            Incorrect, ///< It was not; the recall is over.
        };

        Verdict verdict = Verdict::None;
        CardValue shown = 0; ///< After a verdict, the card to show: the one at the position, which a right pick is.
        bool over = false;   ///< This click ended the recall, by a wrong pick or at the end of the deck.
        RunScore score;      ///< When over: what the run scored.
        QString message;     ///< When over: the result message.
    };

    /// A run whose card pictures are the files in pictureDir.
    explicit DeckModule(const QString &pictureDir);
    // The public values below refer into this object: a copy would read another run.
    DeckModule(const DeckModule &) = delete;
    DeckModule &operator=(const DeckModule &) = delete;

    /// Starts a fresh run, as loading the memorisation window does: the clock is stopped and
    /// no longer capped, the deck is shuffled and not yet dealt and the time is 00:00.
    void startRun();

    /// Deals the next card and switches the clock on, unless it has stopped at 60:00.
    Deal deal();

    /// One second of the memorisation clock; true when this tick reached 60:00 and stopped it.
    bool tick();

    /// Whether the memorisation clock should be running.
    bool clockRunning() const { return m_clockRunning; }

    /// Stops the clock, as unloading the memorisation window does; the time stays.
    void stopClock() { m_clockRunning = false; }

    /// Starts the recall of the dealt deck at position 1 with no card correct.
    void startRecall();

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

private:
    DeckArray m_deckOrder{};
    qint16 m_deckPosition = 0;
    qint16 m_elapsedMinutes = 0;
    qint16 m_elapsedSeconds = 0;
    qint16 m_checkPosition = 0;
    qint16 m_cardsCorrect = 0;
    QStringList m_cardImagePath;
    bool m_timeUp = false;

public:
    // The run's values, as every window reads them; only the run above changes them.
    const DeckArray &DeckOrder = m_deckOrder;
    const qint16 &DeckPosition = m_deckPosition;
    const qint16 &ElapsedMinutes = m_elapsedMinutes;
    const qint16 &ElapsedSeconds = m_elapsedSeconds;
    const qint16 &CheckPosition = m_checkPosition;
    const qint16 &CardsCorrect = m_cardsCorrect;
    const QStringList &CardImagePath = m_cardImagePath;
    /// The clock has stopped by itself at 60:00; only a fresh run clears it.
    const bool &TimeUp = m_timeUp;

private:
    /// Puts a new random order into DeckOrder, from the injected source or a freshly seeded one.
    void ShuffleDeck();

    /// Fills CardImagePath with the picture path of every card in pictureDir.
    void FillCardImagePath(const QString &pictureDir);

    /// Ends the recall with what the click came to so far.
    Check endRecall(Check check);

    /// Adds one to a counter, stopping the program on 16-bit overflow.
    static void increment(qint16 &counter, const char *what);

    RandomSource m_randomSource;
    bool m_clockRunning = false;
    bool m_recallOpen = false;
};

#endif
