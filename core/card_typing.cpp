/*
 * Turns key presses into a card. Each key text passes through feed, which first forgets a partly
 * typed card after a pause, then hands every character, upper-cased, to feedOne. feedOne keeps the
 * rank typed so far (m_rank) and a pending "1" (m_oneTyped), and returns a card only when a suit
 * letter follows a rank. Any other key clears both.
 */
#include "card_typing.h"

#include <QElapsedTimer>

#include <memory>
#include <utility>

namespace {

constexpr int TenIndex = 9;

/// Rank index of a rank key other than the "1" of "10", or -1.
int rankOfKey(QChar key)
{
    switch (key.unicode()) {
    case 'A':
        return 0;
    case 'T':
        return TenIndex;
    case 'J':
        return 10;
    case 'Q':
        return 11;
    case 'K':
        return 12;
    default:
        break;
    }
    // '2' gives rank index 1 and '9' gives 8, since the ace takes index 0.
    if (key >= QLatin1Char('2') && key <= QLatin1Char('9'))
        return key.unicode() - '2' + 1;
    return -1;
}

std::optional<Suit> suitOfKey(QChar key)
{
    switch (key.unicode()) {
    case 'S':
        return Suit::Spades;
    case 'H':
        return Suit::Hearts;
    case 'C':
        return Suit::Clubs;
    case 'D':
        return Suit::Diamonds;
    default:
        return std::nullopt;
    }
}

} // namespace

CardTyping::CardTyping(Clock clock)
    : m_clock(std::move(clock))
{
    if (!m_clock) {
        // The timer is held by a shared pointer, so it stays alive in every copy of the lambda.
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        m_clock = [timer] { return timer->elapsed(); };
    }
}

std::optional<CardValue> CardTyping::feed(const QString &keyText)
{
    if (keyText.isEmpty())
        return std::nullopt;
    const qint64 now = m_clock();
    // A gap of PauseMs or more between key presses drops any partial card before the new keys are
    // read.
    if (now - m_lastKey >= PauseMs)
        clear();
    m_lastKey = now;
    std::optional<CardValue> card;
    // Only the last character's result is returned: "AS" gives the ace of spades, but "ASK" gives
    // nothing, because K starts a new card.
    for (const QChar key : keyText)
        card = feedOne(key.toUpper());
    return card;
}

std::optional<CardValue> CardTyping::feedOne(QChar key)
{
    const int rank = rankOfKey(key);
    if (rank >= 0) {
        clear();
        m_rank = rank;
        return std::nullopt;
    }
    if (key == QLatin1Char('1')) {
        clear();
        m_oneTyped = true;
        return std::nullopt;
    }
    // A "0" with no "1" before it falls through to the suit test below, which fails and clears.
    if (key == QLatin1Char('0') && m_oneTyped) {
        m_oneTyped = false;
        m_rank = TenIndex;
        return std::nullopt;
    }
    const std::optional<Suit> suit = suitOfKey(key);
    const int typedRank = m_rank;
    clear();
    // A suit letter with no rank typed, as in "1" then "H", names no card.
    if (suit && typedRank >= 0)
        return CardCatalogue::cardOf(*suit, typedRank);
    return std::nullopt;
}

void CardTyping::clear()
{
    m_rank = -1;
    m_oneTyped = false;
}

QString CardTyping::hint(CardValue card)
{
    const QString rank = CardCatalogue::rankText(card);
    const QChar suit = CardCatalogue::suitLetter(card);
    if (CardCatalogue::rankIndexOf(card) == TenIndex)
        return QStringLiteral("type 10 or T, then %1").arg(suit);
    return QStringLiteral("type %1 then %2").arg(rank, suit);
}
