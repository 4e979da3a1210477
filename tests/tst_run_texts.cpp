// What a run shows and what a screen reader hears of it, read from the core alone.

#include "card_catalogue.h"
#include "deck_module.h"
#include "run_texts.h"
#include "test_support.h"

#include <QTest>

class tst_RunTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void verdict_data();
    void verdict();
    void dealAndRecallCounters();
    void resultMessage_data();
    void resultMessage();
    void aRunSaysWhatItShows();
};

void tst_RunTexts::verdict_data()
{
    QTest::addColumn<int>("verdict");
    QTest::addColumn<bool>("over");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("spoken");

    // Position 3 judged, the ace of spades lying there, position 4 asked for next.
    QTest::newRow("right, the recall goes on") << int(Verdict::Correct) << false << "Correct"
                                               << "Correct. Select card 4";
    QTest::newRow("right at the end of the deck") << int(Verdict::Correct) << true << "Correct"
                                                  << "Correct";
    QTest::newRow("wrong: the true card is said") << int(Verdict::Incorrect) << true << "Incorrect"
                                                  << "Incorrect. Card 3 was Ace of spades";
    QTest::newRow("none picked") << int(Verdict::None) << false << ""
                                 << "No card picked. Select card 4";
    QTest::newRow("none picked at the end") << int(Verdict::None) << true << ""
                                            << "No card picked";
}

void tst_RunTexts::verdict()
{
    QFETCH(int, verdict);
    QFETCH(bool, over);
    QFETCH(QString, shown);
    QFETCH(QString, spoken);
    const CardValue ace = CardCatalogue::cardOf(Suit::Spades, 0);
    QCOMPARE(verdictText(Verdict(verdict), 3, ace, over, 4), (RunText{shown, spoken}));
}

void tst_RunTexts::dealAndRecallCounters()
{
    const CardValue ace = CardCatalogue::cardOf(Suit::Spades, 0);
    QCOMPARE(dealSpoken(ace, 1), QStringLiteral("Ace of spades, card 1 of 52"));
    QCOMPARE(dealNumberText(12), (RunText{QStringLiteral("12"), QStringLiteral("Card 12")}));
    QCOMPARE(recallPositionText(2), (RunText{QStringLiteral("2"), QStringLiteral("Select card 2")}));
    QCOMPARE(cardsCorrectText(7), (RunText{QStringLiteral("7"), QStringLiteral("Cards memorized: 7")}));
}

void tst_RunTexts::resultMessage_data()
{
    QTest::addColumn<int>("cards");
    QTest::addColumn<QString>("message");
    QTest::newRow("none") << 0 << "You have memorized 0 cards correctly.";
    QTest::newRow("51") << 51 << "You have memorized 51 cards correctly.";
    QTest::newRow("the whole deck") << 52 << "Congratulations, you have memorized 1 deck of cards correctly.";
}

void tst_RunTexts::resultMessage()
{
    QFETCH(int, cards);
    QFETCH(QString, message);
    QCOMPARE(::resultMessage(qint16(cards)), message);
}

void tst_RunTexts::aRunSaysWhatItShows()
{
    // The run hands every window the texts above for what happened: a deal, the start of
    // the recall, a right pick, a pick with none selected and a wrong one.
    DeckModule deck(QStringLiteral("/cards"));
    deck.setRandomSource(seeded(5));
    deck.startRun();
    const DeckModule::Deal first = deck.deal();
    QCOMPARE(first.spoken, dealSpoken(deck.DeckOrder()[0], 1));
    QCOMPARE(first.number, dealNumberText(1));
    QCOMPARE(first.picture, deck.imagePathOf(deck.DeckOrder()[0]));
    for (int i = 1; i < CardCatalogue::DeckSize; ++i)
        deck.deal();
    for (int i = 0; i < 65; ++i)
        deck.tick();
    deck.stopClock();

    const DeckModule::RecallStart start = deck.startRecall();
    QCOMPARE(start.position, recallPositionText(1));
    QCOMPARE(start.cardsCorrect, cardsCorrectText(0));
    QCOMPARE(start.time, clockText(1, 5));

    const DeckModule::Check right = deck.check(deck.DeckOrder()[0]);
    QCOMPARE(right.answer, verdictText(Verdict::Correct, 1, deck.DeckOrder()[0], false, 2));
    QCOMPARE(right.cardsCorrect, cardsCorrectText(1));
    QCOMPARE(right.position, recallPositionText(2));
    QCOMPARE(right.picture, deck.imagePathOf(deck.DeckOrder()[0]));

    const DeckModule::Check none = deck.check(std::nullopt);
    QCOMPARE(none.answer.spoken, QStringLiteral("No card picked. Select card 3"));

    const DeckModule::Check wrong = deck.check(wrongCardAt(deck, 3));
    QCOMPARE(wrong.answer, verdictText(Verdict::Incorrect, 3, deck.DeckOrder()[2], true, 3));
    QCOMPARE(wrong.shown, deck.DeckOrder()[2]);
    QVERIFY(wrong.over);
    QCOMPARE(wrong.message, QStringLiteral("You have memorized 1 cards correctly."));
}

QTEST_GUILESS_MAIN(tst_RunTexts)
#include "tst_run_texts.moc"
