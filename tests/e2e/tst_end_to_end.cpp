// Runs the built program as a user does, in a real X server: keys and clicks go in
// through the X server (xdotool), what the program shows is read back from the screen.
// The cards dealt are recognised by their pictures; texts are checked by comparing a
// window on screen with the same window or message built here with the expected text.
//
// With ZELVARA_INSTALLED_COMMAND set (the command of a system-wide install, such as
// /usr/games/zelvara) the whole run plays that program instead, and its score must land
// in the user's own table, ~/.local/share/zelvara/scores.txt, or the one named by
// ZELVARA_INSTALLED_TABLE. With ZELVARA_E2E_LAUNCHER set too (wine, for the Windows
// program), the program is started through it; its windows are then drawn with that
// system's fonts and frames, so they are not compared with windows built here, nor are
// their X window-manager hints, which are the launcher's: the table is read from its file.

#include "card_catalogue.h"
#include "deck_module.h"
#include "double_density.h"
#include "high_scores_on_disk.h"
#include "high_scores_window.h"
#include "layout.h"
#include "memorise_window.h"
#include "test_widgets.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

namespace Memorise = WindowKit::Layout::Memorise;
namespace Recall = WindowKit::Layout::Recall;
namespace Splash = WindowKit::Layout::Splash;

constexpr int px(int twips)
{
    return WindowKit::Layout::designPixels(twips);
}

/// The scale factor the program runs at (QT_SCALE_FACTOR, given to it alone): 1 or 2.
int programScale()
{
    static const int scale =
        qEnvironmentVariableIsSet("ZELVARA_E2E_SCALE") ? qEnvironmentVariableIntValue("ZELVARA_E2E_SCALE") : 1;
    return scale;
}

/// Screen pixels of a design position of a window that is not fitted to a smaller screen.
int dev(int twips)
{
    return px(twips) * programScale();
}

/// The card pictures as the program shows them at its scale factor.
QString pictureFile(const QString &single)
{
    return programScale() == 1 ? single : WindowKit::doubleDensityPath(single);
}

QString run(const QString &program, const QStringList &arguments, int timeoutMs = 15000)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return QString();
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

QString xdotool(const QStringList &arguments)
{
    return run(QStringLiteral("xdotool"), arguments);
}

struct XWindow
{
    QString id;
    QRect geometry;
};

QRect geometryOf(const QString &id)
{
    // Under a window manager that puts a frame around windows, xdotool counts the frame's
    // offset twice in a window's position; xwininfo, where installed, reports it right.
    static const bool haveXwininfo = !QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty();
    if (haveXwininfo) {
        const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
        const auto value = [&info](const char *key) {
            const QRegularExpression pattern(QLatin1String(key) + QStringLiteral(":\\s*(-?\\d+)"));
            return pattern.match(info).captured(1).toInt();
        };
        return QRect(value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height"));
    }
    const QString shell = xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id});
    QHash<QString, int> values;
    for (const QString &line : shell.split(QLatin1Char('\n'))) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0)
            values.insert(line.left(eq), line.mid(eq + 1).toInt());
    }
    return QRect(values.value(QStringLiteral("X")), values.value(QStringLiteral("Y")),
                 values.value(QStringLiteral("WIDTH")), values.value(QStringLiteral("HEIGHT")));
}

/// The visible windows of a process whose title matches the pattern, waiting up to timeoutMs.
XWindow waitForWindow(qint64 pid, const QString &titlePattern, int timeoutMs = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        const QString ids =
            xdotool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                     QStringLiteral("--pid"), QString::number(pid), QStringLiteral("--name"), titlePattern});
        for (const QString &id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            QRect geometry = geometryOf(id);
            // xdotool may name the root window too; the program's windows are smaller.
            if (geometry.width() <= 50 || geometry == QGuiApplication::primaryScreen()->geometry())
                continue;
            // Under a window manager a window is centred again once its frame is known: wait
            // until it has stood still for a moment.
            QElapsedTimer still;
            still.start();
            while (still.elapsed() < 300 && timer.elapsed() < timeoutMs) {
                QTest::qWait(50);
                const QRect now = geometryOf(id);
                if (now != geometry) {
                    geometry = now;
                    still.restart();
                }
            }
            return {id, geometry};
        }
        QTest::qWait(50);
    }
    return {};
}

