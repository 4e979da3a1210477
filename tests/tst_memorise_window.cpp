/*
 * Drives the memorisation window through a run: a DeckModule with a window over it, deals made by
 * clicking Cmd_nextcard, and clock seconds fired by hand on the window's TimerMain instead of
 * waited for. Some tests build the deck and window directly. Others go through AppController,
 * which replaces its windows, so they hold windows in QPointer and wait for them to be deleted.
 * The checks cover the labels, picture, buttons and timer state the window shows after each step.
 * The missing-picture case reruns this same binary as a child process, because that error ends the
 * program.
 */
#include "app_controller.h"
#include "card_catalogue.h"
#include "deck_module.h"
#include "memorise_window.h"
#include "report_box.h"
#include "test_widgets.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <random>

namespace {

// Joins the two clock labels as the clock reads, for example "09:05".
QString clock(QWidget *window)
{
    return text(window, "Lbl_minutes") + QLatin1Char(':') + text(window, "Lbl_seconds");
}

// Each deal is one click on the deal button. Clicks past the last card land on a disabled button,
// and lastDealEnablesCheck counts on that.
void deal(QWidget *window, int times = 1)
{
    for (int i = 0; i < times; ++i)
        click(window, "Cmd_nextcard");
}

// Finds the window's timer by object name. If it is missing, qFatal ends the run at once instead
// of letting a null pointer be used later.
QTimer *timerOf(QWidget *window)
{
    auto *timer = window->findChild<QTimer *>(QStringLiteral("TimerMain"));
    if (!timer)
        qFatal("no TimerMain");
    return timer;
}

} // namespace

class tst_MemoriseWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void freshWindowIsReady();
    void firstDealShowsTheFirstCardAndStartsTheClock();
    void dealingKeepsARunningClockRunning();
    void spaceDealsFromTheKeyboard();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void lastDealEnablesCheck();
    void clockDisplay();
    void clockStopsAtSixtyMinutes();
    void restart_data();
    void restart();
    void leavingTheWindowStopsTheClock_data();
    void leavingTheWindowStopsTheClock();
    void otherWindowsLeaveTheRunAlone();
    void missingPictureStopsWithAnError();
    void childMissingPicture();

private:
    // The seeded random source is set before showMain loads the window and starts the run, so the
    // seed fixes the first deck order.
    std::unique_ptr<AppController> startController(quint32 seed);
};

std::unique_ptr<AppController> tst_MemoriseWindow::startController(quint32 seed)
{
    auto controller = std::make_unique<AppController>(QStringLiteral(APP_DIR));
    controller->deck().setRandomSource(seeded(seed));
    controller->showMain();
    return controller;
}

void tst_MemoriseWindow::cleanup()
{
    verifyNoWindowLeft();
}

void tst_MemoriseWindow::freshWindowIsReady()
{
    // A run before it dealt the whole deck and its clock stopped at the cap; the controller
    // loads the window.
    auto controller = std::make_unique<AppController>(QStringLiteral(APP_DIR));
    DeckModule &deck = controller->deck();
    // Sixty minutes of seconds puts the previous run at the cap, so TimeUp is true before the
    // load.
    dealWholeDeck(deck, 60 * 60);
    QVERIFY(deck.TimeUp());
    controller->showMain();
    MemoriseWindow &window = *controller->mainWindow();

    QCOMPARE(window.windowTitle(), QStringLiteral("Zelvara"));
    QCOMPARE(text(&window, "Lbl_deckposition"), QString());
    QCOMPARE(text(&window, "Lbl_cardnumber"), QStringLiteral("Card No:"));
    QCOMPARE(clock(&window), QStringLiteral("00:00"));
    QCOMPARE(shownPicture(&window, "Card_Image"), rgb(QImage(QStringLiteral(ASSETS_DIR "/design/card_back.png"))));
    auto *dealButton = child<QPushButton>(&window, "Cmd_nextcard");
    QCOMPARE(dealButton->text(), QStringLiteral("Begin"));
    QVERIFY(dealButton->isEnabled());
    // The window may not be active under test, so the check accepts either the deal button holding
    // focus or no widget holding it.
    QVERIFY(dealButton->hasFocus() || QApplication::focusWidget() == nullptr);
    QVERIFY(!child<QPushButton>(&window, "Cmd_check")->isEnabled());
    QVERIFY(!timerOf(&window)->isActive());
    QVERIFY(!deck.TimeUp());

    // The load starts a fresh run whatever the last one left behind (what a fresh run holds
    // is the run's own test).
    QCOMPARE(deck.DeckPosition(), qint16(0));
    QCOMPARE(deck.ElapsedSeconds(), qint16(0));

    // The menus are all there.
    for (const char *name : {"Menu_Restart", "menuExit", "mnuShowHighScores", "menuViewHelp", "MenuAbout"}) {
        auto *action = window.findChild<QAction *>(QLatin1String(name));
        QVERIFY2(action && action->isEnabled(), name);
    }
}

