/*
 * Checks what assistive technology gets from each window: the roles and names of QAccessible
 * interfaces, hidden notification widgets that show once per deal or verdict, focus drawn before
 * any key is pressed, recall done with the keyboard alone, and the order of names a reader meets
 * walking each window. Every case starts from a DeckModule seeded with 11 and a fresh run, and
 * builds its windows directly on that deck. The helpers in the anonymous namespace read roles,
 * names and the walk of shown texts, and ShowCounter counts Show events on one widget. cleanup
 * fails any case that leaves a top-level window.
 */
#include "about_box.h"
#include "about_texts.h"
#include "card_catalogue.h"
#include "deck_module.h"
#include "high_scores_on_disk.h"
#include "high_scores_window.h"
#include "memorise_window.h"
#include "modal_answerer.h"
#include "recall_window.h"
#include "splash_window.h"
#include "test_support.h"
#include "test_widgets.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <random>

namespace {

// Counts the times a widget shows. A screen reader speaks a notification as it shows: each
// showing of a shown window's widget is the event Qt sends it ("showing" on the desktop's
// bus). The offscreen platform keeps Qt's accessibility events off, so the showing itself
// is what is counted here; tests/orca_run.sh hears the real thing.
class ShowCounter : public QObject
{
public:
    // The filter is installed at construction, so only showings that happen after the counter
    // exists are counted.
    explicit ShowCounter(QWidget *watched) { watched->installEventFilter(this); }
    // Tests set this back to 0 before each action, so each step checks for exactly one showing.
    int shown = 0;

protected:
    bool eventFilter(QObject * /*watched*/, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            ++shown;
        // Returning false lets the event go on to the widget unchanged; the filter only counts.
        return false;
    }
};

QAccessible::Role roleOf(QWidget *widget)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    // NoRole for a widget without an interface makes a role comparison fail instead of
    // dereferencing null.
    return iface ? iface->role() : QAccessible::NoRole;
}

QString spokenName(QWidget *widget)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    // The placeholder never equals any expected name, so a missing interface shows up as a
    // mismatch in the failure message.
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

// The names a screen reader meets walking the window's tree of shown elements: labels and
// pictures, with buttons and the like left out.
QStringList spokenTexts(QWidget *window)
{
    QStringList texts;
    std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *node) {
        // Returning at an invisible node also skips all of its children, so nothing inside a
        // hidden part is listed.
        if (node->state().invisible)
            return;
        // Only static texts and pictures are collected, in depth-first tree order, so the list's
        // order is the order the tree gives.
        if (node->role() == QAccessible::StaticText || node->role() == QAccessible::Graphic)
            texts << node->text(QAccessible::Name);
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i));
    };
    walk(QAccessible::queryAccessibleInterface(window));
    return texts;
}

} // namespace

class tst_Accessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void init();
    void everyDealIsSpoken();
    void everyVerdictIsSpoken_data();
    void everyVerdictIsSpoken();
    void windowsAndControlsHaveTheirRoles_data();
    void windowsAndControlsHaveTheirRoles();
    void focusIsDrawnFromTheStart_data();
    void focusIsDrawnFromTheStart();
    void menuBarShowsTheMenuAltSelects();
    void cardPictureSaysWhatItShows();
    void everyRecallControlHasAName();
    void recallByKeyboardAlone();
    void memorisationWindowReadsWholeTexts();
    void recallWindowReadsWholeTexts();
    void highScoreRowsReadAsOneTextEach();
    void picturesHaveNames();

private:
    std::unique_ptr<DeckModule> m_deck;
    QTemporaryDir m_dir;
    /// The table in the test's folder as the controller reads it for the high scores window.
    HighScoresOnDisk highScores() const
    {
        return readHighScores(ScoresFile{m_dir.filePath(QStringLiteral("scores.txt")), QString()});
    }
};

void tst_Accessibility::init()
{
    m_deck = std::make_unique<DeckModule>(QStringLiteral(APP_DIR));
    // The fixed seed makes the deck order the same on every run, so an expected name such as
    // DeckOrder()[0] is reproducible.
    m_deck->setRandomSource(seeded(11));
    // A fresh run, as the controller starts one for each memorisation window it loads.
    m_deck->startRun();
}