bool windowGone(const QString &id, int timeoutMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        const QString visible = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                         QStringLiteral("--name"), QStringLiteral(".*")});
        if (!visible.split(QLatin1Char('\n')).contains(id))
            return true;
        QTest::qWait(50);
    }
    return false;
}

/// The 32-bit values of a window's property, or none when it has no such property.
QList<std::uint32_t> property32(const QString &id, const char *name)
{
    xcb_connection_t *connection = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(connection,
                              xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(qstrlen(name)), name), nullptr);
    QList<std::uint32_t> values;
    if (atom && atom->atom != XCB_ATOM_NONE) {
        xcb_get_property_reply_t *reply =
            xcb_get_property_reply(connection,
                                   xcb_get_property(connection, 0, id.toUInt(), atom->atom, XCB_ATOM_ANY, 0, 64),
                                   nullptr);
        if (reply && reply->format == 32) {
            const auto *data = static_cast<const std::uint32_t *>(xcb_get_property_value(reply));
            for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i)
                values.append(data[i]);
        }
        std::free(reply);
    }
    std::free(atom);
    return values;
}

/// Why a window's Motif window-manager hints would let a window manager resize, minimise or
/// maximise it, or give it no title bar and close box; empty when they say a fixed window.
QString fixedFrameFault(const QString &id)
{
    const QList<std::uint32_t> hints = property32(id, "_MOTIF_WM_HINTS");
    if (hints.size() < 3)
        return QStringLiteral("the window has no Motif hints");
    const std::uint32_t flags = hints[0], functions = hints[1], decorations = hints[2];
    // Functions: all 1, resize 2, move 4, minimise 8, maximise 16, close 32. Decorations:
    // all 1, border 2, resize handles 4, title 8, menu 16, minimise 32, maximise 64.
    if ((flags & 3u) != 3u)
        return QStringLiteral("flags %1 leave functions or decorations to the window manager").arg(flags);
    if ((functions & (1u | 2u | 8u | 16u)) != 0 || (functions & (4u | 32u)) != (4u | 32u))
        return QStringLiteral("functions %1").arg(functions);
    if ((decorations & (1u | 4u | 32u | 64u)) != 0 || (decorations & 8u) == 0)
        return QStringLiteral("decorations %1").arg(decorations);
    return {};
}

/// Why a window's Motif hints would let a window manager frame it; empty when they forbid it.
QString framelessFault(const QString &id)
{
    const QList<std::uint32_t> hints = property32(id, "_MOTIF_WM_HINTS");
    if (hints.size() < 3 || (hints[0] & 2u) == 0)
        return QStringLiteral("the window's Motif hints leave its frame to the window manager");
    return hints[2] == 0 ? QString() : QStringLiteral("decorations %1").arg(hints[2]);
}

/// A window with the frame its window manager put around it (none without one).
QRect framed(const XWindow &window)
{
    const QList<std::uint32_t> extents = property32(window.id, "_NET_FRAME_EXTENTS"); // left, right, top, bottom
    if (extents.size() < 4)
        return window.geometry;
    return window.geometry.marginsAdded(QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3])));
}

/// Why a box is not centred on its window, frames counted; empty when it is (to a pixel).
QString offCentre(const XWindow &box, const XWindow &owner)
{
    const QPoint off = framed(box).center() - framed(owner).center();
    if (qAbs(off.x()) <= 1 && qAbs(off.y()) <= 1)
        return {};
    return QStringLiteral("%1, %2 pixels off its window's centre").arg(off.x()).arg(off.y());
}

QImage grab(const QRect &rect)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

/// Waits until the screen shows the expected picture in rect; returns the last difference.
/// A window may be mapped a moment before it is painted, more so in a slow build.
int waitForPicture(const QRect &rect, const QImage &expected, int tolerance, int timeoutMs = 10000)
{
    QElapsedTimer timer;
    timer.start();
    int worst = pictureDifference(grab(rect), expected);
    while (worst > tolerance && timer.elapsed() < timeoutMs) {
        QTest::qWait(50);
        worst = pictureDifference(grab(rect), expected);
    }
    return worst;
}

