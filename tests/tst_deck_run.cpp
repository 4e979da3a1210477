// The rules of a run, with no window: starting a run, dealing, the clock and its cap, and
// the recall with its verdicts, the end of the deck and the result message.

#include "card_catalogue.h"
#include "deck_module.h"
#include "test_support.h"

#include <QDir>
#include <QTest>

#include <algorithm>
#include <optional>

namespace {

const QString CardsDir = QStringLiteral("/cards");

/// Names the first cards of the dealt deck right, then picks wrong at the position after them.
void recallWrongAfter(DeckModule &deck, int right)
{
    deck.startRecall();
    for (int position = 1; position <= right; ++position)
        deck.check(deck.cardAt(position - 1));
    deck.check(wrongCardAt(deck, right + 1));
}

QString memorised(int cards)
{
    return QStringLiteral("You have memorized %1 cards correctly.").arg(cards);
}

} // namespace

class tst_DeckRun : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startRunResetsWhatTheLastRunLeft_data();
    void startRunResetsWhatTheLastRunLeft();
    void dealsTheDeckInOrderAndStartsTheClock();
    void clock_data();
    void clock();
    void dealsAfterTheCapLeaveTheClockStopped();
    void stoppingTheClockKeepsTheTimeForTheRecall();
    void recall_data();
    void recall();
};

void tst_DeckRun::startRunResetsWhatTheLastRunLeft_data()
{
    QTest::addColumn<int>("cardsDealt");
    QTest::addColumn<int>("seconds");
    QTest::newRow("first run of the program") << 0 << 0;
    QTest::newRow("in the middle of dealing") << 7 << 95;
    QTest::newRow("all dealt, clock running") << 52 << 200;
    QTest::newRow("after the cap") << 52 << 3600;
}

void tst_DeckRun::startRunResetsWhatTheLastRunLeft()
{
    // Every run starts from 00:00 with the clock stopped and not capped, a new order and
    // nothing dealt; the recall's values are left for the recall to reset. This is the one
    // test of a restart: the windows' tests check only what they draw of it.
    QFETCH(int, cardsDealt);
    QFETCH(int, seconds);
    DeckModule deck(CardsDir);
    deck.setRandomSource(seeded(5));
    const bool earlierRun = cardsDealt > 0;
    if (earlierRun) {
        // A whole run whose recall ended with a wrong pick at 17, then the next run's deal.
        dealWholeDeck(deck);
        recallWrongAfter(deck, 16);
        deck.startRun();
        for (int i = 0; i < cardsDealt; ++i)
            deck.deal();
        for (int i = 0; i < seconds; ++i)
            deck.tick();
    }
    const DeckArray before = deck.DeckOrder();

    deck.startRun();
    QVERIFY(!deck.TimeUp());
    QVERIFY(!deck.clockRunning());
    QCOMPARE(deck.DeckPosition(), qint16(0));
    QCOMPARE(deck.ElapsedMinutes(), qint16(0));
    QCOMPARE(deck.ElapsedSeconds(), qint16(0));
    QVERIFY(isPermutation(deck.DeckOrder()));
    QVERIFY(deck.DeckOrder() != before);
    QCOMPARE(deck.CardImagePath().size(), CardCatalogue::DeckSize);
    // Joined with the platform's own separator.
    QCOMPARE(deck.CardImagePath()[0], QDir::toNativeSeparators(QStringLiteral("/cards/ace_of_hearts.jpg")));
    QCOMPARE(deck.CheckPosition(), qint16(earlierRun ? 17 : 0));
    QCOMPARE(deck.CardsCorrect(), qint16(earlierRun ? 16 : 0));

    // The cap lives as long as the program, not the window that reached it: only a fresh run
    // clears it, and then the first deal starts the clock from 00:00.
    deck.deal();
    QVERIFY(deck.clockRunning());
    QVERIFY(!deck.tick());
    QCOMPARE(deck.ElapsedMinutes(), qint16(0));
    QCOMPARE(deck.ElapsedSeconds(), qint16(1));
    QVERIFY(deck.clockRunning());
}