void tst_Accessibility::cleanup()
{
    verifyNoWindowLeft();
}

void tst_Accessibility::everyDealIsSpoken()
{
    MemoriseWindow window(*m_deck);
    window.show();
    // The window must be active, so that QApplication::focusWidget is non-null before keys are
    // sent to it.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto *deal = child<QPushButton>(&window, QStringLiteral("Cmd_nextcard"));
    auto *said = child<QWidget>(&window, QStringLiteral("dealSpoken"));
    QCOMPARE(roleOf(said), QAccessible::Notification);
    // The notification stays hidden until the first deal.
    QVERIFY(said->isHidden());
    ShowCounter counter(said);

    for (int number = 1; number <= CardCatalogue::DeckSize; ++number) {
        counter.shown = 0;
        // Space goes to whichever widget has the focus, as a keyboard user's key would.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        // For number 1 this expects "<spoken name of DeckOrder()[0]>, card 1 of 52".
        const QString expected = QStringLiteral("%1, card %2 of 52")
                                     .arg(CardCatalogue::spokenName(m_deck->DeckOrder()[number - 1]))
                                     .arg(number);
        QCOMPARE(spokenName(said), expected);
        // Exactly one showing per deal, which is the event that makes a screen reader speak each
        // card.
        QCOMPARE(counter.shown, 1);
        // The keyboard stays on the deal button, which says what it does, until the deck is out.
        const QString focus =
            number < CardCatalogue::DeckSize ? QStringLiteral("Cmd_nextcard") : QStringLiteral("Cmd_check");
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QCOMPARE(spokenName(QApplication::focusWidget()),
                 number < CardCatalogue::DeckSize ? QStringLiteral("Next Card") : QStringLiteral("Check"));
    }
    // The deal button is disabled once all 52 cards are out.
    QVERIFY(!deal->isEnabled());
    // Nothing of it is drawn: no size to speak of, no mouse and no focus.
    QVERIFY(said->width() <= 1 && said->height() <= 1);
    QCOMPARE(said->focusPolicy(), Qt::NoFocus);
    QVERIFY(said->testAttribute(Qt::WA_TransparentForMouseEvents));
}

void tst_Accessibility::everyVerdictIsSpoken_data()
{
    QTest::addColumn<QString>("pick"); // "right", "wrong" or "none" at each position, in turn
    QTest::addColumn<QStringList>("spoken");
    // A pick stays selected: "none" can only come before the first.
    QTest::newRow("none, right, wrong") << "none right wrong"
                                        << QStringList{"No card picked. Select card 2", "Correct. Select card 3",
                                                       "Incorrect. Card 3 was %1"};
    QTest::newRow("wrong first") << "wrong" << QStringList{"Incorrect. Card 1 was %1"};
}

void tst_Accessibility::everyVerdictIsSpoken()
{
    QFETCH(QString, pick);
    QFETCH(QStringList, spoken);
    // Recall needs the whole deck dealt and the clock stopped first.
    dealWholeDeck(*m_deck);
    // Its seen list is checked at the end for a box titled "Cards Memorized".
    ModalAnswerer answerer;
    RecallWindow window(*m_deck);
    // The result is handed back as the controller hands it, once the run is recorded.
    connect(&window, &RecallWindow::runEnded, &window,
            [&window](const RunScore &, const QString &message) { window.showResult(message); });
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto *said = child<QWidget>(&window, QStringLiteral("verdictSpoken"));
    QCOMPARE(roleOf(said), QAccessible::Notification);
    ShowCounter counter(said);

    const QStringList picks = pick.split(QLatin1Char(' '));
    for (int i = 0; i < picks.size(); ++i) {
        const int position = i + 1;
        counter.shown = 0;
        if (picks[i] != QLatin1String("none")) {
            // The right pick is the card actually at index i; the wrong one is wrongCardAt, the
            // next card value taken modulo 52.
            const CardValue card =
                picks[i] == QLatin1String("right") ? m_deck->cardAt(i) : wrongCardAt(*m_deck, position);
            // Typed, as a keyboard user picks: the focus lands on the card, Enter judges it.
            QTest::keyClicks(&window, CardCatalogue::controlSuffix(card).remove(QLatin1Char('_')).toLower());
            QCOMPARE(QApplication::focusWidget(), optionFor(&window, card));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        } else {
            // Clicks "Check" with no card selected; the expected text then asks for the next
            // position, so the position still advances.
            child<QPushButton>(&window, QStringLiteral("Cmd_check"))->click();
        }
        QString expected = spoken[i];
        // Only entries holding "%" take the card's spoken name; the other verdicts are fixed text.
        if (expected.contains(QLatin1Char('%')))
            expected = expected.arg(CardCatalogue::spokenName(m_deck->cardAt(i)));
        QCOMPARE(spokenName(said), expected);
        QCOMPARE(counter.shown, 1);
    }
    // The run's end is said by its boxes, which are dialogs.
    QVERIFY(!answerer.seen.isEmpty());
    QCOMPARE(answerer.seen.constLast().title, QStringLiteral("Cards Memorized"));
}