/// How a window built here looks on screen; it leaves the screen again before this returns,
/// so it cannot stand in for the program's window when that is read. Null if it failed to.
QImage referencePicture(QWidget &reference)
{
    // Active, as the program's window is: the focus is drawn on the control that has it.
    reference.show();
    reference.activateWindow();
    if (!QTest::qWaitForWindowActive(&reference))
        return {};
    const QImage picture = reference.grab().toImage().convertToFormat(QImage::Format_RGB32);
    reference.hide();
    return windowGone(QString::number(reference.winId())) ? picture : QImage();
}

void clickAt(const QPoint &point)
{
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(point.x()),
             QString::number(point.y()), QStringLiteral("click"), QStringLiteral("1")});
}

void key(const XWindow &window, const QString &keys)
{
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window.id});
    xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
}

void type(const XWindow &window, const QString &text)
{
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window.id});
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
}

} // namespace

class tst_EndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void wholeRunIsRecordedAndShown();
    void wrongPickAtSevenLeavesTheTableAlone();
    void dealtCardsAreTheDoubleDensityPictures();

private:
    void startProgram(const QString &executable);
    XWindow passSplash();
    QList<CardValue> dealWholeDeck(const XWindow &main);
    XWindow pickCards(const QList<CardValue> &cards, int wrongAt, bool byKeyboard = false);
    void expectMessage(const QString &title, const QString &text, const XWindow &owner);
    void chooseMenuItem(const XWindow &main, int menu, int downs);

    QString m_installed = qEnvironmentVariable("ZELVARA_INSTALLED_COMMAND");
    QString m_launcher = qEnvironmentVariable("ZELVARA_E2E_LAUNCHER");
    bool m_ownLook = m_launcher.isEmpty(); // drawn with this system's fonts and window hints
    QString m_appDir;                      // the folder of the program played, with its card pictures
    QList<QImage> m_cards;
    QImage m_back;
    QProcess m_program;
    QProcess m_windowManager; // with ZELVARA_E2E_WINDOW_MANAGER, the one the program meets
    QString m_splashFault;    // why the last splash passed might be framed
    int m_menuBarHeight = -1;
};

void tst_EndToEnd::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY2(!run(QStringLiteral("xdotool"), {QStringLiteral("version")}).isEmpty(), "xdotool is needed");
    m_appDir = m_installed.isEmpty() ? QStringLiteral(APP_DIR) : QFileInfo(m_installed).canonicalPath();
    for (CardValue card = 0; card < CardCatalogue::DeckSize; ++card) {
        m_cards.append(QImage(pictureFile(m_appDir + QLatin1Char('/') + CardCatalogue::pictureFileName(card)))
                           .convertToFormat(QImage::Format_RGB32));
        QVERIFY(!m_cards.constLast().isNull());
    }
    m_back =
        QImage(pictureFile(QStringLiteral(ASSETS_DIR "/design/card_back.png"))).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!m_back.isNull());

    // A window manager frames the windows, as on a desktop: started here, ended with the test.
    const QString windowManager = qEnvironmentVariable("ZELVARA_E2E_WINDOW_MANAGER");
    if (!windowManager.isEmpty()) {
        m_windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_windowManager.start(windowManager, {});
        QVERIFY2(m_windowManager.waitForStarted(), qPrintable(windowManager));
        xcb_connection_t *connection = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
        const QString root = QString::number(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root);
        QTRY_VERIFY2_WITH_TIMEOUT(!property32(root, "_NET_SUPPORTING_WM_CHECK").isEmpty(),
                                  "the window manager did not start", 10000);
    }
}

void tst_EndToEnd::cleanupTestCase()
{
    if (m_windowManager.state() != QProcess::NotRunning) {
        m_windowManager.terminate();
        if (!m_windowManager.waitForFinished(5000)) {
            m_windowManager.kill();
            m_windowManager.waitForFinished();
        }
    }
}