void tst_DeckRun::dealsTheDeckInOrderAndStartsTheClock()
{
    // Deal n shows DeckOrder[n - 1] as card number n; the 52nd is the last; every deal
    // leaves the clock running while it is short of 60:00.
    DeckModule deck(CardsDir);
    deck.setRandomSource(seeded(9));
    deck.startRun();
    for (int i = 0; i < CardCatalogue::DeckSize; ++i) {
        const DeckModule::Deal dealt = deck.deal();
        QCOMPARE(dealt.card, deck.DeckOrder()[i]);
        QCOMPARE(dealt.number.shown, QString::number(i + 1));
        QCOMPARE(dealt.lastCard, i == CardCatalogue::DeckSize - 1);
        QVERIFY(deck.clockRunning());
    }
    QCOMPARE(deck.DeckPosition(), qint16(CardCatalogue::DeckSize));
}

void tst_DeckRun::clock_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<bool>("capped");
    // The clock's own rules are the clock's test; the run only stops at its cap.
    QTest::newRow("59:59") << 3599 << 59 << 59 << false;
    QTest::newRow("60:00 is the cap") << 3600 << 60 << 0 << true;
}

void tst_DeckRun::clock()
{
    // The clock stops by itself on the tick that reaches 60:00, and on no other.
    QFETCH(int, ticks);
    QFETCH(int, minutes);
    QFETCH(int, seconds);
    QFETCH(bool, capped);
    DeckModule deck(CardsDir);
    deck.startRun();
    deck.deal();
    int cappedAt = 0;
    for (int i = 1; i <= ticks; ++i) {
        if (deck.tick()) {
            QCOMPARE(cappedAt, 0);
            cappedAt = i;
        }
    }
    QCOMPARE(deck.ElapsedMinutes(), qint16(minutes));
    QCOMPARE(deck.ElapsedSeconds(), qint16(seconds));
    QCOMPARE(cappedAt, capped ? ticks : 0);
    QCOMPARE(deck.TimeUp(), capped);
    QCOMPARE(deck.clockRunning(), !capped);
}

void tst_DeckRun::dealsAfterTheCapLeaveTheClockStopped()
{
    // Once capped, deals go on to the end of the deck and never start the clock again.
    DeckModule deck(CardsDir);
    deck.startRun();
    deck.deal();
    for (int i = 0; i < 3600; ++i)
        deck.tick();
    for (int i = 1; i < CardCatalogue::DeckSize; ++i) {
        deck.deal();
        QVERIFY(!deck.clockRunning());
    }
    QVERIFY(deck.TimeUp());
    QCOMPARE(deck.ElapsedMinutes(), qint16(60));
    QCOMPARE(deck.ElapsedSeconds(), qint16(0));
}

void tst_DeckRun::stoppingTheClockKeepsTheTimeForTheRecall()
{
    // Leaving for the recall stops the clock; the recall sees the time and the order dealt.
    DeckModule deck(CardsDir);
    deck.setRandomSource(seeded(12));
    dealWholeDeck(deck, 12 * 60 + 3);
    const DeckArray dealt = deck.DeckOrder();
    QVERIFY(!deck.clockRunning());
    deck.startRecall();
    QCOMPARE(deck.ElapsedMinutes(), qint16(12));
    QCOMPARE(deck.ElapsedSeconds(), qint16(3));
    QVERIFY(deck.DeckOrder() == dealt);
    QVERIFY(!deck.TimeUp());
}

