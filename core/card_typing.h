#ifndef ZELVARA_CARD_TYPING_H
#define ZELVARA_CARD_TYPING_H

#include "card_catalogue.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

/// Names a card from typed keys: its rank (A, 2 … 9, 10 typed as 1 then 0, or T, J, Q, K)
/// and then its suit letter (S, H, C, D), letters in either case. A rank key always starts
/// afresh, an unknown key forgets what was typed, and so does a pause of a second or more.
class CardTyping
{
public:
    /// Milliseconds from some fixed moment, never going back.
    using Clock = std::function<qint64()>;

    /// Keys this far apart or more do not belong to one card.
    static constexpr qint64 PauseMs = 1000;

    /// The clock defaults to the system's monotonic one.
    explicit CardTyping(Clock clock = {});

    /// Takes the text of one key press; returns the card once its suit letter completes it.
    std::optional<CardValue> feed(const QString &keyText);

    /// Forgets a partly typed card.
    void clear();

    /// How to type the card, e.g. "type A then S", "type 10 or T, then H".
    static QString hint(CardValue card);

private:
    std::optional<CardValue> feedOne(QChar key);

    Clock m_clock;
    qint64 m_lastKey = 0;
    int m_rank = -1;         ///< rank index typed so far, -1 for none
    bool m_oneTyped = false; ///< "1", waiting for the "0" of a ten
};

#endif
