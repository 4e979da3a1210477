// same_controls: the windows of a whole run with nothing behind them, as the yardstick for the
// program's memory. It shows what a run of zelvara shows, made by the same window toolkit
// calls (ui/: placement, fonts, pictures, the window icon), and nothing else: no shuffle,
// no clock that counts, no judging, no high-score table, no splash.
//
//   1. The memorisation window: the menu bar with its three menus, the clock, the card back,
//      "Card No:" and the position, "Begin"/"Next Card" and "Check". Each click of the deal
//      button shows the next of the 52 card pictures, read from the same JPEG files beside
//      the executable in the same way, in card order.
//   2. "Check" closes it and opens a window of the recall window's size with the same 52
//      option buttons under 52 thumbnails, the same labels, fonts, card back and buttons.
//   3. The 52nd click of "Check Card" shows the result box, as a run ended with no card
//      picked shows it ("You have memorized 0 cards correctly.").
//   4. "Exit" closes it and opens a fresh memorisation window.
//
// bench/run_bench.sh drives it with the same keys and clicks as zelvara and ends it with
// SIGTERM. The texts are made by the core's text functions, so that every label, tool tip
// and name for screen readers holds what the program's holds.

#include "accessible_role.h"
#include "announcer.h"
#include "card_catalogue.h"
#include "card_picture.h"
#include "card_typing.h"
#include "controls.h"
#include "design_picture.h"
#include "double_density.h"
#include "keyboard_focus.h"
#include "layout_scale.h"
#include "run_texts.h"
#include "spoken_group.h"
#include "window_flags.h"
#include "window_placement.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <functional>
#include <utility>

using namespace WindowKit;

namespace {

// How long the memorisation window has been on screen, as its clock shows it.
QElapsedTimer shownFor;

ClockText shownTime()
{
    const qint64 seconds = shownFor.isValid() ? shownFor.elapsed() / 1000 : 0;
    return clockText(qint16(seconds / 60 % 100), qint16(seconds % 60));
}

class MemoriseControls : public QMainWindow
{
public:
    explicit MemoriseControls(std::function<void()> check)
    {
        setObjectName(QStringLiteral("ZelvaraMain"));
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(QStringLiteral("Zelvara"));
        drawFocusFromStart(this);
        buildMenus();
        buildControls(LayoutScale::fitWindow(this, Layout::Memorise::Client), std::move(check));
        setFixedWindow(this, QSize());
        layout()->setSizeConstraint(QLayout::SetFixedSize);

        // The clock's labels change every second, as the program's do.
        auto *timer = new QTimer(this);
        timer->setObjectName(QStringLiteral("TimerMain"));
        timer->setInterval(1000);
        connect(timer, &QTimer::timeout, this, [this] { showClockText(m_minutes, m_seconds, m_clock, shownTime()); });
        shownFor.start();
        timer->start();
        showClockText(m_minutes, m_seconds, m_clock, shownTime());
    }

private:
    void buildMenus()
    {
        auto addItem = [](QMenu *menu, const char *name, const QString &text) {
            menu->addAction(text)->setObjectName(QLatin1String(name));
        };
        auto addSeparator = [](QMenu *menu, const char *name) {
            menu->addSeparator()->setObjectName(QLatin1String(name));
        };
        highlightMenuFromKeyboard(menuBar());
        QMenu *file = menuBar()->addMenu(QStringLiteral("File"));
        file->setObjectName(QStringLiteral("MenuFile"));
        addItem(file, "Menu_Restart", QStringLiteral("Restart"));
        addSeparator(file, "menuspacer");
        addItem(file, "menuExit", QStringLiteral("Exit"));
        QMenu *scores = menuBar()->addMenu(QStringLiteral("High Scores"));
        scores->setObjectName(QStringLiteral("mnuHighScore"));
        addItem(scores, "mnuShowHighScores", QStringLiteral("Show High Scores"));
        QMenu *help = menuBar()->addMenu(QStringLiteral("Help"));
        help->setObjectName(QStringLiteral("MenuHelp"));
        addItem(help, "menuViewHelp", QStringLiteral("View Help"));
        addSeparator(help, "menubar2");
        addItem(help, "MenuAbout", QStringLiteral("About"));
    }

