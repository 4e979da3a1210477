#include "deck_module.h"
#include "deck_shuffle.h"
#include "test_support.h"

#include <QTest>

#include <algorithm>
#include <random>

namespace {

// Pearson's statistic of how often each card lands at one position, against a flat spread.
double chiSquareAt(int position, int shuffles, const RandomSource &source)
{
    std::array<int, CardCatalogue::DeckSize> counts{};
    DeckArray deck{};
    for (int n = 0; n < shuffles; ++n) {
        shuffleUniformly(deck, source);
        ++counts[deck[position]];
    }
    const double expected = double(shuffles) / CardCatalogue::DeckSize;
    double chi = 0;
    for (int count : counts)
        chi += (count - expected) * (count - expected) / expected;
    return chi;
}

} // namespace

class tst_DeckShuffle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void givesAPermutation();
    void fixedSeedGivesAKnownOrder();
    void everyCardReachesEveryEndEquallyOften_data();
    void everyCardReachesEveryEndEquallyOften();
    void uniformBelowRejectsTheBiasedTail();
    void freshSourcesDiffer();
};

void tst_DeckShuffle::givesAPermutation()
{
    // Until the first run the deck is 52 zeros, no permutation.
    DeckModule deck(QStringLiteral("/cards"));
    QVERIFY(!isPermutation(deck.DeckOrder()));
    for (int run = 0; run < 200; ++run) {
        deck.startRun();
        QVERIFY2(isPermutation(deck.DeckOrder()), qPrintable(QString::number(run)));
    }
}

void tst_DeckShuffle::fixedSeedGivesAKnownOrder()
{
    // The order is a pure function of the random words: a known seed pins the whole deck.
    DeckModule deck(QStringLiteral("/cards"));
    deck.setRandomSource(seeded(20261212));
    deck.startRun();
    const DeckArray expected{3,  40, 22, 51, 49, 26, 20, 39, 16, 10, 17, 15, 48, 44, 42, 25, 28, 30,
                             29, 24, 50, 0,  41, 31, 37, 8,  43, 7,  23, 45, 46, 11, 34, 21, 18, 12,
                             33, 6,  13, 4,  32, 35, 38, 14, 47, 2,  19, 36, 5,  27, 9,  1};
    QCOMPARE(deck.DeckOrder(), expected);

    // A source of zeros swaps each position from the last down with position 0: the ace of
    // hearts travels to the bottom and every other card moves up by one.
    DeckArray order = deck.DeckOrder();
    shuffleUniformly(order, [] { return 0u; });
    for (int i = 0; i < 51; ++i)
        QCOMPARE(order[i], CardValue(i + 1));
    QCOMPARE(order[51], CardValue(0));
}

void tst_DeckShuffle::everyCardReachesEveryEndEquallyOften_data()
{
    QTest::addColumn<int>("position");
    QTest::newRow("first card dealt") << 0;
    QTest::newRow("last card dealt") << 51;
}

void tst_DeckShuffle::everyCardReachesEveryEndEquallyOften()
{
    // A fair shuffle puts each card first (and last) in 1/52 of the runs: the ace of hearts
    // included. With 51 degrees of freedom the statistic exceeds 90 with probability < 0.1 %.
    QFETCH(int, position);
    const double chi = chiSquareAt(position, 52 * 1000, seeded(4242));
    QVERIFY2(chi < 90.0, qPrintable(QStringLiteral("chi-square %1").arg(chi)));
}

void tst_DeckShuffle::uniformBelowRejectsTheBiasedTail()
{
    // 2^32 is not a multiple of 52: the top 48 words would favour 0 … 47 and are drawn again.
    QList<quint32> words{0xFFFFFFFFu, 0xFFFFFFD0u, 5u};
    int drawn = 0;
    const RandomSource source = [&] { return words.at(drawn++); };
    QCOMPARE(uniformBelow(source, 52), 5u);
    QCOMPARE(drawn, 3);

    // A bound that divides 2^32 takes every word.
    drawn = 0;
    QCOMPARE(uniformBelow(source, 16), 0xFFFFFFFFu % 16);
    QCOMPARE(drawn, 1);
}

void tst_DeckShuffle::freshSourcesDiffer()
{
    // Every run is seeded anew; two runs sharing an order would be a seeding fault.
    DeckArray a{}, b{};
    shuffleUniformly(a, freshRandomSource());
    shuffleUniformly(b, freshRandomSource());
    QVERIFY(a != b);
}

QTEST_GUILESS_MAIN(tst_DeckShuffle)
#include "tst_deck_shuffle.moc"