void tst_Accessibility::windowsAndControlsHaveTheirRoles_data()
{
    QTest::addColumn<QString>("window");
    // An empty object name means the window itself is checked.
    QTest::addColumn<QString>("object"); // empty for the window itself
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::newRow("splash") << "splash"
                            << "" << int(QAccessible::Window) << "Zelvara";
    QTest::newRow("memorisation") << "memorise"
                                  << "" << int(QAccessible::Window) << "Zelvara";
    QTest::newRow("deal said") << "memorise"
                               << "dealSpoken" << int(QAccessible::Notification) << "";
    QTest::newRow("recall") << "recall"
                            << "" << int(QAccessible::Window) << "Zelvara: Check Cards";
    QTest::newRow("verdict said") << "recall"
                                  << "verdictSpoken" << int(QAccessible::Notification) << "";
    QTest::newRow("high scores") << "scores"
                                 << "" << int(QAccessible::Window) << "Zelvara High Scores";
    QTest::newRow("about") << "about"
                           << "" << int(QAccessible::Dialog) << "About Zelvara";
    QTest::newRow("grey line") << "about"
                               << "Line1(1)" << int(QAccessible::Separator) << "";
    QTest::newRow("white line") << "about"
                                << "Line1(0)" << int(QAccessible::Separator) << "";
    QTest::newRow("notice") << "about"
                            << "Lbl_copyright" << int(QAccessible::Link) << QString::fromUtf8(ZelvaraMakerNotice);
}

void tst_Accessibility::windowsAndControlsHaveTheirRoles()
{
    QFETCH(QString, window);
    QFETCH(QString, object);
    QFETCH(int, role);
    QFETCH(QString, name);
    // Recall needs the deck dealt; dealing first lets every row build its window from the same
    // state.
    dealWholeDeck(*m_deck);
    std::unique_ptr<QWidget> shown;
    if (window == QLatin1String("splash"))
        shown = std::make_unique<SplashWindow>();
    else if (window == QLatin1String("memorise"))
        shown = std::make_unique<MemoriseWindow>(*m_deck);
    else if (window == QLatin1String("recall"))
        shown = std::make_unique<RecallWindow>(*m_deck);
    else if (window == QLatin1String("scores"))
        shown = std::make_unique<HighScoresWindow>(highScores());
    else
        shown = std::make_unique<AboutBox>();
    // Cleared so that closing cannot delete a window that shown still owns and will delete itself.
    shown->setAttribute(Qt::WA_DeleteOnClose, false);
    shown->show();
    QWidget *target = object.isEmpty() ? shown.get() : child<QWidget>(shown.get(), object);
    QCOMPARE(int(roleOf(target)), role);
    // The notification rows carry an empty name, so their name is not checked.
    if (!name.isEmpty())
        QCOMPARE(spokenName(target), name);
    // A link must also be focusable, so keyboard users can reach it.
    if (role == QAccessible::Link)
        QVERIFY(QAccessible::queryAccessibleInterface(target)->state().focusable);
}

