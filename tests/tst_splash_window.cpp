/*
 * Tests the splash window that AppController shows first. It checks the splash's look, its
 * one-second timer, and its handover to the memorisation window, which happens on the tenth tick
 * or at once on a click or on a key that carries text. startSplash builds a fresh controller for
 * each test and connects to finished, recording how many ticks had passed and how often the signal
 * came. cleanup destroys that controller and checks that no window is left. Most tests fire the
 * timer by hand instead of waiting a real second per tick; splashLoadsNoImagePlugin has to run
 * first, while no picture has been read in the process.
 */
#include "app_controller.h"
#include "app_event_loop.h"
#include "memorise_window.h"
#include "splash_window.h"
#include "test_widgets.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <numeric>

namespace {

enum class Input { Key, Click };

// Stops the whole process with qFatal rather than returning null, since every caller dereferences
// the label straight away.
QLabel *picture(SplashWindow *splash)
{
    auto *label = splash->findChild<QLabel *>(QStringLiteral("Splash_Image"));
    if (!label)
        qFatal("no Splash_Image");
    return label;
}

// A key press as the platform delivers it: keys that produce no character carry no text.
void pressKey(QWidget *window, int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    // sendEvent delivers both events synchronously, so the splash has already reacted when this
    // returns; callers pass empty text for keys that produce no character.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(window, &release);
}

} // namespace

// Registers Input with the meta-type system so QTest data columns can hold it.
Q_DECLARE_METATYPE(Input)

class tst_SplashWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    // First: it needs a process in which no picture has been read yet.
    void splashLoadsNoImagePlugin();
    void design();
    void pictureReadsWholeAfterTheSplashHasGone();
    void givesWayOnTheTenthTick();
    void timerDrivesTheTicks();
    void characterKeyOrClickGivesWayAtOnce_data();
    void characterKeyOrClickGivesWayAtOnce();
    void keyWithoutCharacterChangesNothing_data();
    void keyWithoutCharacterChangesNothing();
    void keyAndTickTogetherShowOneWindow_data();
    void keyAndTickTogetherShowOneWindow();
    void programKeepsRunningWhileTheSplashGivesWay();

private:
    SplashWindow *startSplash();
    // The splash's count of ticks at the moment it gave way, or -1 while it has not.
    int m_ticksAtEnd = -1;
    // Tests expect exactly 1 after the splash gives way, so a second finished signal from one
    // splash shows up here.
    int m_finishedCount = 0;
    // One controller per test, dropped in cleanup so that its windows go with it.
    std::unique_ptr<AppController> m_controller;
};

// The counters are reset here because they are members and would otherwise carry over from earlier
// tests and earlier data rows.
SplashWindow *tst_SplashWindow::startSplash()
{
    m_ticksAtEnd = -1;
    m_finishedCount = 0;
    m_controller = std::make_unique<AppController>(QStringLiteral(APP_DIR));
    m_controller->showSplash();
    SplashWindow *splash = m_controller->splashWindow();
    // splashTicks is read while finished is being emitted, so m_ticksAtEnd holds the count at the
    // moment the splash gave way, not any later value.
    connect(splash, &SplashWindow::finished, this, [this, splash] {
        m_ticksAtEnd = splash->splashTicks();
        ++m_finishedCount;
    });
    return splash;
}

void tst_SplashWindow::cleanup()
{
    // The controller is reset before the check, so any window it still owns would be counted as
    // left behind.
    m_controller.reset();
    verifyNoWindowLeft();
}

void tst_SplashWindow::splashLoadsNoImagePlugin()
{
    // The splash picture is read by Qt's own reader for its format: no image format plugin
    // (and none of the libraries they pull in) is loaded before the splash is on screen.
#ifndef Q_OS_LINUX
    QSKIP("the loaded libraries are read from Linux's /proc/self/maps");
#endif
    QFile maps(QStringLiteral("/proc/self/maps"));
    // The file is opened once only to see whether it exists, then reopened after the splash is up,
    // so the listing reflects the libraries loaded by then.
    if (!maps.open(QIODevice::ReadOnly))
        QSKIP("no /proc/self/maps to list the loaded libraries");
    maps.close();
    startSplash();
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QByteArray loaded = maps.readAll();
    // Makes sure the listing names libraries at all, so the absence check below means something.
    QVERIFY(loaded.contains("libQt6Widgets"));
    QVERIFY2(!loaded.contains("/imageformats/"), "an image format plugin was loaded for the splash");
}

