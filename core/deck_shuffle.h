#ifndef ZELVARA_DECK_SHUFFLE_H
#define ZELVARA_DECK_SHUFFLE_H

#include "card_catalogue.h"

#include <QtGlobal>

#include <array>
#include <functional>

/// The dealt order: entry i is the card at deck position i + 1.
using DeckArray = std::array<CardValue, CardCatalogue::DeckSize>;

/// A source of uniformly distributed 32-bit words.
using RandomSource = std::function<quint32()>;

/// A number in 0 … bound − 1, every value equally likely (rejection sampling, no modulo bias).
quint32 uniformBelow(const RandomSource &next, quint32 bound);

/// Fills deck with 0 … 51 and puts it into a random order, all 52! orders equally likely.
void shuffleUniformly(DeckArray &deck, const RandomSource &next);

/// A fresh generator seeded from the operating system's entropy and the clock.
RandomSource freshRandomSource();

#endif