void tst_Accessibility::focusIsDrawnFromTheStart_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void tst_Accessibility::focusIsDrawnFromTheStart()
{
    // Before any key is pressed, each window draws the focus of the control that has it.
    QFETCH(bool, dark);
    // The current palette is saved; the scope guard puts it back even when a QVERIFY leaves the
    // case early.
    const QPalette light = QApplication::palette();
    if (dark) {
        // Dark colours for the button and the window, with light text, to check that focus still
        // shows on a dark theme.
        QPalette palette(QColor(53, 53, 53), QColor(40, 40, 40));
        palette.setColor(QPalette::WindowText, Qt::white);
        palette.setColor(QPalette::ButtonText, Qt::white);
        palette.setColor(QPalette::Text, Qt::white);
        palette.setColor(QPalette::Highlight, QColor(42, 130, 218));
        QApplication::setPalette(palette);
    }
    auto restore = qScopeGuard([&light] { QApplication::setPalette(light); });
    dealWholeDeck(*m_deck);
    RecallWindow recall(*m_deck);
    HighScoresWindow scores(highScores());
    AboutBox about;
    MemoriseWindow memorise(*m_deck);
    // Each window is shown and activated in turn, and whatever widget then holds the focus is
    // checked before any key is pressed.
    for (QWidget *window : QList<QWidget *>{&memorise, &recall, &scores, &about}) {
        window->show();
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        QStyleOption option;
        // initFrom sets State_KeyboardFocusChange when the window has Qt::WA_KeyboardFocusChange
        // set, which styles use to decide whether to draw a focus frame.
        option.initFrom(focus);
        QVERIFY2(option.state.testFlag(QStyle::State_KeyboardFocusChange), qPrintable(window->objectName()));
        QVERIFY(option.state.testFlag(QStyle::State_HasFocus));
        // And it shows: the control looks otherwise once the focus has left it. A default
        // button is drawn alike either way, as the one Enter presses.
        if (auto *button = qobject_cast<QPushButton *>(focus); button && button->isDefault())
            continue;
        const QImage focused = focus->grab().toImage();
        focus->clearFocus();
        // The picture must change when the focus goes, which proves the focus was visibly drawn.
        QVERIFY2(focus->grab().toImage() != focused, qPrintable(focus->objectName()));
    }
    // The About box's link, a label, draws its focus as the buttons do.
    auto *notice = child<QLabel>(&about, QStringLiteral("Lbl_copyright"));
    const QImage unfocused = notice->grab().toImage();
    // TabFocusReason gives the notice focus as a Tab would.
    notice->setFocus(Qt::TabFocusReason);
    QVERIFY(notice->grab().toImage() != unfocused);
}

void tst_Accessibility::menuBarShowsTheMenuAltSelects()
{
    MemoriseWindow window(*m_deck);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QMenuBar *bar = window.menuBar();
    const QImage before = bar->grab().toImage();
    // Alt alone gives the bar the focus and makes "File" its active item.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Alt);
    QVERIFY(bar->hasFocus());
    QCOMPARE(bar->activeAction()->text(), QStringLiteral("File"));
    const QRect file = bar->actionGeometry(bar->activeAction());
    // Only the area of the "File" item is compared, so changes elsewhere on the bar do not matter.
    QVERIFY(bar->grab().toImage().copy(file) != before.copy(file));
    // Escape leaves the bar drawn as it was.
    QTest::keyClick(bar, Qt::Key_Escape);
    QVERIFY(!bar->hasFocus());
    // After Escape the "File" area must match its pixels from before Alt, pixel for pixel.
    QCOMPARE(bar->grab().toImage().copy(file), before.copy(file));
}

void tst_Accessibility::cardPictureSaysWhatItShows()
{
    MemoriseWindow window(*m_deck);
    window.show();
    auto *card = child<QLabel>(&window, QStringLiteral("Card_Image"));
    // Before any deal, the card picture is named "Card back".
    QCOMPARE(spokenName(card), QStringLiteral("Card back"));
    child<QPushButton>(&window, QStringLiteral("Cmd_nextcard"))->click();
    QCOMPARE(spokenName(card), CardCatalogue::spokenName(m_deck->DeckOrder()[0]));
    child<QPushButton>(&window, QStringLiteral("Cmd_nextcard"))->click();
    QCOMPARE(spokenName(card), CardCatalogue::spokenName(m_deck->DeckOrder()[1]));
}

