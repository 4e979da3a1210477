#ifndef ZELVARA_CARD_CATALOGUE_H
#define ZELVARA_CARD_CATALOGUE_H

#include <QString>
#include <QtGlobal>

#include <array>

/// A card of the deck, 0 … 51: 13 × suit block + rank index.
using CardValue = qint16;

/// Suit blocks in card-value order.
enum class Suit : qint16 { Hearts = 0, Clubs = 1, Diamonds = 2, Spades = 3 };

namespace CardCatalogue {

inline constexpr int DeckSize = 52;
inline constexpr int RanksPerSuit = 13;

/// The suits from the top row of the recall grid to the bottom one.
inline constexpr std::array<Suit, 4> GridSuits{Suit::Spades, Suit::Hearts, Suit::Clubs, Suit::Diamonds};

/// The card of the given suit and rank index (ace 0, two 1 … ten 9, jack 10, queen 11, king 12).
CardValue cardOf(Suit suit, int rankIndex);

Suit suitOf(CardValue card);
int rankIndexOf(CardValue card);

/// Picture file name without a folder, e.g. "ace_of_hearts.jpg" or "jack_of_hearts2.jpg".
QString pictureFileName(CardValue card);

/// Rank text of the recall controls: "A", "2" … "10", "J", "Q", "K".
QString rankText(CardValue card);

/// Suit letter of the recall controls: 'S', 'H', 'C' or 'D'.
QChar suitLetter(CardValue card);

/// Suffix of the card's recall controls, e.g. "10_H" for the ten of hearts.
QString controlSuffix(CardValue card);

/// The card's name as a person would say it, e.g. "Ace of spades".
QString spokenName(CardValue card);

} // namespace CardCatalogue

#endif
