#include "deck_module.h"

#include "app_files.h"
#include "checked.h"
#include "memorisation_clock.h"

DeckModule::DeckModule(const QString &pictureDir)
    : m_cardImagePath(CardCatalogue::DeckSize)
{
    // The pictures lie where the program's files are, which no run changes.
    FillCardImagePath(pictureDir);
}

void DeckModule::startRun()
{
    // TimeUp and the clock live as long as the program, not the window: a run that ended at
    // the cap must not leave the next one unable to start its clock.
    m_timeUp = false;
    ShuffleDeck();
    m_deckPosition = 0;
    m_clockRunning = false;
    m_elapsedSeconds = 0;
    m_elapsedMinutes = 0;
}

DeckModule::Deal DeckModule::deal()
{
    const CardValue card = cardAt(m_deckPosition);
    const qint16 number = checkedAdd(m_deckPosition, 1, "deck position");
    Deal dealt{card, imagePathOf(card), dealNumberText(number), dealSpoken(card, number),
               m_deckPosition == CardCatalogue::DeckSize - 1};
    // Every deal switches the clock on while it is short of 60:00, and off after that.
    m_clockRunning = !m_timeUp;
    increment(m_deckPosition, "deck position");
    return dealt;
}

bool DeckModule::tick()
{
    if (!clockTick(m_elapsedMinutes, m_elapsedSeconds))
        return false;
    m_clockRunning = false;
    m_timeUp = true;
    return true;
}

DeckModule::RecallStart DeckModule::startRecall()
{
    m_checkPosition = 1;
    m_cardsCorrect = 0;
    m_recallOpen = true;
    return {recallPositionText(m_checkPosition), cardsCorrectText(m_cardsCorrect), time()};
}

DeckModule::Check DeckModule::check(std::optional<CardValue> picked)
{
    Check result;
    if (!m_recallOpen)
        return result;
    const qint16 judged = m_checkPosition;
    if (picked) {
        // Right or wrong, the card that really lay at this position is shown, not the one picked.
        result.shown = cardAt(m_checkPosition - 1);
        result.picture = imagePathOf(result.shown);
        result.verdict = *picked == result.shown ? Verdict::Correct : Verdict::Incorrect;
        if (result.verdict == Verdict::Correct)
            increment(m_cardsCorrect, "cards correct");
    }
    // A wrong pick ends the recall where it stands; any other click moves on, and the one
    // that passes position 52 ends it at the end of the deck.
    if (result.verdict == Verdict::Incorrect) {
        result.over = true;
    } else if (m_checkPosition == CardCatalogue::DeckSize) {
        m_checkPosition = 0;
        result.over = true;
    } else {
        increment(m_checkPosition, "recall position");
    }
    result.answer = verdictText(result.verdict, judged, result.shown, result.over, m_checkPosition);
    result.cardsCorrect = cardsCorrectText(m_cardsCorrect);
    result.position = recallPositionText(m_checkPosition);
    if (result.over)
        endRecall(&result);
    return result;
}

void DeckModule::endRecall(Check *check)
{
    m_recallOpen = false;
    check->score = {m_cardsCorrect, m_elapsedMinutes, m_elapsedSeconds};
    check->message = resultMessage(m_cardsCorrect);
}

void DeckModule::ShuffleDeck()
{
    // A new generator for every run unless a test supplied one: no run repeats another's order.
    shuffleUniformly(m_deckOrder, m_randomSource ? m_randomSource : freshRandomSource());
}

void DeckModule::FillCardImagePath(const QString &pictureDir)
{
    for (CardValue card = 0; card < CardCatalogue::DeckSize; ++card)
        m_cardImagePath[card] = appFilePath(pictureDir, CardCatalogue::pictureFileName(card));
}

CardValue DeckModule::cardAt(int index) const
{
    return m_deckOrder[checkedIndex(index, CardCatalogue::DeckSize, "deck index")];
}

QString DeckModule::imagePathOf(CardValue card) const
{
    return m_cardImagePath[checkedIndex(card, CardCatalogue::DeckSize, "card value")];
}

void DeckModule::increment(qint16 &counter, const char *what)
{
    counter = checkedAdd(counter, 1, what);
}
