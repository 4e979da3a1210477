#include "deck_module.h"

#include "app_files.h"
#include "checked.h"

DeckModule::DeckModule()
    : CardImagePath(CardCatalogue::DeckSize)
{
}

void DeckModule::ShuffleDeck()
{
    // A new generator for every run unless a test supplied one: no run repeats another's order.
    shuffleUniformly(DeckOrder, m_randomSource ? m_randomSource : freshRandomSource());
}

void DeckModule::FillCardImagePath(const QString &appDir)
{
    for (CardValue card = 0; card < CardCatalogue::DeckSize; ++card)
        CardImagePath[card] = appFilePath(appDir, CardCatalogue::pictureFileName(card));
}

CardValue DeckModule::cardAt(int index) const
{
    return DeckOrder[checkedIndex(index, CardCatalogue::DeckSize, "deck index")];
}

QString DeckModule::imagePathOf(CardValue card) const
{
    return CardImagePath[checkedIndex(card, CardCatalogue::DeckSize, "card value")];
}

void DeckModule::increment(qint16 &counter, const char *what)
{
    counter = checkedAdd(counter, 1, what);
}
