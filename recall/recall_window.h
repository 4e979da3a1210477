#ifndef ZELVARA_RECALL_WINDOW_H
#define ZELVARA_RECALL_WINDOW_H

#include "card_catalogue.h"
#include "card_typing.h"
#include "run_score.h"

#include <QHash>
#include <QWidget>

#include <utility>

class DeckModule;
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
/// all 52 cards; each pick is judged at once. Constructing the window loads it, which begins
/// the recall. The window reports the end of the run; whoever records it hands back the
/// result message to show.
class RecallWindow : public QWidget
{
    Q_OBJECT

public:
    explicit RecallWindow(DeckModule &deck, QWidget *parent = nullptr);

    /// Shows the result message of the run in its box over the window, until it is answered.
    void showResult(const QString &message);

    /// The clock that tells a pause in typing a card's keys.
    void setTypingClock(CardTyping::Clock clock) { m_typing = CardTyping(std::move(clock)); }

Q_SIGNALS:
    /// "Exit": back to a fresh memorisation run.
    void exitRequested();

    /// The click that ended the recall: what the run scored and its result message. Emitted
    /// once a run, after the verdict is drawn and said and before the next position is.
    void runEnded(const RunScore &score, const QString &message);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;

private Q_SLOTS:
    void onCheck();

private:
    void buildGrid(const WindowKit::LayoutScale &scale);
    void buildControls(const WindowKit::LayoutScale &scale);

    DeckModule &m_deck;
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