    void buildControls(const LayoutScale &scale, std::function<void()> check)
    {
        namespace Place = Layout::Memorise;
        auto *client = new QWidget(this);
        client->setObjectName(QStringLiteral("client"));
        client->setFixedSize(scale.size(Place::Client));
        setCentralWidget(client);

        m_minutes =
            addLabel(client, "Lbl_minutes", QStringLiteral("00"), scale.rect(Place::LblMinutes), scale.labelFont(18));
        QLabel *divider = addLabel(client, "Label_divider", QStringLiteral(":"), scale.rect(Place::LabelDivider),
                                   scale.labelFont(13.8));
        m_seconds =
            addLabel(client, "Lbl_seconds", QStringLiteral("00"), scale.rect(Place::LblSeconds), scale.labelFont(18));
        m_clock = new SpokenGroup(client, "clock", {m_minutes, divider, m_seconds});
        m_card = addCardPicture(client, "Card_Image", scale.rect(Place::CardImage));
        addLabel(client, "Lbl_cardnumber", QStringLiteral("Card No:"), scale.rect(Place::LblCardNumber),
                 scale.labelFont(13.8));
        m_position =
            addLabel(client, "Lbl_deckposition", QString(), scale.rect(Place::LblDeckPosition), scale.labelFont(13.8));
        m_deal = addButton(client, "Cmd_nextcard", QStringLiteral("Begin"), scale.rect(Place::CmdNextCard));
        connect(m_deal, &QPushButton::clicked, this, [this] { dealNext(); });
        m_check = addButton(client, "Cmd_check", QStringLiteral("Check"), scale.rect(Place::CmdCheck));
        m_check->setEnabled(false);
        connect(m_check, &QPushButton::clicked, this, std::move(check));
        m_announcer = new Announcer(client, "dealSpoken");
        setTabOrder(m_deal, m_check);
        m_deal->setFocus();
    }

    // The next card of the deck in card order: its picture, its number, what is said.
    void dealNext()
    {
        const auto card = CardValue(m_dealt);
        const auto number = qint16(++m_dealt);
        showRunText(m_position, dealNumberText(number));
        showCardPicture(m_card, card,
                        QDir(QCoreApplication::applicationDirPath()).filePath(CardCatalogue::pictureFileName(card)));
        m_announcer->announce(dealSpoken(card, number));
        if (m_dealt == CardCatalogue::DeckSize) {
            m_deal->setEnabled(false);
            m_check->setEnabled(true);
            m_check->setFocus();
        }
        m_deal->setText(QStringLiteral("Next Card"));
    }

    int m_dealt = 0;
    QLabel *m_minutes = nullptr;
    QLabel *m_seconds = nullptr;
    SpokenGroup *m_clock = nullptr;
    QLabel *m_card = nullptr;
    QLabel *m_position = nullptr;
    QPushButton *m_deal = nullptr;
    QPushButton *m_check = nullptr;
    Announcer *m_announcer = nullptr;
};

class RecallControls : public QWidget
{
public:
    explicit RecallControls(std::function<void()> exit)
    {
        setObjectName(QStringLiteral("ZelvaraCheckCards"));
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(QStringLiteral("Zelvara: Check Cards"));
        setAccessibleRole(this, QAccessible::Window);
        drawFocusFromStart(this);
        const LayoutScale scale = LayoutScale::fitWindow(this, Layout::Recall::Client);
        setFixedWindow(this, scale.size(Layout::Recall::Client));
        buildGrid(scale);
        buildControls(scale, std::move(exit));
        showRunText(m_position, recallPositionText(1));
        showRunText(m_cardsCorrect, cardsCorrectText(0));
        showClockText(m_minutes, m_seconds, m_clock, shownTime());
    }

private:
    void buildGrid(const LayoutScale &scale)
    {
        m_options = new QButtonGroup(this);
        m_options->setExclusive(true);
        for (int row = 0; row < int(CardCatalogue::GridSuits.size()); ++row) {
            for (int column = 0; column < CardCatalogue::RanksPerSuit; ++column) {
                const CardValue card = CardCatalogue::cardOf(CardCatalogue::GridSuits[row], column);
                const QString suffix = CardCatalogue::controlSuffix(card);
                const QString name = CardCatalogue::spokenName(card);

                auto *thumbnail = new QLabel(this);
                thumbnail->setObjectName(QStringLiteral("Image_") + suffix);
                thumbnail->setGeometry(scale.rect(Layout::Recall::thumbnail(column, row)));
                thumbnail->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                showPicture(thumbnail, loadDesignPicture(QStringLiteral(":/zelvara/thumbs/%1.pixels").arg(suffix)),
                            QStringLiteral(":/zelvara/thumbs/%1@2x.png").arg(suffix));
                thumbnail->setAccessibleName(name);

                auto *option = new QRadioButton(this);
                option->setObjectName(QStringLiteral("Option_") + suffix);
                option->setGeometry(withWholeIndicator(option, scale.rect(Layout::Recall::option(column, row))));
                option->setAccessibleName(name);
                option->setToolTip(QStringLiteral("%1 (%2)").arg(name, CardTyping::hint(card)));
                m_options->addButton(option, card);
            }
        }
    }

