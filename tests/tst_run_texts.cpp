// What a run shows and what a screen reader hears of it, read from the core alone.

#include "card_catalogue.h"
#include "deck_module.h"
#include "run_texts.h"
#include "test_support.h"

#include <QDir>
#include <QTest>

// Checks, with no window, the texts a run produces, each as a pair of what a label shows and what
// a screen reader speaks. Table-driven slots feed verdictText, resultMessage and scoreRowText one
// data row at a time, while the counter slot calls the deal and recall counter functions directly.
// The last slot drives a DeckModule through a seeded deal, 65 clock ticks and a recall, and checks
// that the values each step returns carry those same texts. Each slot builds its own inputs, so
// their order does not matter.
class tst_RunTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void verdict_data();
    void verdict();
    void dealAndRecallCounters();
    void resultMessage_data();
    void resultMessage();
    void scoreRow_data();
    void scoreRow();
    void aRunSaysWhatItShows();
};

void tst_RunTexts::verdict_data()
{
    // The verdict is stored as an int and cast back to Verdict in verdict(), so the data table
    // needs no metatype registered for the enum.
    QTest::addColumn<int>("verdict");
    QTest::addColumn<bool>("over");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("spoken");

    // Position 3 judged, the ace of spades lying there, position 4 asked for next.
    QTest::newRow("right, the recall goes on") << int(Verdict::Correct) << false << "Correct"
                                               << "Correct. Select card 4";
    // With the run over there is no next position to ask for, so the spoken text is "Correct"
    // alone.
    QTest::newRow("right at the end of the deck") << int(Verdict::Correct) << true << "Correct"
                                                  << "Correct";
    QTest::newRow("wrong: the true card is said") << int(Verdict::Incorrect) << true << "Incorrect"
                                                  << "Incorrect. Card 3 was Ace of spades";
    // No pick leaves the label empty but still speaks, so a screen-reader user hears that the
    // position went by.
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
    // Spades at rank index 0 is the ace, the card the spoken texts in the data rows name.
    const CardValue ace = CardCatalogue::cardOf(Suit::Spades, 0);
    // The extra parentheses keep the comma inside the braced RunText from splitting the macro's
    // arguments; the pair is compared whole, so shown and spoken must both match.
    QCOMPARE(verdictText(Verdict(verdict), 3, ace, over, 4), (RunText{shown, spoken}));
}

void tst_RunTexts::dealAndRecallCounters()
{
    const CardValue ace = CardCatalogue::cardOf(Suit::Spades, 0);
    // The spoken deal text ends with the deck size of 52 after the position.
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
    // Only the whole deck switches to the congratulation; 51 still gets the count form.
    QTest::newRow("the whole deck") << 52 << "Congratulations, you have memorized 1 deck of cards correctly.";
}

void tst_RunTexts::resultMessage()
{
    QFETCH(int, cards);
    QFETCH(QString, message);
    QCOMPARE(::resultMessage(qint16(cards)), message);
}

void tst_RunTexts::scoreRow_data()
{
    QTest::addColumn<int>("place");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("cards");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("shownCards");
    QTest::addColumn<QString>("shownMinutes");
    QTest::addColumn<QString>("shownSeconds");
    QTest::addColumn<QString>("spoken");

    // Minutes and seconds are padded to two digits in both forms: 2 and 10 show as "02" and "10"
    // and are spoken as "02:10".
    QTest::newRow("a run") << 1 << "Ada" << 52 << 2 << 10 << "52"
                           << "02"
                           << "10"
                           << "1, Ada, 52 cards, 02:10";
    // A comma in the name is kept as it is, and a count of 1 takes the singular "card".
    QTest::newRow("one card, a comma in the name") << 2 << "Lee, Ann" << 1 << 0 << 9 << "1"
                                                   << "00"
                                                   << "09"
                                                   << "2, Lee, Ann, 1 card, 00:09";
    // Minutes are not capped at 59: 60 shows as "60".
    QTest::newRow("no name: left out") << 3 << "" << 38 << 60 << 0 << "38"
                                       << "60"
                                       << "00"
                                       << "3, 38 cards, 60:00";
    // An all-zero row with no name is spoken as its place and "empty", though its shown fields
    // still read "0", "00" and "00".
    QTest::newRow("no run in the row") << 4 << "" << 0 << 0 << 0 << "0"
                                       << "00"
                                       << "00"
                                       << "4, empty";
    // Only a row with nothing in it is empty: a name or a time says there is a run.
    QTest::newRow("a name with no cards") << 10 << "Zed" << 0 << 0 << 0 << "0"
                                          << "00"
                                          << "00"
                                          << "10, Zed, 0 cards, 00:00";
    QTest::newRow("a time with no cards") << 5 << "" << 0 << 1 << 2 << "0"
                                          << "01"
                                          << "02"
                                          << "5, 0 cards, 01:02";
}