void tst_EndToEnd::cleanup()
{
    if (m_program.state() != QProcess::NotRunning) {
        m_program.kill();
        m_program.waitForFinished();
    }
}

void tst_EndToEnd::startProgram(const QString &executable)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (programScale() != 1)
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(programScale()));
    m_program.setProcessEnvironment(env);
    m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (m_launcher.isEmpty())
        m_program.start(executable, {});
    else
        m_program.start(m_launcher, {executable});
    QVERIFY2(m_program.waitForStarted(), qPrintable(executable));
}

XWindow tst_EndToEnd::passSplash()
{
    // The program opens on its splash, a picture without a frame; a key makes it give way.
    const XWindow splash = waitForWindow(m_program.processId(), QStringLiteral(".*"));
    if (splash.geometry.size() != QSize(px(Splash::Client.width), px(Splash::Client.height)) * programScale())
        return {};
    m_splashFault = framelessFault(splash.id);
    key(splash, QStringLiteral("x"));
    // The splash may carry the main window's title (under Wine it does): gone first.
    if (!windowGone(splash.id))
        return {};
    return waitForWindow(m_program.processId(), QStringLiteral("^Zelvara$"));
}

QList<CardValue> tst_EndToEnd::dealWholeDeck(const XWindow &main)
{
    // Find the card picture: below the menu bar, whose height the style decides. The
    // window may be mapped a moment before it is painted, so look until the back shows.
    QElapsedTimer painted;
    painted.start();
    const int cardLeft = dev(Memorise::CardImage.left);
    const int cardTop = dev(Memorise::CardImage.top);
    while (m_menuBarHeight < 0 && painted.elapsed() < 10000) {
        const QImage shot = grab(main.geometry);
        for (int top = 0; top < 80 * programScale() && m_menuBarHeight < 0; ++top) {
            if (pictureDifference(shot.copy(cardLeft, top + cardTop, m_back.width(), m_back.height()), m_back) <= 2)
                m_menuBarHeight = top;
        }
        if (m_menuBarHeight < 0)
            QTest::qWait(50);
    }
    if (m_menuBarHeight < 0)
        return {};
    const QRect cardRect(main.geometry.x() + cardLeft, main.geometry.y() + m_menuBarHeight + cardTop, m_back.width(),
                         m_back.height());

    QList<CardValue> dealt;
    QImage previous = m_back;
    for (int deal = 0; deal < CardCatalogue::DeckSize; ++deal) {
        key(main, QStringLiteral("space"));
        // Wait for the next picture, then recognise it among the 52.
        QElapsedTimer timer;
        timer.start();
        int found = -1;
        while (found < 0 && timer.elapsed() < 5000) {
            const QImage now = grab(cardRect);
            if (pictureDifference(now, previous) > 8) {
                for (int card = 0; card < CardCatalogue::DeckSize && found < 0; ++card)
                    if (pictureDifference(now, m_cards[card]) <= 4)
                        found = card;
                if (found >= 0)
                    previous = now;
            }
            if (found < 0)
                QTest::qWait(20);
        }
        if (found < 0)
            return dealt;
        dealt.append(CardValue(found));
    }
    return dealt;
}

