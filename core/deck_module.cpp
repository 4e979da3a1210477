#include "deck_module.h"

#include "app_files.h"
#include "checked.h"
#include "memorisation_clock.h"

DeckModule::DeckModule()
    : CardImagePath(CardCatalogue::DeckSize)
{
}

void DeckModule::startRun(const QString &appDir)
{
    // TimeUp and the clock live as long as the program, not the window: a run that ended at
    // the cap must not leave the next one unable to start its clock.
    TimeUp = false;
    ShuffleDeck();
    DeckPosition = 0;
    FillCardImagePath(appDir);
    m_clockRunning = false;
    ElapsedSeconds = 0;
    ElapsedMinutes = 0;
}

DeckModule::Deal DeckModule::deal()
{
    const Deal dealt{cardAt(DeckPosition), checkedAdd(DeckPosition, 1, "deck position"),
                     DeckPosition == CardCatalogue::DeckSize - 1};
    // Every deal switches the clock on while it is short of 60:00, and off after that.
    m_clockRunning = !TimeUp;
    increment(DeckPosition, "deck position");
    return dealt;
}

bool DeckModule::tick()
{
    if (!clockTick(ElapsedMinutes, ElapsedSeconds))
        return false;
    m_clockRunning = false;
    TimeUp = true;
    return true;
}

void DeckModule::startRecall()
{
    CheckPosition = 1;
    CardsCorrect = 0;
    m_recallOpen = true;
}

DeckModule::Verdict DeckModule::CheckSelectedCard(CardValue card)
{
    const CardValue trueCard = cardAt(CheckPosition - 1);
    if (trueCard == card) {
        increment(CardsCorrect, "cards correct");
        return {true, card};
    }
    m_recallOpen = false;
    // The card that really lay at this position is shown, not the one picked.
    return {false, trueCard};
}

bool DeckModule::advanceCheckPosition()
{
    const qint16 judged = CheckPosition;
    increment(CheckPosition, "recall position");
    if (judged != CardCatalogue::DeckSize || !m_recallOpen)
        return false;
    CheckPosition = 0;
    m_recallOpen = false;
    return true;
}

QString DeckModule::resultMessage() const
{
    // Only a deck named right all through is congratulated; positions passed with no card
    // selected are not correct picks.
    if (CardsCorrect == CardCatalogue::DeckSize)
        return QStringLiteral("Congratulations, you have memorized 1 deck of cards correctly.");
    return QStringLiteral("You have memorized %1 cards correctly.").arg(CardsCorrect);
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