void tst_Accessibility::everyRecallControlHasAName()
{
    dealWholeDeck(*m_deck);
    RecallWindow window(*m_deck);
    window.show();
    QStringList names;
    for (CardValue card = 0; card < CardCatalogue::DeckSize; ++card) {
        const QString suffix = CardCatalogue::controlSuffix(card);
        const QString option = spokenName(child<QRadioButton>(&window, QStringLiteral("Option_") + suffix));
        const QString thumbnail = spokenName(child<QLabel>(&window, QStringLiteral("Image_") + suffix));
        // Each option and its thumbnail give the same name, so a reader says the same thing for
        // either.
        QCOMPARE(option, thumbnail);
        names << option;
    }
    QCOMPARE(spokenName(child<QRadioButton>(&window, QStringLiteral("Option_A_S"))), QStringLiteral("Ace of spades"));
    QCOMPARE(spokenName(child<QRadioButton>(&window, QStringLiteral("Option_10_H"))), QStringLiteral("Ten of hearts"));
    QCOMPARE(spokenName(child<QRadioButton>(&window, QStringLiteral("Option_Q_D"))),
             QStringLiteral("Queen of diamonds"));
    names.removeDuplicates();
    // All 52 names stay after removing duplicates, so no two cards share a name.
    QCOMPARE(names.size(), 52);

    auto *card = child<QLabel>(&window, QStringLiteral("Image_card"));
    QCOMPARE(spokenName(card), QStringLiteral("Card back"));
    // Picking the first card dealt and checking it shows that card, so the picture's name becomes
    // its name.
    child<QRadioButton>(&window, QStringLiteral("Option_") + CardCatalogue::controlSuffix(m_deck->DeckOrder()[0]))
        ->click();
    child<QPushButton>(&window, QStringLiteral("Cmd_check"))->click();
    QCOMPARE(spokenName(card), CardCatalogue::spokenName(m_deck->DeckOrder()[0]));
}

void tst_Accessibility::recallByKeyboardAlone()
{
    dealWholeDeck(*m_deck);
    const CardValue first = m_deck->DeckOrder()[0];
    const QString firstOption = QStringLiteral("Option_") + CardCatalogue::controlSuffix(first);
    // row is the first card's suit's position in GridSuits, which is the number of Down presses
    // needed.
    int row = 0;
    while (CardCatalogue::GridSuits[row] != CardCatalogue::suitOf(first))
        ++row;
    RecallWindow window(*m_deck);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The focus starts on the top-left option, the ace of spades.
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Option_A_S"));

    // The arrow keys walk the grid from the ace of spades to the first card dealt.
    for (int column = 0; column < CardCatalogue::rankIndexOf(first); ++column)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget()->objectName(),
             QStringLiteral("Option_")
                 + CardCatalogue::controlSuffix(
                     CardCatalogue::cardOf(CardCatalogue::GridSuits[0], CardCatalogue::rankIndexOf(first))));
    for (int down = 0; down < row; ++down)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget()->objectName(), firstOption);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(child<QRadioButton>(&window, firstOption)->isChecked());

    // One Tab leaves the grid for "Check Card"; Space judges the pick.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Cmd_check"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(child<QLabel>(&window, QStringLiteral("Lbl_Answer"))->text(), QStringLiteral("Correct"));

    // Tab goes on to "Exit", and on round to the selected card; Shift+Tab comes back.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Cmd_Exit"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Tab from "Exit" comes back to the selected card, not to the ace of spades.
    QCOMPARE(QApplication::focusWidget()->objectName(), firstOption);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Cmd_Exit"));
}