XWindow tst_EndToEnd::pickCards(const QList<CardValue> &cards, int wrongAt, bool byKeyboard)
{
    XWindow recall = waitForWindow(m_program.processId(), QStringLiteral("^Zelvara: Check Cards$"));
    if (recall.id.isEmpty())
        return recall;
    const QPoint origin = recall.geometry.topLeft();
    // On a screen too small for it the window is laid out smaller: find where things are.
    const qreal scale = recall.geometry.width() / qreal(px(Recall::Client.width));
    const auto at = [&](int x, int y) { return origin + QPoint(qRound(x * scale), qRound(y * scale)); };
    const QRect shownCard(at(px(Recall::ImageCard.left), px(Recall::ImageCard.top)),
                          QSize(qRound(px(Recall::ImageCard.width) * scale),
                                qRound(px(Recall::ImageCard.height) * scale)));
    for (int position = 1; position <= cards.size(); ++position) {
        CardValue card = cards[position - 1];
        if (position == wrongAt)
            card = wrongCardFor(card);
        int row = 0;
        while (CardCatalogue::GridSuits[row] != CardCatalogue::suitOf(card))
            ++row;
        const int column = CardCatalogue::rankIndexOf(card);
        const QImage before = grab(shownCard);
        if (byKeyboard) {
            // Rank, suit, Enter: tens typed as 1 0 and as T by turns, the last card checked
            // with the keypad's Enter.
            QStringList keys{QStringLiteral("key"), QStringLiteral("--clearmodifiers")};
            const QString rank = CardCatalogue::rankText(card).toLower();
            if (rank == QLatin1String("10") && position % 2 == 0)
                keys << QStringLiteral("t");
            else
                keys << rank.split(QString(), Qt::SkipEmptyParts);
            keys << QString(CardCatalogue::suitLetter(card).toLower())
                 << (position == cards.size() ? QStringLiteral("KP_Enter") : QStringLiteral("Return"));
            xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), recall.id});
            xdotool(keys);
        } else {
            clickAt(at(px(Recall::option(column, row).left) + 7, px(Recall::option(column, row).top) + 13));
            clickAt(at(px(Recall::CmdCheck.centreX()), px(Recall::CmdCheck.centreY())));
        }
        if (position == wrongAt || position == cards.size())
            break;
        // The verdict shows the picked card, which is the true one.
        if (scale == 1.0) {
            waitForPicture(shownCard, m_cards[card], 4, 5000);
        } else {
            QElapsedTimer timer;
            timer.start();
            while (pictureDifference(grab(shownCard), before) <= 8 && timer.elapsed() < 5000)
                QTest::qWait(20);
        }
    }
    return recall;
}

void tst_EndToEnd::expectMessage(const QString &title, const QString &text, const XWindow &owner)
{
    const XWindow box = waitForWindow(m_program.processId(), QLatin1Char('^') + title + QLatin1Char('$'));
    QVERIFY2(!box.id.isEmpty(), qPrintable(title));
    QCOMPARE(offCentre(box, owner), QString());
    if (m_ownLook)
        QCOMPARE(fixedFrameFault(box.id), QString());
    if (!m_ownLook) {
        key(box, QStringLiteral("Return"));
        QVERIFY(windowGone(box.id));
        return;
    }
    // The same message built here, with the expected text, must look the same.
    QMessageBox expected(QMessageBox::Information, title, text, QMessageBox::Ok);
    const QImage mine = referencePicture(expected);
    QVERIFY2(!mine.isNull(), "the reference window did not show and leave the screen");
    QCOMPARE(box.geometry.size(), mine.size());
    QVERIFY2(waitForPicture(box.geometry, mine, 8) <= 8,
             qPrintable(QStringLiteral("the \"%1\" box does not read \"%2\"").arg(title, text)));
    key(box, QStringLiteral("Return"));
    QVERIFY(windowGone(box.id));
}

void tst_EndToEnd::chooseMenuItem(const XWindow &main, int menu, int downs)
{
    // Where the menu titles are, from a memorisation window of this process's own.
    DeckModule deck(m_appDir);
    MemoriseWindow layout(deck);
    const QList<QAction *> menus = layout.menuBar()->actions();
    const QRect title = layout.menuBar()->actionGeometry(menus.at(menu));
    clickAt(main.geometry.topLeft() + title.center());
    QTest::qWait(300);
    for (int i = 0; i < downs; ++i)
        xdotool({QStringLiteral("key"), QStringLiteral("Down")});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
}

