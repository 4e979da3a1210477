#ifndef ZELVARA_RECALL_WINDOW_H
#define ZELVARA_RECALL_WINDOW_H

#include "app_files.h"
#include "card_catalogue.h"
#include "card_typing.h"
#include "high_score_table.h"

#include <QHash>
#include <QWidget>

#include <utility>

class DeckModule;
class QAbstractButton;
class QButtonGroup;
class QLabel;
class QPushButton;
class SpokenGroup;

/// ZelvaraCheckCards: the user names the dealt deck position by position from a grid of
/// all 52 cards; each pick is judged at once. Constructing the window loads it.
class RecallWindow : public QWidget
{
    Q_OBJECT

public:
    RecallWindow(DeckModule &deck, const QString &appDir, QWidget *parent = nullptr);

    /// The table as read from scores.txt when the window loaded, or as the last recorded run left it.
    const HighScoreTable &highScores() const { return m_table; }

    /// The clock that tells a pause in typing a card's keys.
    void setTypingClock(CardTyping::Clock clock) { m_typing = CardTyping(std::move(clock)); }

Q_SIGNALS:
    /// "Exit": back to a fresh memorisation run.
    void exitRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;

private Q_SLOTS:
    void onCheck();

private:
    void buildGrid();
    void buildControls();
    void LoadHighScores();
    void RecordHighScore();
    void showResult(const QString &text);
    void showCard(CardValue card);
    void showPosition();
    void nameCardsCorrect();

    DeckModule &m_deck;
    ScoresFile m_scores;
    HighScoreTable m_table;
    QButtonGroup *m_options = nullptr;
    /// The option under each thumbnail, which a click on the thumbnail selects.
    QHash<const QObject *, QAbstractButton *> m_optionUnder;
    QLabel *m_cardsCorrect = nullptr;
    QLabel *m_minutes = nullptr;
    QLabel *m_seconds = nullptr;
    SpokenGroup *m_clock = nullptr;
    QLabel *m_answer = nullptr;
    QLabel *m_card = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_position = nullptr;
    QPushButton *m_check = nullptr;
    QPushButton *m_exit = nullptr;
    CardTyping m_typing;
};

#endif
