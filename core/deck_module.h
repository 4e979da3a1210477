#ifndef ZELVARA_DECK_MODULE_H
#define ZELVARA_DECK_MODULE_H

#include "card_catalogue.h"
#include "deck_shuffle.h"

#include <QString>
#include <QStringList>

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

    /// What one verdict shows.
    struct Verdict
    {
        bool correct;    ///< The pick was the card at the recall position.
        CardValue shown; ///< The card to show: the one at the recall position, which a right pick is.
    };

    DeckModule();

    /// Starts a fresh run, as loading the memorisation window does: the clock is stopped and
    /// no longer capped, the deck is shuffled and not yet dealt, the picture paths point into
    /// appDir and the time is 00:00.
    void startRun(const QString &appDir);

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

    /// Judges a pick against the card at the recall position; a wrong pick ends the recall.
    Verdict CheckSelectedCard(CardValue card);

    /// Moves the recall on by one position after a pick or an empty pick; true when that
    /// reached the end of the deck and so ended the recall (CheckPosition is then 0).
    bool advanceCheckPosition();

    /// Whether picks are still judged: the recall has begun and neither a wrong pick nor the
    /// end of the deck has ended it.
    bool recallOpen() const { return m_recallOpen; }

    /// What the result message says when the recall ends.
    QString resultMessage() const;

    /// Puts a new random order into DeckOrder, from the injected source or a freshly seeded one.
    void ShuffleDeck();

    /// Refills CardImagePath with the picture path of every card in appDir.
    void FillCardImagePath(const QString &appDir);

    /// The card at deck index 0 … 51; any other index stops the program.
    CardValue cardAt(int index) const;

    /// The picture path of a card; an invalid card stops the program.
    QString imagePathOf(CardValue card) const;

    /// Tests replace the random source to get a known order; empty means fresh seeding.
    void setRandomSource(RandomSource source) { m_randomSource = std::move(source); }

    DeckArray DeckOrder{};
    qint16 DeckPosition = 0;
    qint16 ElapsedMinutes = 0;
    qint16 ElapsedSeconds = 0;
    qint16 CheckPosition = 0;
    qint16 CardsCorrect = 0;
    QStringList CardImagePath;
    /// The clock has stopped by itself at 60:00; only a fresh run clears it.
    bool TimeUp = false;

private:
    /// Adds one to a counter, stopping the program on 16-bit overflow.
    static void increment(qint16 &counter, const char *what);

    RandomSource m_randomSource;
    bool m_clockRunning = false;
    bool m_recallOpen = false;
};

#endif