    void buildControls(const LayoutScale &scale, std::function<void()> exit)
    {
        namespace Place = Layout::Recall;
        const QFont labelFont = scale.labelFont(13.8);
        addLabel(this, "Lbl_cardsmemorized", QStringLiteral("Cards Memorized :"), scale.rect(Place::LblCardsMemorized),
                 labelFont);
        m_cardsCorrect =
            addLabel(this, "Lbl_cardscorrect", QStringLiteral("0"), scale.rect(Place::LblCardsCorrect), labelFont);
        addLabel(this, "Lbl_timer", QStringLiteral("Time:"), scale.rect(Place::LblTimer), labelFont);
        m_minutes = addLabel(this, "Lbl_minutes", QStringLiteral("00"), scale.rect(Place::LblMinutes), labelFont);
        QLabel *colon = addLabel(this, "Lbl_colon", QStringLiteral(":"), scale.rect(Place::LblColon), labelFont);
        m_seconds = addLabel(this, "Lbl_seconds", QStringLiteral("00"), scale.rect(Place::LblSeconds), labelFont);
        m_clock = new SpokenGroup(this, "clock", {m_minutes, colon, m_seconds});
        QLabel *answer =
            addLabel(this, "Lbl_Answer", QString(), scale.rect(Place::LblAnswer), scale.labelFont(18, true));
        answer->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        addCardPicture(this, "Image_card", scale.rect(Place::ImageCard));
        QLabel *status =
            addLabel(this, "Lbl_status", QStringLiteral("Select card No:"), scale.rect(Place::LblStatus), labelFont);
        status->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        m_position = addLabel(this, "Lbl_deckposition", QString(), scale.rect(Place::LblDeckPosition), labelFont);
        m_check = addButton(this, "Cmd_check", QStringLiteral("Check Card"), scale.rect(Place::CmdCheck));
        connect(m_check, &QPushButton::clicked, this, [this] { checkNext(); });
        QPushButton *exitButton = addButton(this, "Cmd_Exit", QStringLiteral("Exit"), scale.rect(Place::CmdExit));
        connect(exitButton, &QPushButton::clicked, this, std::move(exit));
        m_announcer = new Announcer(this, "verdictSpoken");
        m_options->buttons().constFirst()->setFocus();
    }

    // A click of "Check Card" with no card picked: the position moves on, and at the last one
    // the result box shows.
    void checkNext()
    {
        const auto checked = qint16(++m_checked);
        const bool over = checked == CardCatalogue::DeckSize;
        // Past the last position the run stands at none.
        const auto next = qint16(over ? 0 : checked + 1);
        m_announcer->announce(verdictText(Verdict::None, checked, 0, over, next).spoken);
        if (over) {
            m_check->setEnabled(false);
            QMessageBox box(QMessageBox::Information, QStringLiteral("Cards Memorized"), resultMessage(0),
                            QMessageBox::Ok, this);
            readyBox(&box, this);
            box.exec();
        }
        showRunText(m_position, recallPositionText(next));
    }

    int m_checked = 0;
    QButtonGroup *m_options = nullptr;
    QLabel *m_cardsCorrect = nullptr;
    QLabel *m_minutes = nullptr;
    QLabel *m_seconds = nullptr;
    SpokenGroup *m_clock = nullptr;
    QLabel *m_position = nullptr;
    QPushButton *m_check = nullptr;
    Announcer *m_announcer = nullptr;
};

// Opens each window as the program's controller does: the one it replaces closed first
// (deleted later), then the new one made, centred on the screen, raised and activated.
class Windows
{
public:
    void showMemorise()
    {
        close(m_recall);
        m_memorise = new MemoriseControls([this] { showRecall(); });
        centreOnScreen(m_memorise);
        bringForward(m_memorise);
    }

private:
    void showRecall()
    {
        close(m_memorise);
        m_recall = new RecallControls([this] { showMemorise(); });
        centreOnScreen(m_recall);
        bringForward(m_recall);
    }

    template<typename W>
    static void close(QPointer<W> &window)
    {
        if (W *closing = window) {
            window = nullptr;
            closing->close();
        }
    }

    QPointer<MemoriseControls> m_memorise;
    QPointer<RecallControls> m_recall;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Windows replace one another; the program runs until it is ended.
    QApplication::setQuitOnLastWindowClosed(false);
    Windows windows;
    windows.showMemorise();
    return QApplication::exec();
}