void tst_RunTexts::scoreRow()
{
    QFETCH(int, place);
    QFETCH(QString, name);
    QFETCH(int, cards);
    QFETCH(int, minutes);
    QFETCH(int, seconds);
    QFETCH(QString, shownCards);
    QFETCH(QString, shownMinutes);
    QFETCH(QString, shownSeconds);
    QFETCH(QString, spoken);
    // The place is checked only through the spoken text.
    const ScoreRowText row = scoreRowText(place, name, qint16(cards), qint16(minutes), qint16(seconds));
    QCOMPARE(row.cards, shownCards);
    QCOMPARE(row.time.minutes, shownMinutes);
    QCOMPARE(row.time.seconds, shownSeconds);
    QCOMPARE(row.spoken, spoken);
}

void tst_RunTexts::aRunSaysWhatItShows()
{
    // The run hands every window the texts above for what happened: a deal, the start of
    // the recall, a right pick, a pick with none selected and a wrong one, each as the
    // words a person reads and hears; seed 5 deals a known deck, whose cards are named here.
    DeckModule deck(QStringLiteral("/cards"));
    // Seed 5 fixes the shuffle, so the cards at positions 1 and 3 are known: the seven of hearts
    // and the ten of clubs.
    deck.setRandomSource(seeded(5));
    deck.startRun();
    const DeckModule::Deal first = deck.deal();
    QCOMPARE(first.spoken, QStringLiteral("Seven of hearts, card 1 of 52"));
    QCOMPARE(first.number, (RunText{QStringLiteral("1"), QStringLiteral("Card 1")}));
    // Picture paths are built under the folder passed to the constructor and then made native, so
    // on Windows the expected path has backslashes.
    QCOMPARE(first.picture, QDir::toNativeSeparators(QStringLiteral("/cards/7_of_hearts.jpg")));
    // The loop starts at 1 because the first card was already dealt; the other 51 finish the deck.
    for (int i = 1; i < CardCatalogue::DeckSize; ++i)
        deck.deal();
    // 65 ticks before the clock stops come to 65 seconds, which the recall start reads as 01:05.
    for (int i = 0; i < 65; ++i)
        deck.tick();
    deck.stopClock();

    const DeckModule::RecallStart start = deck.startRecall();
    QCOMPARE(start.position, (RunText{QStringLiteral("1"), QStringLiteral("Select card 1")}));
    QCOMPARE(start.cardsCorrect, (RunText{QStringLiteral("0"), QStringLiteral("Cards memorized: 0")}));
    QCOMPARE(start.time, (ClockText{QStringLiteral("01"), QStringLiteral("05"), QStringLiteral("01:05")}));

    const DeckModule::Check right = deck.check(deck.DeckOrder()[0]);
    QCOMPARE(right.answer, (RunText{QStringLiteral("Correct"), QStringLiteral("Correct. Select card 2")}));
    QCOMPARE(right.cardsCorrect, (RunText{QStringLiteral("1"), QStringLiteral("Cards memorized: 1")}));
    QCOMPARE(right.position, (RunText{QStringLiteral("2"), QStringLiteral("Select card 2")}));
    QCOMPARE(right.picture, QDir::toNativeSeparators(QStringLiteral("/cards/7_of_hearts.jpg")));

    // std::nullopt means no option selected; the position still moves on, so the spoken text asks
    // for card 3.
    const DeckModule::Check none = deck.check(std::nullopt);
    QCOMPARE(none.answer, (RunText{QString(), QStringLiteral("No card picked. Select card 3")}));

    // The wrong card at position 3 makes the answer name the true card, the ten of clubs, and show
    // its picture.
    const DeckModule::Check wrong = deck.check(wrongCardAt(deck, 3));
    QCOMPARE(wrong.answer.shown, QStringLiteral("Incorrect"));
    QCOMPARE(wrong.answer.spoken, QStringLiteral("Incorrect. Card 3 was Ten of clubs"));
    QCOMPARE(wrong.picture, QDir::toNativeSeparators(QStringLiteral("/cards/10_of_clubs.jpg")));
    // A wrong pick ends the run, and the message counts only the one right pick made before it,
    // still written as "cards".
    QVERIFY(wrong.over);
    QCOMPARE(wrong.message, QStringLiteral("You have memorized 1 cards correctly."));
}

// QTEST_GUILESS_MAIN starts a QCoreApplication with no GUI, which is enough because no slot here
// creates a widget.
QTEST_GUILESS_MAIN(tst_RunTexts)
#include "tst_run_texts.moc"
