/*
 * Checks that the card catalogue maps each card value from 0 to 51 to its suit, rank, picture
 * file, control suffix and spoken name, and that a deck module built on a folder lists one picture
 * path per card. The data rows follow a suit-major layout with thirteen ranks per suit, and the
 * round-trip test checks that cardOf reverses suitOf and rankIndexOf. The deck checks join the
 * folder and file name with the native separator, and they also check that starting a run leaves
 * the paths unchanged.
 */
#include "card_catalogue.h"
#include "deck_module.h"

#include <QDir>
#include <QTest>

class tst_CardCatalogue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void catalogue_data();
    void catalogue();
    void everyCardHasItsOwnNames();
    void imagePaths();
};

void tst_CardCatalogue::catalogue_data()
{
    // Each row gives a card value with the suit, zero-based rank, picture file and control suffix
    // that the catalogue must give for it.
    QTest::addColumn<int>("card");
    QTest::addColumn<int>("suit");
    QTest::addColumn<int>("rank");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("suffix");

    // One row a line: clang-format would break between every two string literals.
    // clang-format off
    QTest::newRow("ace of hearts") << 0 << int(Suit::Hearts) << 0 << "ace_of_hearts.jpg" << "A_H";
    QTest::newRow("ten of hearts") << 9 << int(Suit::Hearts) << 9 << "10_of_hearts.jpg" << "10_H";
    QTest::newRow("jack of hearts") << 10 << int(Suit::Hearts) << 10 << "jack_of_hearts2.jpg" << "J_H";
    QTest::newRow("king of hearts") << 12 << int(Suit::Hearts) << 12 << "king_of_hearts2.jpg" << "K_H";
    QTest::newRow("ace of clubs") << 13 << int(Suit::Clubs) << 0 << "ace_of_clubs.jpg" << "A_C";
    QTest::newRow("ten of clubs") << 22 << int(Suit::Clubs) << 9 << "10_of_clubs.jpg" << "10_C";
    // Diamonds come third, so 37 = 2 * 13 + 11, which is the queen's zero-based rank.
    QTest::newRow("queen of diamonds") << 37 << int(Suit::Diamonds) << 11 << "queen_of_diamonds2.jpg" << "Q_D";
    QTest::newRow("king of diamonds") << 38 << int(Suit::Diamonds) << 12 << "king_of_diamonds2.jpg" << "K_D";
    QTest::newRow("ace of spades") << 39 << int(Suit::Spades) << 0 << "ace_of_spades.jpg" << "A_S";
    QTest::newRow("two of spades") << 40 << int(Suit::Spades) << 1 << "2_of_spades.jpg" << "2_S";
    QTest::newRow("king of spades") << 51 << int(Suit::Spades) << 12 << "king_of_spades2.jpg" << "K_S";
    // clang-format on
}

void tst_CardCatalogue::catalogue()
{
    QFETCH(int, card);
    QFETCH(int, suit);
    QFETCH(int, rank);
    QFETCH(QString, file);
    QFETCH(QString, suffix);

    QCOMPARE(int(CardCatalogue::suitOf(CardValue(card))), suit);
    QCOMPARE(CardCatalogue::rankIndexOf(CardValue(card)), rank);
    // A failure here but not on the lines above means cardOf is not the exact inverse of the
    // layout.
    QCOMPARE(CardCatalogue::cardOf(Suit(suit), rank), CardValue(card));
    QCOMPARE(CardCatalogue::pictureFileName(CardValue(card)), file);
    QCOMPARE(CardCatalogue::controlSuffix(CardValue(card)), suffix);
}

void tst_CardCatalogue::everyCardHasItsOwnNames()
{
    QSet<QString> files, suffixes, spoken;
    // Walks all DeckSize values, so any card without a row above is still checked for unique
    // names.
    for (CardValue card = 0; card < CardCatalogue::DeckSize; ++card) {
        const QString file = CardCatalogue::pictureFileName(card);
        // Court cards, and only they, carry the "2" before the extension.
        QCOMPARE(file.endsWith(QLatin1String("2.jpg")), CardCatalogue::rankIndexOf(card) >= 10);
        QCOMPARE(file, file.toLower());
        files.insert(file);
        suffixes.insert(CardCatalogue::controlSuffix(card));
        spoken.insert(CardCatalogue::spokenName(card));
    }
    // The sets drop duplicates, so a count of 52 means no two cards share a file, suffix or spoken
    // name.
    QCOMPARE(files.size(), 52);
    QCOMPARE(suffixes.size(), 52);
    QCOMPARE(spoken.size(), 52);
    QCOMPARE(CardCatalogue::spokenName(39), QStringLiteral("Ace of spades"));
}

void tst_CardCatalogue::imagePaths()
{
    // Native separators let the expected paths, built with QDir::separator, match on every
    // platform.
    const QString dir = QDir::toNativeSeparators(QStringLiteral("/opt/zelvara"));
    DeckModule deck(dir);
    const QString sep = QDir::separator();
    QCOMPARE(deck.CardImagePath().size(), 52);
    QCOMPARE(deck.CardImagePath()[0], dir + sep + "ace_of_hearts.jpg");
    QVERIFY(deck.CardImagePath()[10].endsWith(sep + "jack_of_hearts2.jpg"));
    QVERIFY(deck.CardImagePath()[22].endsWith(sep + "10_of_clubs.jpg"));
    QVERIFY(deck.CardImagePath()[37].endsWith(sep + "queen_of_diamonds2.jpg"));
    QCOMPARE(deck.CardImagePath()[51], dir + sep + "king_of_spades2.jpg");
    QCOMPARE(deck.imagePathOf(22), deck.CardImagePath()[22]);

    // A fresh run deals from the same files.
    const QStringList first = deck.CardImagePath();
    // Starting a run must not rebuild the list with a different order or different names.
    deck.startRun();
    QCOMPARE(deck.CardImagePath(), first);
}

QTEST_GUILESS_MAIN(tst_CardCatalogue)
#include "tst_card_catalogue.moc"
