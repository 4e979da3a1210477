/*
 * Drives CardTyping through scripted key sequences on a fake clock and checks which cards it
 * names, and checks the hint text for three cards. sequences_data builds one row per catalogue
 * card, typed as its rank text and suit letter. It then adds rows for the two spellings of ten,
 * mixed case, lone or stray keys, pauses of exactly or just under CardTyping::PauseMs, and a later
 * rank that replaces an earlier one. sequences replays a row one key at a time, advancing a time
 * value that CardTyping reads through its clock lambda, and collects the control suffix of each
 * card it names.
 */
#include "card_catalogue.h"
#include "card_typing.h"

#include <QTest>

class tst_CardTyping : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sequences_data();
    void sequences();
    void hints();
};

void tst_CardTyping::sequences_data()
{
    // keys: one character a key press, 10 ms after the one before; after "|" the next key
    // comes a second later, after "~" a millisecond less than that.
    // cards: the control suffixes of the cards named, in order.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("cards");

    // Every card as the tool tips tell, upper case in even suit rows and lower case in odd.
    for (int row = 0; row < int(CardCatalogue::GridSuits.size()); ++row) {
        for (int rank = 0; rank < CardCatalogue::RanksPerSuit; ++rank) {
            const CardValue card = CardCatalogue::cardOf(CardCatalogue::GridSuits[row], rank);
            QString keys = CardCatalogue::rankText(card) + CardCatalogue::suitLetter(card);
            // Odd suit rows are lowered so that both cases of every rank and suit get typed. For
            // example, row 1 types its ace as lower case.
            if (row % 2 == 1)
                keys = keys.toLower();
            // QTest wants distinct row names, and the spoken name differs for each card.
            QTest::newRow(qPrintable(CardCatalogue::spokenName(card)))
                << keys << QStringList{CardCatalogue::controlSuffix(card)};
        }
    }
    QTest::newRow("ten as T") << "Th" << QStringList{"10_H"};
    QTest::newRow("ten as t, lower-case suit") << "td" << QStringList{"10_D"};
    QTest::newRow("rank upper, suit lower") << "Qc" << QStringList{"Q_C"};
    QTest::newRow("rank lower, suit upper") << "kS" << QStringList{"K_S"};
    QTest::newRow("two cards back to back") << "ah10c" << QStringList{"A_H", "10_C"};
    QTest::newRow("suit after a whole card names nothing more") << "ahh" << QStringList{"A_H"};

    QTest::newRow("rank alone") << "q" << QStringList{};
    QTest::newRow("suit alone") << "s" << QStringList{};
    QTest::newRow("one is no rank") << "1s" << QStringList{};
    QTest::newRow("zero is no rank") << "0s" << QStringList{};
    QTest::newRow("zero after a rank other than one") << "a0s" << QStringList{};
    QTest::newRow("a second zero") << "100s" << QStringList{};
    QTest::newRow("unknown letter between rank and suit") << "qxs" << QStringList{};
    // A stray letter before any rank is skipped, while one between rank and suit drops the pending
    // rank (the row above).
    QTest::newRow("unknown letter before the rank") << "xqs" << QStringList{"Q_S"};
    QTest::newRow("space between rank and suit") << "q s" << QStringList{};

    QTest::newRow("a second's pause between rank and suit") << "q|s" << QStringList{};
    QTest::newRow("a pause inside 10") << "1|0s" << QStringList{};
    QTest::newRow("just under a second") << "q~s" << QStringList{"Q_S"};
    QTest::newRow("a pause, then a whole card") << "q|ks" << QStringList{"K_S"};
    // A later marker overwrites an earlier one, so "~|" gives 2 a full PauseMs gap after h. The
    // rank 2 is still kept, because c follows it at PauseMs - 1.
    QTest::newRow("slow but steady cards") << "a~h~|2~c" << QStringList{"A_H", "2_C"};

    QTest::newRow("new rank replaces the first") << "qks" << QStringList{"K_S"};
    QTest::newRow("10 replaces a rank") << "q10s" << QStringList{"10_S"};
    QTest::newRow("a rank replaces a lone 1") << "1qs" << QStringList{"Q_S"};
    // The second 1 restarts the lone 1, and the 0 then completes 10.
    QTest::newRow("1 replaces a lone 1") << "110s" << QStringList{"10_S"};
    QTest::newRow("T replaces 10") << "10ts" << QStringList{"10_S"};
}

void tst_CardTyping::sequences()
{
    QFETCH(QString, keys);
    QFETCH(QStringList, cards);
    // The lambda captures now by reference, so each advance made below is what CardTyping reads on
    // the next feed.
    qint64 now = 5000;
    qint64 gap = 10;
    CardTyping typing([&now] { return now; });
    QStringList named;
    for (const QChar key : keys) {
        if (key == QLatin1Char('|') || key == QLatin1Char('~')) {
            // A marker takes no time itself. It only sets the gap before the next real key.
            gap = key == QLatin1Char('|') ? CardTyping::PauseMs : CardTyping::PauseMs - 1;
            continue;
        }
        now += gap;
        // The pause applies to one key only; later keys go back to 10 ms apart.
        gap = 10;
        if (const std::optional<CardValue> card = typing.feed(QString(key)))
            named << CardCatalogue::controlSuffix(*card);
    }
    QCOMPARE(named, cards);
}

void tst_CardTyping::hints()
{
    QCOMPARE(CardTyping::hint(CardCatalogue::cardOf(Suit::Spades, 0)), QStringLiteral("type A then S"));
    // Rank index 9 is the ten, the one rank whose hint offers two spellings.
    QCOMPARE(CardTyping::hint(CardCatalogue::cardOf(Suit::Diamonds, 9)), QStringLiteral("type 10 or T, then D"));
    QCOMPARE(CardTyping::hint(CardCatalogue::cardOf(Suit::Clubs, 11)), QStringLiteral("type Q then C"));
}

// This main runs the slots without creating an application object.
QTEST_APPLESS_MAIN(tst_CardTyping)
#include "tst_card_typing.moc"
