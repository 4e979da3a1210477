#ifndef ZELVARA_DECK_MODULE_H
#define ZELVARA_DECK_MODULE_H

#include "card_catalogue.h"
#include "deck_shuffle.h"

#include <QString>
#include <QStringList>

/// The values the windows share during a run; they outlive every window.
class DeckModule
{
public:
    DeckModule();

    /// Puts a new random order into DeckOrder, from the injected source or a freshly seeded one.
    void ShuffleDeck();

    /// Refills CardImagePath with the picture path of every card in appDir.
    void FillCardImagePath(const QString &appDir);

    /// The card at deck index 0 … 51; any other index stops the program.
    CardValue cardAt(int index) const;

    /// The picture path of a card; an invalid card stops the program.
    QString imagePathOf(CardValue card) const;

    /// Adds one to a counter, stopping the program on 16-bit overflow.
    static void increment(qint16 &counter, const char *what);

    /// Tests replace the random source to get a known order; empty means fresh seeding.
    void setRandomSource(RandomSource source) { m_randomSource = std::move(source); }

    DeckArray DeckOrder{};
    qint16 DeckPosition = 0;
    qint16 ElapsedMinutes = 0;
    qint16 ElapsedSeconds = 0;
    qint16 CheckPosition = 0;
    qint16 CardsCorrect = 0;
    QStringList CardImagePath;

private:
    RandomSource m_randomSource;
};

#endif