void tst_SplashWindow::design()
{
    SplashWindow *splash = startSplash();
    QVERIFY(splash->isVisible());
    QCOMPARE(splash->objectName(), QStringLiteral("ZelvaraSplash"));
    QCOMPARE(splash->windowType(), Qt::SplashScreen);
    QVERIFY(splash->windowFlags().testFlag(Qt::FramelessWindowHint));
    // No window opened later may cover it.
    QVERIFY(splash->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(splash->windowTitle(), QString());
    QCOMPARE(splash->size(), QSize(800, 527));
    // Equal minimum and maximum sizes mean the splash cannot be resized.
    QCOMPARE(splash->minimumSize(), splash->maximumSize());

    // The whole 800 × 533 picture, unscaled; its last 6 rows lie outside the window.
    QLabel *image = picture(splash);
    // The label is 533 rows tall in a 527-row window, so the bottom 6 rows of the picture are cut
    // off.
    QCOMPARE(image->geometry(), QRect(0, 0, 800, 533));
    // Both sides are converted to RGB32 so that only the pixels are compared, not how each image
    // happens to store them.
    QCOMPARE(image->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
             QImage(QStringLiteral(":/zelvara/splash.bmp")).convertToFormat(QImage::Format_RGB32));
    QVERIFY(!image->hasScaledContents());
    QCOMPARE(image->focusPolicy(), Qt::NoFocus);

    auto *timer = splash->findChild<QTimer *>(QStringLiteral("Timer"));
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 1000);
    QCOMPARE(splash->splashTicks(), qint16(0));

    const QRect screen = splash->screen()->availableGeometry();
    // One pixel of slack allows for rounding when the leftover space is odd.
    QVERIFY(qAbs(splash->frameGeometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(splash->frameGeometry().center().y() - screen.center().y()) <= 1);

    // Nothing of a run exists before the splash gives way.
    QVERIFY(!m_controller->mainWindow());
}

void tst_SplashWindow::pictureReadsWholeAfterTheSplashHasGone()
{
    // A splash that has gone gives back the memory its picture's bytes took: whatever reads
    // the picture next still reads every byte of it.
    const auto bytes = [] {
        QFile file(QStringLiteral(":/zelvara/splash.bmp"));
        // A failed open gives an empty array, which fails the size check below instead of passing
        // by accident.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = bytes();
    QVERIFY(before.size() > 1000000);
    // Two rounds, so the picture must still read whole after a splash has been built and deleted
    // twice.
    for (int shown = 0; shown < 2; ++shown) {
        auto *splash = new SplashWindow;
        QCOMPARE(picture(splash)->pixmap().height(), 533);
        delete splash;
        QCOMPARE(bytes(), before);
    }
}

void tst_SplashWindow::givesWayOnTheTenthTick()
{
    QPointer<SplashWindow> splash = startSplash();
    // Nine ticks, one short of the ten that end the splash.
    fireTimer(splash, QStringLiteral("Timer"), 9);
    settle();
    QVERIFY(splash);
    QVERIFY(splash->isVisible());
    QCOMPARE(m_finishedCount, 0);
    QVERIFY(topLevelWidgetsOf<MemoriseWindow>().isEmpty());

    fireTimer(splash, QStringLiteral("Timer"));
    QCOMPARE(m_finishedCount, 1);
    QCOMPARE(m_ticksAtEnd, 10);
    // The splash is hidden as soon as it gives way, but it still exists until pending events are
    // handled by settle.
    QVERIFY(!splash->isVisible());
    settle();
    QVERIFY(splash.isNull());

    // The memorisation window is shown once, loaded with a fresh run.
    const QList<MemoriseWindow *> windows = topLevelWidgetsOf<MemoriseWindow>();
    QCOMPARE(windows.size(), 1);
    QCOMPARE(windows.first(), m_controller->mainWindow());
    QVERIFY(windows.first()->isVisible());
    QCOMPARE(windows.first()->findChild<QLabel *>(QStringLiteral("Lbl_minutes"))->text(), QStringLiteral("00"));
    QCOMPARE(windows.first()->findChild<QLabel *>(QStringLiteral("Lbl_seconds"))->text(), QStringLiteral("00"));
    QCOMPARE(windows.first()->findChild<QPushButton *>(QStringLiteral("Cmd_nextcard"))->text(),
             QStringLiteral("Begin"));
    QCOMPARE(m_controller->deck().DeckPosition(), qint16(0));
    // Sorting the dealt order and comparing it with 0, 1, 2 and so on shows that the deck is a
    // permutation: every card appears exactly once.
    DeckArray sorted = m_controller->deck().DeckOrder();
    std::sort(sorted.begin(), sorted.end());
    DeckArray identity{};
    std::iota(identity.begin(), identity.end(), CardValue(0));
    QCOMPARE(sorted, identity);
}

void tst_SplashWindow::timerDrivesTheTicks()
{
    // The window's own timer feeds the count: sped up here, it ends the splash after ten ticks.
    QPointer<SplashWindow> splash = startSplash();
    // At 5 ms a tick, ten ticks take about 50 ms, well inside the 5000 ms limit below.
    splash->findChild<QTimer *>(QStringLiteral("Timer"))->setInterval(5);
    QTRY_VERIFY_WITH_TIMEOUT(splash.isNull(), 5000);
    QCOMPARE(m_finishedCount, 1);
    QCOMPARE(m_ticksAtEnd, 10);
    QCOMPARE(topLevelWidgetsOf<MemoriseWindow>().size(), 1);
}

void tst_SplashWindow::characterKeyOrClickGivesWayAtOnce_data()
{
    QTest::addColumn<int>("ticksBefore");
    QTest::addColumn<Input>("input");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("text");

    const Qt::KeyboardModifiers none = Qt::NoModifier;
    QTest::newRow("letter after three ticks") << 3 << Input::Key << int(Qt::Key_A) << none << "a";
    QTest::newRow("digit") << 0 << Input::Key << int(Qt::Key_7) << none << "7";
    QTest::newRow("shifted letter") << 5 << Input::Key << int(Qt::Key_Q) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                    << "Q";
    QTest::newRow("space bar") << 1 << Input::Key << int(Qt::Key_Space) << none << " ";
    // Enter, Escape, Backspace and Ctrl+C all carry a control character as text, so they count as
    // character keys and end the splash.
    QTest::newRow("Enter") << 2 << Input::Key << int(Qt::Key_Return) << none << "\r";
    QTest::newRow("Escape") << 9 << Input::Key << int(Qt::Key_Escape) << none << "\x1b";
    QTest::newRow("Backspace") << 4 << Input::Key << int(Qt::Key_Backspace) << none << "\b";
    QTest::newRow("Ctrl+C, a control character")
        << 6 << Input::Key << int(Qt::Key_C) << Qt::KeyboardModifiers(Qt::ControlModifier) << "\x03";
    // Zero and eight ticks bracket the count, showing that a click ends the splash whatever the
    // count is.
    QTest::newRow("click before the first tick") << 0 << Input::Click << 0 << none << QString();
    QTest::newRow("click after eight ticks") << 8 << Input::Click << 0 << none << QString();
}

void tst_SplashWindow::characterKeyOrClickGivesWayAtOnce()
{
    QFETCH(int, ticksBefore);
    QFETCH(Input, input);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, text);

    QPointer<SplashWindow> splash = startSplash();
    fireTimer(splash, QStringLiteral("Timer"), ticksBefore);
    if (input == Input::Key)
        pressKey(splash, key, modifiers, text);
    else
        QTest::mouseClick(picture(splash), Qt::LeftButton, Qt::NoModifier, QPoint(400, 260));

    QCOMPARE(m_finishedCount, 1);
    // An end count equal to the ticks fired before the input shows the splash ended at once, not
    // on a later tick.
    QCOMPARE(m_ticksAtEnd, ticksBefore);
    settle();
    QVERIFY(splash.isNull());
    QCOMPARE(topLevelWidgetsOf<MemoriseWindow>().size(), 1);
    QVERIFY(m_controller->mainWindow()->isVisible());
}

void tst_SplashWindow::keyWithoutCharacterChangesNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("left arrow") << int(Qt::Key_Left) << Qt::KeyboardModifiers();
    QTest::newRow("down arrow") << int(Qt::Key_Down) << Qt::KeyboardModifiers();
    QTest::newRow("F1") << int(Qt::Key_F1) << Qt::KeyboardModifiers();
    QTest::newRow("F12") << int(Qt::Key_F12) << Qt::KeyboardModifiers();
    QTest::newRow("Shift alone") << int(Qt::Key_Shift) << Qt::KeyboardModifiers(Qt::ShiftModifier);
    QTest::newRow("Ctrl alone") << int(Qt::Key_Control) << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("Alt alone") << int(Qt::Key_Alt) << Qt::KeyboardModifiers(Qt::AltModifier);
}

