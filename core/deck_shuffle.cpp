#include "deck_shuffle.h"

#include <QDateTime>

#include <memory>
#include <numeric>
#include <random>
#include <utility>

quint32 uniformBelow(const RandomSource &next, quint32 bound)
{
    Q_ASSERT(bound > 0);
    // Words at or above the largest multiple of bound would favour the low results: draw again.
    const quint32 limit = quint32(0x100000000ULL - (0x100000000ULL % bound));
    for (;;) {
        const quint32 word = next();
        if (limit == 0 || word < limit)
            return word % bound;
    }
}

void shuffleUniformly(DeckArray &deck, const RandomSource &next)
{
    std::iota(deck.begin(), deck.end(), CardValue(0));
    // Fisher–Yates, from the last position down: each position takes a card drawn
    // uniformly from those not yet placed, so every order is equally likely.
    for (int i = CardCatalogue::DeckSize - 1; i > 0; --i) {
        const int j = int(uniformBelow(next, quint32(i + 1)));
        std::swap(deck[i], deck[j]);
    }
}

RandomSource freshRandomSource()
{
    std::random_device device;
    const auto now = quint64(QDateTime::currentMSecsSinceEpoch());
    std::seed_seq seeds{device(), device(), device(), device(), device(), device(), quint32(now), quint32(now >> 32)};
    auto engine = std::make_shared<std::mt19937>(seeds);
    return [engine] { return quint32((*engine)()); };
}