void tst_DeckRun::recall_data()
{
    QTest::addColumn<int>("wrongAt");        // the position picked wrong; 0: none
    QTest::addColumn<QList<int>>("emptyAt"); // positions passed with no card selected
    QTest::addColumn<int>("clicks");         // "Check Card" clicks until the recall ended
    QTest::addColumn<int>("correct");
    QTest::addColumn<bool>("endOfDeck");
    QTest::addColumn<int>("position"); // CheckPosition once it ended
    QTest::addColumn<QString>("message");

    QList<int> everyPosition;
    for (int p = 1; p <= CardCatalogue::DeckSize; ++p)
        everyPosition << p;
    const QString congratulations = QStringLiteral("Congratulations, you have memorized 1 deck of cards correctly.");

    QTest::newRow("every pick right") << 0 << QList<int>{} << 52 << 52 << true << 0 << congratulations;
    QTest::newRow("wrong at position 1") << 1 << QList<int>{} << 1 << 0 << false << 1 << memorised(0);
    QTest::newRow("one right, then wrong") << 2 << QList<int>{} << 2 << 1 << false << 2 << memorised(1);
    QTest::newRow("wrong at position 10") << 10 << QList<int>{} << 10 << 9 << false << 10 << memorised(9);
    QTest::newRow("wrong at 52 after 51 right") << 52 << QList<int>{} << 52 << 51 << false << 52 << memorised(51);
    QTest::newRow("no pick at position 10") << 0 << QList<int>{10} << 52 << 51 << true << 0 << memorised(51);
    QTest::newRow("no pick at position 52") << 0 << QList<int>{52} << 52 << 51 << true << 0 << memorised(51);
    QTest::newRow("no pick at all") << 0 << everyPosition << 52 << 0 << true << 0 << memorised(0);
    QTest::newRow("no pick, then wrong") << 3 << QList<int>{1, 2} << 3 << 0 << false << 3 << memorised(0);
}

void tst_DeckRun::recall()
{
    // Each click judges the selected card against the deck at the recall position, or
    // nothing. A wrong pick ends the recall where it stands; any other click moves on, and
    // the one that passes position 52 ends it at the end of the deck, the position then 0.
    // Either way the click that ends it says so, once, with the score and the message.
    QFETCH(int, wrongAt);
    QFETCH(QList<int>, emptyAt);
    QFETCH(int, clicks);
    QFETCH(int, correct);
    QFETCH(bool, endOfDeck);
    QFETCH(int, position);
    QFETCH(QString, message);

    DeckModule deck(CardsDir);
    deck.setRandomSource(seeded(quint32(wrongAt + 100 * emptyAt.size())));
    dealWholeDeck(deck, 90);
    // What an earlier recall left does not carry over.
    recallWrongAfter(deck, 7);
    QVERIFY(!deck.recallOpen());
    deck.startRecall();
    QVERIFY(deck.recallOpen());
    QCOMPARE(deck.CheckPosition(), qint16(1));
    QCOMPARE(deck.CardsCorrect(), qint16(0));

    int clicked = 0;
    int ends = 0;
    DeckModule::Check last;
    while (deck.recallOpen() && clicked < 60) {
        ++clicked;
        const int at = deck.CheckPosition();
        const CardValue trueCard = deck.DeckOrder()[at - 1];
        std::optional<CardValue> picked;
        if (!emptyAt.contains(at))
            picked = at == wrongAt ? wrongCardFor(trueCard) : trueCard;
        last = deck.check(picked);
        QCOMPARE(last.verdict, !picked ? Verdict::None : at == wrongAt ? Verdict::Incorrect : Verdict::Correct);
        // Right or wrong, the card shown is the one that lay at the position.
        if (picked)
            QCOMPARE(last.shown, trueCard);
        QCOMPARE(last.over, !deck.recallOpen());
        ends += last.over ? 1 : 0;
    }
    QCOMPARE(clicked, clicks);
    QCOMPARE(ends, 1);
    QCOMPARE(last.verdict != Verdict::Incorrect, endOfDeck);
    QCOMPARE(int(deck.CardsCorrect()), correct);
    QCOMPARE(int(deck.CheckPosition()), position);
    QCOMPARE(last.message, message);
    // The score is the count and the time the recall was judged on, as the clock left it.
    QCOMPARE(last.score.cards, qint16(correct));
    QCOMPARE(last.score.minutes, qint16(1));
    QCOMPARE(last.score.seconds, qint16(30));

    // Once over, a click judges nothing, ends nothing again and changes nothing.
    const DeckModule::Check after = deck.check(deck.DeckOrder()[0]);
    QCOMPARE(after.verdict, Verdict::None);
    QVERIFY(!after.over);
    QCOMPARE(int(deck.CardsCorrect()), correct);
    QCOMPARE(int(deck.CheckPosition()), position);
}

QTEST_GUILESS_MAIN(tst_DeckRun)
#include "tst_deck_run.moc"