void tst_SplashWindow::keyWithoutCharacterChangesNothing()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    QPointer<SplashWindow> splash = startSplash();
    fireTimer(splash, QStringLiteral("Timer"), 3);
    // Empty text, as the platform delivers for these keys.
    pressKey(splash, key, modifiers, QString());
    settle();
    QVERIFY(splash);
    QVERIFY(splash->isVisible());
    // The tick count is still 3, so the key neither ended the splash nor moved the count.
    QCOMPARE(splash->splashTicks(), qint16(3));
    QCOMPARE(m_finishedCount, 0);
    QVERIFY(topLevelWidgetsOf<MemoriseWindow>().isEmpty());

    // The count goes on as if nothing had been pressed.
    fireTimer(splash, QStringLiteral("Timer"), 6);
    QVERIFY(splash->isVisible());
    fireTimer(splash, QStringLiteral("Timer"));
    QCOMPARE(m_finishedCount, 1);
    QCOMPARE(m_ticksAtEnd, 10);
    settle();
    QCOMPARE(topLevelWidgetsOf<MemoriseWindow>().size(), 1);
}

void tst_SplashWindow::keyAndTickTogetherShowOneWindow_data()
{
    QTest::addColumn<bool>("keyFirst");
    QTest::newRow("key, then the tenth tick") << true;
    QTest::newRow("tenth tick, then a key") << false;
}