void tst_EndToEnd::wholeRunIsRecordedAndShown()
{
    QTemporaryDir prefix;
    QString command = m_installed;
    QString scores;
    if (m_installed.isEmpty()) {
        // Installed as a user installs it, into a prefix of its own: the scores stay beside it.
        const QString install =
            run(QStringLiteral("cmake"),
                {QStringLiteral("--install"), QStringLiteral(BUILD_DIR), QStringLiteral("--prefix"), prefix.path()},
                60000);
        QVERIFY2(install.contains(QLatin1String("zelvara")), qPrintable(install));
        command = prefix.filePath(QStringLiteral("bin/zelvara"));
        scores = QFileInfo(command).canonicalPath() + QStringLiteral("/scores.txt");
        QVERIFY(QFile::exists(scores));
    } else {
        // The system-wide program: this user has no table yet, the first entry creates it.
        scores = qEnvironmentVariable("ZELVARA_INSTALLED_TABLE",
                                      QDir::homePath() + QStringLiteral("/.local/share/zelvara/scores.txt"));
        QVERIFY2(!QFile::exists(scores), qPrintable(scores));
    }

    startProgram(command);
    const XWindow main = passSplash();
    QVERIFY2(!main.id.isEmpty(), "no memorisation window");
    if (m_ownLook) {
        QCOMPARE(m_splashFault, QString());
        QCOMPARE(fixedFrameFault(main.id), QString());
    }
    const QList<CardValue> dealt = dealWholeDeck(main);
    QCOMPARE(dealt.size(), 52);
    QCOMPARE(QSet<CardValue>(dealt.begin(), dealt.end()).size(), 52);

    key(main, QStringLiteral("space")); // the focus moved to "Check" with the last card
    // By keyboard alone; on a small screen, where the grid is laid out smaller, by mouse.
    const bool byMouse = qEnvironmentVariableIsSet("ZELVARA_E2E_BY_MOUSE");
    const XWindow recall = pickCards(dealt, -1, /*byKeyboard=*/!byMouse);
    QVERIFY(!recall.id.isEmpty());
    if (m_ownLook)
        QCOMPARE(fixedFrameFault(recall.id), QString());
    const XWindow prompt = waitForWindow(m_program.processId(), QStringLiteral("^High Score$"));
    QVERIFY2(!prompt.id.isEmpty(), "no name prompt");
    QCOMPARE(offCentre(prompt, recall), QString());
    if (m_ownLook)
        QCOMPARE(fixedFrameFault(prompt.id), QString());
    type(prompt, QStringLiteral("Ada"));
    key(prompt, QStringLiteral("Return"));
    expectMessage(QStringLiteral("Cards Memorized"),
                  QStringLiteral("Congratulations, you have memorized 1 deck of cards correctly."), recall);
    if (QTest::currentTestFailed())
        return;

    const QByteArray saved = readAll(scores);
    QVERIFY2(QRegularExpression(QStringLiteral("^\"Ada\",52,\\d+,\\d+\r\n(\"\",0,0,0\r\n){9}$"))
                 .match(QString::fromUtf8(saved))
                 .hasMatch(),
             saved.constData());

    // "Exit" leads to a fresh memorisation window; its menu shows the high scores.
    const qreal recallScale = recall.geometry.width() / qreal(px(Recall::Client.width));
    clickAt(recall.geometry.topLeft()
            + QPoint(qRound(px(Recall::CmdExit.centreX()) * recallScale),
                     qRound(px(Recall::CmdExit.centreY()) * recallScale)));
    const XWindow fresh = waitForWindow(m_program.processId(), QStringLiteral("^Zelvara$"));
    QVERIFY(!fresh.id.isEmpty());
    chooseMenuItem(fresh, 1, 1);
    const XWindow table = waitForWindow(m_program.processId(), QStringLiteral("^Zelvara High Scores$"));
    QVERIFY2(!table.id.isEmpty(), "no high scores window");
    if (m_ownLook)
        QCOMPARE(fixedFrameFault(table.id), QString());
    // The same window built here over a copy of the table the program wrote.
    QTemporaryDir tableDir;
    QVERIFY(QFile::copy(scores, tableDir.filePath(QStringLiteral("scores.txt"))));
    HighScoresWindow expected(readHighScores(ScoresFile{tableDir.filePath(QStringLiteral("scores.txt")), QString()}));
    QCOMPARE(expected.findChild<QLabel *>(QStringLiteral("lbl_name1"))->text(), QStringLiteral("Ada"));
    QCOMPARE(expected.findChild<QLabel *>(QStringLiteral("lbl_cardsmem1"))->text(), QStringLiteral("52"));
    if (m_ownLook) {
        const QImage mine = referencePicture(expected);
        QVERIFY2(!mine.isNull(), "the reference window did not show and leave the screen");
        // The program's window active too, whatever took the focus meanwhile.
        xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), table.id});
        QVERIFY2(waitForPicture(table.geometry, mine, 8) <= 8,
                 "the high scores window does not show the new entry in row 1");
    } else {
        // Drawn elsewhere: the same size as the window built here, at least.
        QCOMPARE(table.geometry.size(), expected.size());
    }
    // Its "Exit" holds the focus and closes it, uncovering the menu bar it may lie over.
    key(table, QStringLiteral("space"));
    QVERIFY(windowGone(table.id));

    // File > Exit ends the program.
    chooseMenuItem(fresh, 0, 2);
    QVERIFY(m_program.waitForFinished(10000));
    QCOMPARE(m_program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_program.exitCode(), 0);
}

