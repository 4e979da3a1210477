#ifndef ZELVARA_RECALL_WINDOW_H
#define ZELVARA_RECALL_WINDOW_H

#include "card_catalogue.h"
#include "card_typing.h"
#include "run_score.h"

#include <QHash>
#include <QWidget>

#include <utility>

class DeckModule;
class HighScoreRecorder;
class QAbstractButton;
class QButtonGroup;
class QLabel;
class QPushButton;
namespace WindowKit {
class Announcer;
class LayoutScale;
class SpokenGroup;
} // namespace WindowKit

/// ZelvaraCheckCards: the user names the dealt deck position by position from a grid of
/// all 52 cards; each pick is judged at once. Constructing the window loads it. The run
/// that ends in it is entered through the recorder.
class RecallWindow : public QWidget
{
    Q_OBJECT

public:
    RecallWindow(DeckModule &deck, const HighScoreRecorder &recorder, QWidget *parent = nullptr);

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
    void buildGrid(const WindowKit::LayoutScale &scale);
    void buildControls(const WindowKit::LayoutScale &scale);
    void RecordHighScore(const RunScore &score);
    void showResult(const QString &text);

    DeckModule &m_deck;
    const HighScoreRecorder &m_recorder;
    QButtonGroup *m_options = nullptr;
    /// The option under each thumbnail, which a click on the thumbnail selects.
    QHash<const QObject *, QAbstractButton *> m_optionUnder;
    QLabel *m_cardsCorrect = nullptr;
    QLabel *m_minutes = nullptr;
    QLabel *m_seconds = nullptr;
    WindowKit::SpokenGroup *m_clock = nullptr;
    QLabel *m_answer = nullptr;
    QLabel *m_card = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_position = nullptr;
    QPushButton *m_check = nullptr;
    QPushButton *m_exit = nullptr;
    WindowKit::Announcer *m_announcer = nullptr;
    CardTyping m_typing;
};

#endif
