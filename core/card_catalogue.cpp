/*
 * Maps card values 0 … 51 (suit block × 13 + rank index) to their suit, rank and the texts shown,
 * said and used as file and control names. Every lookup from a card goes through checkedCard, and
 * the tables below are indexed by rank index (0 … 12) or by suit value (0 … 3).
 */
#include "card_catalogue.h"

#include "checked.h"

namespace CardCatalogue {

namespace {

const char *const RankWords[RanksPerSuit] = {"ace", "2", "3",  "4",    "5",     "6",   "7",
                                             "8",   "9", "10", "jack", "queen", "king"};
const char *const RankTexts[RanksPerSuit] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
const char *const SpokenRanks[RanksPerSuit] = {"Ace",   "Two",  "Three", "Four", "Five",  "Six", "Seven",
                                               "Eight", "Nine", "Ten",   "Jack", "Queen", "King"};
const char *const SuitWords[4] = {"hearts", "clubs", "diamonds", "spades"};
const char SuitLetters[4] = {'H', 'C', 'D', 'S'};

// A card outside 0 … 51 stops the program here, before it could index any of the tables.
int checkedCard(CardValue card)
{
    return checkedIndex(card, DeckSize, "card value");
}

} // namespace

CardValue cardOf(Suit suit, int rankIndex)
{
    checkedIndex(rankIndex, RanksPerSuit, "rank index");
    // For example, Clubs (1) with rank index 10 (jack) gives 1 × 13 + 10 = 23.
    return static_cast<CardValue>(static_cast<int>(suit) * RanksPerSuit + rankIndex);
}

Suit suitOf(CardValue card)
{
    return static_cast<Suit>(checkedCard(card) / RanksPerSuit);
}

int rankIndexOf(CardValue card)
{
    return checkedCard(card) % RanksPerSuit;
}

QString pictureFileName(CardValue card)
{
    const int rank = rankIndexOf(card);
    // The three court cards carry a "2" before the extension; the files are named so.
    const bool court = rank >= 10;
    return QStringLiteral("%1_of_%2%3.jpg")
        .arg(QLatin1String(RankWords[rank]), QLatin1String(SuitWords[static_cast<int>(suitOf(card))]),
             court ? QStringLiteral("2") : QString());
}

QString rankText(CardValue card)
{
    return QLatin1String(RankTexts[rankIndexOf(card)]);
}

QChar suitLetter(CardValue card)
{
    return QLatin1Char(SuitLetters[static_cast<int>(suitOf(card))]);
}

QString controlSuffix(CardValue card)
{
    return rankText(card) + QLatin1Char('_') + suitLetter(card);
}

QString spokenName(CardValue card)
{
    return QStringLiteral("%1 of %2")
        .arg(QLatin1String(SpokenRanks[rankIndexOf(card)]), QLatin1String(SuitWords[static_cast<int>(suitOf(card))]));
}

} // namespace CardCatalogue