void tst_MemoriseWindow::firstDealShowsTheFirstCardAndStartsTheClock()
{
    DeckModule deck(QStringLiteral(APP_DIR));
    // Seed 1 fixes the order. The picture check below compares against DeckOrder()[0], whatever
    // that card is.
    deck.setRandomSource(seeded(1));
    deck.startRun();
    MemoriseWindow window(deck);
    window.show();

    deal(&window);
    QCOMPARE(text(&window, "Lbl_deckposition"), QStringLiteral("1"));
    QCOMPARE(shownPicture(&window, "Card_Image"), cardPicture(deck.DeckOrder()[0]));
    QCOMPARE(child<QPushButton>(&window, "Cmd_nextcard")->text(), QStringLiteral("Next Card"));
    QCOMPARE(deck.DeckPosition(), qint16(1));
    // The first deal starts the timer, and this test checks its one-second interval and precise
    // type.
    QVERIFY(timerOf(&window)->isActive());
    QCOMPARE(timerOf(&window)->interval(), 1000);
    QCOMPARE(timerOf(&window)->timerType(), Qt::PreciseTimer);

    // One fired timeout counts as one second: 00:00 becomes 00:01.
    fireTimer(&window, QStringLiteral("TimerMain"));
    QCOMPARE(clock(&window), QStringLiteral("00:01"));
}

void tst_MemoriseWindow::dealingKeepsARunningClockRunning()
{
    // A deal must not restart a running timer: that would drop the part-second already run.
    DeckModule deck(QStringLiteral(APP_DIR));
    deck.startRun();
    MemoriseWindow window(deck);
    deal(&window);
    // The timer's id is kept here and compared after five more deals. A stop and start in between
    // would show up as a different id.
    const int timerId = timerOf(&window)->timerId();
    QVERIFY(timerId > 0);
    deal(&window, 5);
    QCOMPARE(timerOf(&window)->timerId(), timerId);
}

void tst_MemoriseWindow::spaceDealsFromTheKeyboard()
{
    DeckModule deck(QStringLiteral(APP_DIR));
    deck.startRun();
    MemoriseWindow window(deck);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Space on the focused deal button clicks it, as a QPushButton does.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(text(&window, "Lbl_deckposition"), QStringLiteral("1"));
}

void tst_MemoriseWindow::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("focus");
    QTest::addColumn<QString>("dealt");
    // Rows choose the key, whether a button keeps focus, and the position label expected
    // afterwards ("" means nothing was dealt).
    QTest::newRow("Return") << "Return" << true << "1";
    QTest::newRow("keypad Enter") << "keypad Enter" << true << "1";
    QTest::newRow("Return held down deals once") << "held" << true << "1";
    QTest::newRow("Return with no focus deals nothing") << "Return" << false << "";
    QTest::newRow("Ctrl+Return deals nothing") << "Ctrl+Return" << true << "";
}