void tst_Accessibility::memorisationWindowReadsWholeTexts()
{
    MemoriseWindow window(*m_deck);
    window.show();
    // Before any deal: the clock, the card back, the caption, and an empty card number.
    QCOMPARE(spokenTexts(&window), (QStringList{"00:00", "Card back", "Card No:", ""}));

    auto *deal = child<QPushButton>(&window, QStringLiteral("Cmd_nextcard"));
    deal->click();
    // The clock only moves through this timer's timeout, so the test calls it directly instead of
    // waiting.
    auto *timer = window.findChild<QTimer *>(QStringLiteral("TimerMain"));
    QVERIFY(timer);
    // 26 timeouts give "00:26".
    for (int i = 0; i < 26; ++i)
        QMetaObject::invokeMethod(timer, "timeout");
    QCOMPARE(spokenTexts(&window),
             (QStringList{"00:26", CardCatalogue::spokenName(m_deck->DeckOrder()[0]), "Card No:", "Card 1"}));
    // 11 more deals make 12 dealt cards; the 60 further timeouts make 26 + 60 = 86 s, shown as
    // "01:26".
    for (int i = 0; i < 11; ++i)
        deal->click();
    for (int i = 0; i < 60; ++i)
        QMetaObject::invokeMethod(timer, "timeout");
    QCOMPARE(spokenTexts(&window),
             (QStringList{"01:26", CardCatalogue::spokenName(m_deck->DeckOrder()[11]), "Card No:", "Card 12"}));
}

void tst_Accessibility::recallWindowReadsWholeTexts()
{
    // 3 × 60 + 25 = 205 seconds, which the window shows as "03:25".
    dealWholeDeck(*m_deck, 3 * 60 + 25);
    RecallWindow window(*m_deck);
    window.show();
    auto texts = [&] {
        // The 52 thumbnails come first; what follows them is the rest of the window.
        return spokenTexts(&window).mid(CardCatalogue::DeckSize);
    };
    QCOMPARE(texts(), (QStringList{"Cards Memorized :", "Cards memorized: 0", "Time:", "03:25", "", "Card back",
                                   "Select card No:", "Select card 1"}));

    // A right pick at position 1, then a position passed with no card selected.
    const CardValue first = m_deck->DeckOrder()[0];
    child<QRadioButton>(&window, QStringLiteral("Option_") + CardCatalogue::controlSuffix(first))->click();
    auto *check = child<QPushButton>(&window, QStringLiteral("Cmd_check"));
    check->click();
    QCOMPARE(texts(), (QStringList{"Cards Memorized :", "Cards memorized: 1", "Time:", "03:25", "Correct",
                                   CardCatalogue::spokenName(first), "Select card No:", "Select card 2"}));
}

void tst_Accessibility::highScoreRowsReadAsOneTextEach()
{
    QFile scores(m_dir.filePath(QStringLiteral("scores.txt")));
    QVERIFY(scores.open(QIODevice::WriteOnly));
    // Row 4 is the placeholder the first file ships; rows 5 on have no record at all.
    scores.write("\"Ada\",52,2,10\r\n\"Lee, Ann\",1,0,9\r\n\"\",38,60,0\r\n\"\",0,0,0\r\n");
    scores.close();
    HighScoresWindow window(highScores());
    window.show();
    QStringList expected{"High Scores",
                         "Name",
                         "Cards Memorized",
                         "Time",
                         "1, Ada, 52 cards, 02:10",
                         "2, Lee, Ann, 1 card, 00:09",
                         "3, 38 cards, 60:00"};
    // Rows 4 to 10 each read "<row>, empty", so the window always lists ten rows.
    for (int row = 4; row <= 10; ++row)
        expected << QStringLiteral("%1, empty").arg(row);
    QCOMPARE(spokenTexts(&window), expected);
}

void tst_Accessibility::picturesHaveNames()
{
    // The splash shows and names its picture once the window is on screen.
    SplashWindow splash;
    splash.show();
    // The name is checked only after show, since the splash names its picture once on screen.
    QVERIFY(!spokenName(child<QLabel>(&splash, QStringLiteral("Splash_Image"))).isEmpty());
    AboutBox about;
    // The About box names its icon without being shown.
    QVERIFY(!spokenName(child<QLabel>(&about, QStringLiteral("picIcon"))).isEmpty());
}

QTEST_MAIN(tst_Accessibility)
#include "tst_accessibility.moc"
