#include "memorise_window.h"

#include "announcer.h"
#include "card_catalogue.h"
#include "card_picture.h"
#include "controls.h"
#include "deck_module.h"
#include "keyboard_focus.h"
#include "layout_scale.h"
#include "spoken_group.h"
#include "window_flags.h"

#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

using namespace WindowKit;

MemoriseWindow::MemoriseWindow(DeckModule &deck, QWidget *parent)
    : QMainWindow(parent)
    , m_deck(deck)
{
    setObjectName(QStringLiteral("ZelvaraMain"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Zelvara"));
    drawFocusFromStart(this);
    buildMenus();
    // Fitted to the screen once the menu bar is there, which the fit counts.
    buildControls(LayoutScale::fitWindow(this, Layout::Memorise::Client));
    // The client area below the menu bar has the design's size; the window follows it.
    setFixedWindow(this, QSize());
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("TimerMain"));
    m_timer->setInterval(1000);
    // A coarse timer may fire several per cent early or late; the count of ticks is the time.
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &MemoriseWindow::onTick);

    // The window draws the run it is given as it stands (a fresh one shows 00:00).
    followClock();
    showClock();
}

void MemoriseWindow::buildMenus()
{
    // Each item is made and connected to the request it stands for in one call.
    auto addItem = [this](QMenu *menu, const char *name, const QString &text, void (MemoriseWindow::*request)()) {
        menu->addAction(text, this, request)->setObjectName(QLatin1String(name));
    };
    auto addSeparator = [](QMenu *menu, const char *name) { menu->addSeparator()->setObjectName(QLatin1String(name)); };

    highlightMenuFromKeyboard(menuBar());
    QMenu *file = menuBar()->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("MenuFile"));
    addItem(file, "Menu_Restart", QStringLiteral("Restart"), &MemoriseWindow::restartRequested);
    addSeparator(file, "menuspacer");
    addItem(file, "menuExit", QStringLiteral("Exit"), &MemoriseWindow::exitRequested);

    QMenu *scores = menuBar()->addMenu(QStringLiteral("High Scores"));
    scores->setObjectName(QStringLiteral("mnuHighScore"));
    addItem(scores, "mnuShowHighScores", QStringLiteral("Show High Scores"), &MemoriseWindow::highScoresRequested);

    QMenu *help = menuBar()->addMenu(QStringLiteral("Help"));
    help->setObjectName(QStringLiteral("MenuHelp"));
    addItem(help, "menuViewHelp", QStringLiteral("View Help"), &MemoriseWindow::helpRequested);
    addSeparator(help, "menubar2");
    addItem(help, "MenuAbout", QStringLiteral("About"), &MemoriseWindow::aboutRequested);
}

void MemoriseWindow::buildControls(const LayoutScale &scale)
{
    namespace Place = Layout::Memorise;
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(scale.size(Place::Client));
    setCentralWidget(client);

    m_minutes =
        addLabel(client, "Lbl_minutes", QStringLiteral("00"), scale.rect(Place::LblMinutes), scale.labelFont(18));
    QLabel *divider =
        addLabel(client, "Label_divider", QStringLiteral(":"), scale.rect(Place::LabelDivider), scale.labelFont(13.8));
    m_seconds =
        addLabel(client, "Lbl_seconds", QStringLiteral("00"), scale.rect(Place::LblSeconds), scale.labelFont(18));
    // A screen reader hears the time whole, not as "00", ":" and "00".
    m_clock = new SpokenGroup(client, "clock", {m_minutes, divider, m_seconds});

    m_card = addCardPicture(client, "Card_Image", scale.rect(Place::CardImage));

    addLabel(client, "Lbl_cardnumber", QStringLiteral("Card No:"), scale.rect(Place::LblCardNumber),
             scale.labelFont(13.8));
    m_position =
        addLabel(client, "Lbl_deckposition", QString(), scale.rect(Place::LblDeckPosition), scale.labelFont(13.8));

    m_deal = addButton(client, "Cmd_nextcard", QStringLiteral("Begin"), scale.rect(Place::CmdNextCard));
    connect(m_deal, &QPushButton::clicked, this, &MemoriseWindow::onDeal);

    m_check = addButton(client, "Cmd_check", QStringLiteral("Check"), scale.rect(Place::CmdCheck));
    m_check->setEnabled(false);
    connect(m_check, &QPushButton::clicked, this, &MemoriseWindow::checkRequested);

    // The focus stays on the deal button; each card dealt is said all the same.
    m_announcer = new Announcer(client, "dealSpoken");

    setTabOrder(m_deal, m_check);
    m_deal->setFocus();
}

void MemoriseWindow::onDeal()
{
    const DeckModule::Deal dealt = m_deck.deal();
    showRunText(m_position, dealt.number);
    followClock();

    showCardPicture(m_card, dealt.card, dealt.picture);
    m_announcer->announce(dealt.spoken);

    if (dealt.lastCard) {
        m_deal->setEnabled(false);
        m_check->setEnabled(true);
        m_check->setFocus();
    }
    m_deal->setText(QStringLiteral("Next Card"));
}

void MemoriseWindow::followClock()
{
    // Start the timer only when it is not running: restarting a running timer would drop
    // the part-second already run, and that time ranks runs.
    if (!m_deck.clockRunning())
        m_timer->stop();
    else if (!m_timer->isActive())
        m_timer->start();
}

void MemoriseWindow::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    Q_EMIT closed();
    // The timer ends with the window, at once: it is deleted only later, and no tick may
    // reach the run after the window has gone.
    m_timer->stop();
}

void MemoriseWindow::onTick()
{
    m_deck.tick();
    followClock();
    showClock();
}

void MemoriseWindow::showClock()
{
    showClockText(m_minutes, m_seconds, m_clock, m_deck.time());
}