void tst_EndToEnd::wrongPickAtSevenLeavesTheTableAlone()
{
    // A table of ten runs of 7 cards or more: a run of 6 does not enter it.
    QTemporaryDir appDir;
    for (const QString &name :
         QDir(QStringLiteral(APP_DIR)).entryList({QStringLiteral("*.jpg"), QStringLiteral("zelvara")}))
        QVERIFY(QFile::copy(QStringLiteral(APP_DIR "/") + name, appDir.filePath(name)));
    QFile::setPermissions(appDir.filePath(QStringLiteral("zelvara")),
                          QFile::permissions(QStringLiteral(APP_DIR "/zelvara")));
    QByteArray table;
    for (int i = 0; i < 10; ++i)
        table += "\"Player " + QByteArray::number(i + 1) + "\"," + QByteArray::number(52 - 4 * i) + ",3,0\r\n";
    const QString scores = appDir.filePath(QStringLiteral("scores.txt"));
    QFile file(scores);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(table);
    file.close();

    startProgram(appDir.filePath(QStringLiteral("zelvara")));
    const XWindow main = passSplash();
    QVERIFY(!main.id.isEmpty());
    const QList<CardValue> dealt = dealWholeDeck(main);
    QCOMPARE(dealt.size(), 52);
    key(main, QStringLiteral("space"));
    const XWindow recall = pickCards(dealt, 7);
    QVERIFY(!recall.id.isEmpty());
    expectMessage(QStringLiteral("Cards Memorized"), QStringLiteral("You have memorized 6 cards correctly."), recall);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(waitForWindow(m_program.processId(), QStringLiteral("^High Score$"), 500).id.isEmpty());
    QCOMPARE(readAll(scores), table);

    // Back to a fresh memorisation window, and File > Exit ends the program.
    clickAt(recall.geometry.topLeft() + QPoint(px(Recall::CmdExit.centreX()), px(Recall::CmdExit.centreY())));
    const XWindow fresh = waitForWindow(m_program.processId(), QStringLiteral("^Zelvara$"));
    QVERIFY(!fresh.id.isEmpty());
    chooseMenuItem(fresh, 0, 2);
    QVERIFY(m_program.waitForFinished(10000));
    QCOMPARE(m_program.exitCode(), 0);
}

void tst_EndToEnd::dealtCardsAreTheDoubleDensityPictures()
{
    // At scale factor 2 every dealt card must be its double-density picture pixel for pixel,
    // not the ordinary one enlarged.
    if (programScale() != 2)
        QSKIP("runs with the program at scale factor 2 (ZELVARA_E2E_SCALE=2)");
    startProgram(QStringLiteral(APP_DIR "/zelvara"));
    const XWindow main = passSplash();
    QVERIFY2(!main.id.isEmpty(), "no memorisation window at twice the size");
    QCOMPARE(main.geometry.width(), 2 * px(Memorise::Client.width));
    const QList<CardValue> dealt = dealWholeDeck(main);
    QCOMPARE(dealt.size(), 52);
    QCOMPARE(QSet<CardValue>(dealt.begin(), dealt.end()).size(), 52);
}

QTEST_MAIN(tst_EndToEnd)
#include "tst_end_to_end.moc"