void tst_SplashWindow::keyAndTickTogetherShowOneWindow()
{
    // Both are queued before either is handled: the first ends the splash, the second
    // must find it gone rather than give way a second time.
    QFETCH(bool, keyFirst);
    QPointer<SplashWindow> splash = startSplash();
    // After nine ticks, the queued tick below would be the tenth and would end the splash by
    // itself.
    fireTimer(splash, QStringLiteral("Timer"), 9);

    auto postKey = [&] {
        QCoreApplication::postEvent(splash,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
    };
    QTimer *timer = splash->findChild<QTimer *>(QStringLiteral("Timer"));
    QVERIFY(timer);
    // A queued invocation puts the tick in the event queue behind or ahead of the posted key, in
    // the order chosen below.
    auto postTick = [&] { QMetaObject::invokeMethod(timer, "timeout", Qt::QueuedConnection); };
    if (keyFirst) {
        postKey();
        postTick();
    } else {
        postTick();
        postKey();
    }
    // settle handles both queued items in the order they were posted.
    settle();

    QVERIFY(splash.isNull());
    QCOMPARE(m_finishedCount, 1);
    // When the key comes first it ends the splash at 9 ticks; when the tick comes first it reaches
    // 10, and the key then finds the splash already gone.
    QCOMPARE(m_ticksAtEnd, keyFirst ? 9 : 10);
    QCOMPARE(topLevelWidgetsOf<MemoriseWindow>().size(), 1);
}

void tst_SplashWindow::programKeepsRunningWhileTheSplashGivesWay()
{
    // For a moment neither the splash nor the memorisation window is open; the program must
    // not end then. Closing the memorisation window afterwards, with nothing else open, does.
    QPointer<SplashWindow> splash;
    // The last, empty step only runs if the loop has not quit after the handover, so a wrong quit
    // shows as fewer steps run.
    LoopOutcome outcome = runInEventLoop({
        [&] { splash = startSplash(); },
        [&] { pressKey(splash, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")); },
        [] {},
    });
    QVERIFY(!outcome.quit);
    QVERIFY(splash.isNull());
    QCOMPARE(topLevelWidgetsOf<MemoriseWindow>().size(), 1);

    outcome = runInEventLoop({
        [&] { m_controller->mainWindow()->close(); },
        [] {},
    });
    QVERIFY(outcome.quit);
    // stepsRun of 1 means the loop ended right after the close, before the empty step.
    QCOMPARE(outcome.stepsRun, 1);
}

QTEST_MAIN(tst_SplashWindow)
#include "tst_splash_window.moc"