void tst_MemoriseWindow::enterPressesTheFocusedButton()
{
    QFETCH(QString, how);
    QFETCH(bool, focus);
    QFETCH(QString, dealt);
    DeckModule deck(QStringLiteral(APP_DIR));
    deck.startRun();
    MemoriseWindow window(deck);
    QSignalSpy checkSpy(&window, &MemoriseWindow::checkRequested);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    if (!focus)
        QApplication::focusWidget()->clearFocus();
    // With focus cleared, the key goes to the window itself instead of a button.
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;

    if (how == QLatin1String("keypad Enter")) {
        QTest::keyClick(target, Qt::Key_Enter, Qt::KeypadModifier);
    } else if (how == QLatin1String("Ctrl+Return")) {
        QTest::keyClick(target, Qt::Key_Return, Qt::ControlModifier);
    } else if (how == QLatin1String("held")) {
        QTest::keyPress(target, Qt::Key_Return);
        for (int i = 0; i < 3; ++i) {
            // The last argument marks each event as auto-repeat, as a held key sends. The row's
            // "1" means the whole hold deals only once.
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
            QApplication::sendEvent(target, &repeat);
        }
        QTest::keyRelease(target, Qt::Key_Return);
    } else {
        QTest::keyClick(target, Qt::Key_Return);
    }
    QCOMPARE(text(&window, "Lbl_deckposition"), dealt);
    if (dealt.isEmpty())
        return;

    // With the last card the focus goes to "Check", where Return leaves for the recall.
    deal(&window, 51);
    QCOMPARE(QApplication::focusWidget(), child<QPushButton>(&window, "Cmd_check"));
    QCOMPARE(checkSpy.count(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Return on the focused Check button emits checkRequested exactly once.
    QCOMPARE(checkSpy.count(), 1);
}

void tst_MemoriseWindow::lastDealEnablesCheck()
{
    DeckModule deck(QStringLiteral(APP_DIR));
    deck.setRandomSource(seeded(52));
    deck.startRun();
    MemoriseWindow window(deck);
    QSignalSpy checkSpy(&window, &MemoriseWindow::checkRequested);

    // After 51 deals Check is still disabled; it is enabled only by the 52nd deal.
    deal(&window, 51);
    QVERIFY(!child<QPushButton>(&window, "Cmd_check")->isEnabled());
    deal(&window);
    QCOMPARE(text(&window, "Lbl_deckposition"), QStringLiteral("52"));
    // DeckOrder()[51] is the 52nd card, the last in the order.
    QCOMPARE(shownPicture(&window, "Card_Image"), cardPicture(deck.DeckOrder()[51]));
    auto *dealButton = child<QPushButton>(&window, "Cmd_nextcard");
    QVERIFY(!dealButton->isEnabled());
    QCOMPARE(dealButton->text(), QStringLiteral("Next Card"));
    QCOMPARE(deck.DeckPosition(), qint16(52));
    // The last card does not stop the clock.
    QVERIFY(timerOf(&window)->isActive());

    // A click on the disabled deal button deals nothing more.
    deal(&window);
    // The position stays at 52, so the extra click dealt nothing.
    QCOMPARE(deck.DeckPosition(), qint16(52));

    QTest::mouseClick(child<QPushButton>(&window, "Cmd_check"), Qt::LeftButton);
    // The bare window has no controller, so the spy alone observes the signal.
    QCOMPARE(checkSpy.count(), 1);
}

void tst_MemoriseWindow::clockDisplay()
{
    // Each tick of the window's timer reaches the run, and the labels and the name a screen
    // reader hears show the run's time (the clock's rules are the clock's test).
    DeckModule deck(QStringLiteral(APP_DIR));
    deck.startRun();
    MemoriseWindow window(deck);
    deal(&window);
    // 545 ticks is 9 * 60 + 5 seconds, shown as 09:05.
    fireTimer(&window, QStringLiteral("TimerMain"), 545);
    QCOMPARE(clock(&window), QStringLiteral("09:05"));
    // The clock widget's accessible name must match the run's spoken form of the same time.
    QCOMPARE(child<QWidget>(&window, QStringLiteral("clock"))->accessibleName(), deck.time().spoken);
    QVERIFY(timerOf(&window)->isActive());
    QVERIFY(!deck.TimeUp());
}

void tst_MemoriseWindow::clockStopsAtSixtyMinutes()
{
    DeckModule deck(QStringLiteral(APP_DIR));
    deck.startRun();
    MemoriseWindow window(deck);
    deal(&window);
    // 3600 ticks reaches 60:00. The window's timer must be stopped once the cap is hit.
    fireTimer(&window, QStringLiteral("TimerMain"), 3600);
    QCOMPARE(clock(&window), QStringLiteral("60:00"));
    QCOMPARE(deck.ElapsedMinutes(), qint16(60));
    QCOMPARE(deck.ElapsedSeconds(), qint16(0));
    QVERIFY(!timerOf(&window)->isActive());
    QVERIFY(deck.TimeUp());

    // Deals go on after the cap and never start the clock again.
    deal(&window, 51);
    QCOMPARE(deck.DeckPosition(), qint16(52));
    QVERIFY(!timerOf(&window)->isActive());
    QCOMPARE(clock(&window), QStringLiteral("60:00"));
    QVERIFY(child<QPushButton>(&window, "Cmd_check")->isEnabled());
}

void tst_MemoriseWindow::restart_data()
{
    QTest::addColumn<int>("cardsDealt");
    QTest::addColumn<int>("ticks");
    // The rows restart with nothing dealt, in the middle of dealing (7 cards at 01:35), and after
    // every card and the cap.
    QTest::newRow("before the first deal") << 0 << 0;
    QTest::newRow("in the middle of dealing") << 7 << 95;
    QTest::newRow("after the cap") << 52 << 3600;
}

void tst_MemoriseWindow::restart()
{
    QFETCH(int, cardsDealt);
    QFETCH(int, ticks);
    auto controller = startController(77);
    QPointer<MemoriseWindow> before = controller->mainWindow();
    deal(before, cardsDealt);
    fireTimer(before, QStringLiteral("TimerMain"), ticks);
    // The old order is copied so the new run's shuffle can be compared with it below.
    const DeckArray oldOrder = controller->deck().DeckOrder();

    before->findChild<QAction *>(QStringLiteral("Menu_Restart"))->trigger();
    // The restart replaces the window and deletes the old one later, so the test waits for the
    // QPointer to clear.
    QTRY_VERIFY(before.isNull());
    // What a restart resets in the run is the run's own test; here, what the new window draws.
    MemoriseWindow *after = controller->mainWindow();
    QVERIFY(after);
    QVERIFY(after->isVisible());
    QCOMPARE(clock(after), QStringLiteral("00:00"));
    QCOMPARE(text(after, "Lbl_deckposition"), QString());
    QCOMPARE(shownPicture(after, "Card_Image"), rgb(QImage(QStringLiteral(ASSETS_DIR "/design/card_back.png"))));
    QCOMPARE(child<QPushButton>(after, "Cmd_nextcard")->text(), QStringLiteral("Begin"));
    QVERIFY(!child<QPushButton>(after, "Cmd_check")->isEnabled());
    QVERIFY(!timerOf(after)->isActive());

    // The first deal after the restart shows the new order's first card and starts the clock.
    QVERIFY(controller->deck().DeckOrder() != oldOrder);
    deal(after);
    QCOMPARE(shownPicture(after, "Card_Image"), cardPicture(controller->deck().DeckOrder()[0]));
    QVERIFY(timerOf(after)->isActive());
    fireTimer(after, QStringLiteral("TimerMain"));
    QCOMPARE(clock(after), QStringLiteral("00:01"));
}

void tst_MemoriseWindow::leavingTheWindowStopsTheClock_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Check") << "Check";
    QTest::newRow("close box") << "close box";
}

void tst_MemoriseWindow::leavingTheWindowStopsTheClock()
{
    // However the memorisation window goes, the clock stops at once, while the window still
    // exists: no tick reaches the run after it, and the time stays for the recall.
    QFETCH(QString, how);
    auto controller = startController(31);
    QPointer<MemoriseWindow> window = controller->mainWindow();
    // Dealing the whole deck enables Check, which the Check row needs.
    deal(window, CardCatalogue::DeckSize);
    fireTimer(window, QStringLiteral("TimerMain"), 7);
    // The clock is confirmed running first, so the stop seen below comes from leaving the window.
    QVERIFY(controller->deck().clockRunning());
    QTimer *timer = timerOf(window);
    if (how == QLatin1String("Check"))
        click(window, "Cmd_check");
    else
        window->close();
    // This is checked before the event loop runs: the window still exists, yet its timer and the
    // run's clock have already stopped.
    QVERIFY(window);
    QVERIFY(!timer->isActive());
    QVERIFY(!controller->deck().clockRunning());
    // Seven fired ticks leave seven seconds kept for the recall.
    QCOMPARE(controller->deck().ElapsedSeconds(), qint16(7));
    QTRY_VERIFY(window.isNull());
    // Only leaving by Check opens the recall window; the close box leaves none.
    QCOMPARE(controller->recallWindow() != nullptr, how == QLatin1String("Check"));
}

void tst_MemoriseWindow::otherWindowsLeaveTheRunAlone()
{
    // High scores and About open beside the memorisation window: the clock goes on and the
    // card on show stays.
    auto controller = startController(8);
    MemoriseWindow *window = controller->mainWindow();
    deal(window, 3);
    fireTimer(window, QStringLiteral("TimerMain"), 4);
    const QImage before = shownPicture(window, "Card_Image");
    // Both windows open while the run is mid-deal, at 00:04 with three cards dealt.
    window->findChild<QAction *>(QStringLiteral("mnuShowHighScores"))->trigger();
    window->findChild<QAction *>(QStringLiteral("MenuAbout"))->trigger();
    QVERIFY(controller->highScoresWindow() && controller->highScoresWindow()->isVisible());
    QVERIFY(controller->aboutBox() && controller->aboutBox()->isVisible());
    QCOMPARE(controller->mainWindow(), window);
    QVERIFY(timerOf(window)->isActive());
    fireTimer(window, QStringLiteral("TimerMain"));
    // Four ticks before the other windows opened plus one after gives 00:05.
    QCOMPARE(clock(window), QStringLiteral("00:05"));
    QCOMPARE(shownPicture(window, "Card_Image"), before);
    QCOMPARE(controller->deck().DeckPosition(), qint16(3));
}

void tst_MemoriseWindow::missingPictureStopsWithAnError()
{
    // A card picture that cannot be loaded ends the program with an error box and a line on
    // stderr, both naming the file, and a failure status: no crash, no abort.
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZELVARA_TEST_CHILD"), QStringLiteral("1"));
    process.setProcessEnvironment(env);
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("childMissingPicture")});
    QVERIFY(process.waitForFinished(60000));
    // A normal exit with code 1 tells the error path apart from a crash or abort, which would end
    // abnormally.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    // Matches any card picture file name by its shape, so the test is not tied to one card.
    const QRegularExpression file(QStringLiteral("[^ ]+_of_[a-z]+2?\\.jpg"));
    QVERIFY2(out.contains(QLatin1String("error box: Zelvara: Cannot load the card picture")), qPrintable(out));
    QVERIFY2(file.match(out).hasMatch(), qPrintable(out));
    // stderr must carry the same message and file name as the box.
    QVERIFY2(err.contains(QLatin1String("Cannot load the card picture")), qPrintable(err));
    QVERIFY2(file.match(err).hasMatch(), qPrintable(err));
}

void tst_MemoriseWindow::childMissingPicture()
{
    // Without the flag, a normal test run skips this slot; it only does its work inside the
    // parent's child process.
    if (qEnvironmentVariableIsEmpty("ZELVARA_TEST_CHILD"))
        QSKIP("runs only as the child process of missingPictureStopsWithAnError");
    QTemporaryDir empty;
    WindowKit::installFatalErrorBox();
    // Answer the error box as a user would, reporting what it said.
    auto *closer = new QTimer(this);
    connect(closer, &QTimer::timeout, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            printf("error box: %s: %s\n", qPrintable(box->windowTitle()), qPrintable(box->text()));
            fflush(stdout);
            box->accept();
        }
    });
    closer->start(50);
    // An empty temporary folder serves as the app folder. It holds no card pictures, so the first
    // deal cannot load its picture.
    DeckModule deck(empty.path());
    deck.startRun();
    MemoriseWindow window(deck);
    window.show();
    deal(&window);
    // This line is reached only if the deal returned; on the expected path the process has already
    // ended.
    QFAIL("the deal went on without its picture");
}

QTEST_MAIN(tst_MemoriseWindow)
#include "tst_memorise_window.moc"
