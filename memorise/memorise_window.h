#ifndef ZELVARA_MEMORISE_WINDOW_H
#define ZELVARA_MEMORISE_WINDOW_H

#include <QMainWindow>

class DeckModule;
class QLabel;
class QPushButton;
class QTimer;
namespace WindowKit {
class Announcer;
class LayoutScale;
class SpokenGroup;
} // namespace WindowKit

/// ZelvaraMain: deals the shuffled deck one card at a time while the memorisation clock runs.
/// It draws the run it is given; whoever loads it starts the run first and stops the clock
/// when it closes.
class MemoriseWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MemoriseWindow(DeckModule &deck, QWidget *parent = nullptr);

Q_SIGNALS:
    /// "Check": the deck is dealt and the user wants to recall it.
    void checkRequested();
    void restartRequested();
    void exitRequested();
    void highScoresRequested();
    void helpRequested();
    void aboutRequested();
    /// The window is closing: by its close box, or because it is being unloaded. The run's
    /// clock is stopped by whoever handles this; the window's timer stops after it.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private Q_SLOTS:
    void onDeal();
    void onTick();

private:
    void buildMenus();
    void buildControls(const WindowKit::LayoutScale &scale);
    void followClock();
    void showClock();

    DeckModule &m_deck;
    QTimer *m_timer = nullptr;
    QLabel *m_minutes = nullptr;
    QLabel *m_seconds = nullptr;
    WindowKit::SpokenGroup *m_clock = nullptr;
    QLabel *m_card = nullptr;
    QLabel *m_position = nullptr;
    QPushButton *m_deal = nullptr;
    QPushButton *m_check = nullptr;
    WindowKit::Announcer *m_announcer = nullptr;
};

#endif
