#include "app_controller.h"

#include "app_files.h"
#include "high_scores_on_disk.h"
#include "memorise_window.h"
#include "score_boxes.h"
#include "window_placement.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTimer>

AppController::AppController(const QString &appDir, QObject *parent)
    : QObject(parent)
    , m_appDir(appDir)
    , m_deck(appDir)
    , m_scores(scoresFile(appDir))
    , m_recorder(m_scores)
{
    connect(&m_opener, &DocumentOpener::failed, this, &AppController::onNotOpened);
    // Windows replace one another (Restart, Check, Exit of the recall window): for a moment
    // none may be open, so the controller, not Qt, decides when the program ends.
    qApp->setQuitOnLastWindowClosed(false);
}

AppController::~AppController()
{
    for (const QPointer<QWidget> &window : std::as_const(m_windows))
        delete window;
}

template<typename W>
void AppController::unload(QPointer<W> &window)
{
    if (!window)
        return;
    // close() deletes it later (WA_DeleteOnClose): the handler that asked may still be running.
    W *closing = window;
    window = nullptr;
    closing->close();
}

template<typename W, typename Make>
void AppController::showOnce(QPointer<W> &window, Make make)
{
    if (!window) {
        window = make();
        watch(window);
        WindowKit::centreOnScreen(window);
    }
    WindowKit::bringForward(window);
}

void AppController::showMain()
{
    showOnce(m_main, [this] {
        // Every load of the memorisation window starts a fresh run.
        m_deck.startRun();
        auto *window = new MemoriseWindow(m_deck);
        connect(window, &MemoriseWindow::restartRequested, this, &AppController::onRestart);
        connect(window, &MemoriseWindow::exitRequested, this, &AppController::onExit);
        connect(window, &MemoriseWindow::checkRequested, this, &AppController::onCheck);
        connect(window, &MemoriseWindow::highScoresRequested, this, &AppController::showHighScores);
        connect(window, &MemoriseWindow::helpRequested, this, &AppController::openHelp);
        connect(window, &MemoriseWindow::aboutRequested, this, &AppController::showAbout);
        connect(window, &MemoriseWindow::closed, this, [this, window] { onMainClosed(window); });
        return window;
    });
}

void AppController::showRecall()
{
    showOnce(m_recall, [this] {
        auto *window = new RecallWindow(m_deck);
        connect(window, &RecallWindow::runEnded, this, &AppController::onRunEnded);
        connect(window, &RecallWindow::exitRequested, this, &AppController::onRecallExit);
        return window;
    });
}

void AppController::showHighScores()
{
    // Read each time the window is loaded, so that it shows what is on disk.
    showOnce(m_highScores, [this] { return new HighScoresWindow(readHighScores(m_scores)); });
}

void AppController::onRestart()
{
    // Unload and load again: the fresh window starts a new run.
    unload(m_main);
    showMain();
}

void AppController::onCheck()
{
    // Unloading the memorisation window stops the clock (onMainClosed); the time stays in the
    // run state for the recall.
    unload(m_main);
    showRecall();
}

void AppController::onRunEnded(const RunScore &score, const QString &message)
{
    // RecordHighScore runs once, before the result message, with every box it shows over the
    // recall window; the window then shows the result.
    ScoreBoxes boxes(m_recall);
    m_lastRecording = m_recorder.RecordHighScore(score, boxes.dialogs());
    if (m_recall)
        m_recall->showResult(message);
}

void AppController::onRecallExit()
{
    unload(m_recall);
    showMain();
}

void AppController::onExit()
{
    // Every window of the program closes with it.
    unload(m_main);
    unload(m_recall);
    unload(m_highScores);
    unload(m_about);
    unload(m_splash);
    QCoreApplication::quit();
}

void AppController::onMainClosed(MemoriseWindow *window)
{
    // However the window goes, the clock stops with it, before the window is deleted: no
    // tick may reach the run after the recall window has taken the time.
    m_deck.stopClock();
    // A window being unloaded ("Check", "Restart") is no longer the current one when it
    // closes. The current one closing was closed by the user: only that window goes; the
    // program ends when its last window has gone (quitIfNoWindowLeft).
    if (window == m_main)
        m_main = nullptr;
}

void AppController::watch(QWidget *window)
{
    m_windows.append(window);
    connect(window, &QObject::destroyed, this, &AppController::quitIfNoWindowLeft, Qt::QueuedConnection);
}

void AppController::quitIfNoWindowLeft()
{
    // Queued after the window's destruction, so a window that replaces it has already been
    // shown: the program ends only when no window of it is left at all.
    m_windows.removeIf([](const QPointer<QWidget> &window) { return window.isNull(); });
    if (m_windows.isEmpty())
        QCoreApplication::quit();
}

// Start-up splash, About box and help ------------------------------------------------------

void AppController::showSplash()
{
    showOnce(m_splash, [this] {
        auto *splash = new SplashWindow;
        // The splash has closed when it reports, but its deletion (and so the check for a
        // window left) comes later: the memorisation window is open by then.
        connect(splash, &SplashWindow::finished, this, &AppController::showMain);
        return splash;
    });
}

void AppController::showAbout()
{
    showOnce(m_about, [this] {
        auto *about = new AboutBox;
        connect(about, &AboutBox::linkActivated, this, &AppController::openLink);
        return about;
    });
}

void AppController::openHelp()
{
    // A missing document is told as missing, and a desktop with no program to hand it to as
    // such; once the desktop has taken it, what the viewer does is the desktop's.
    m_opener.openFile(helpPath());
}

QString AppController::helpPath() const
{
    return appFilePath(m_appDir, QString::fromLatin1(HelpFileName));
}

void AppController::openLink(const QString &address)
{
    m_opener.open(address);
}

void AppController::onNotOpened(const QString &target, DocumentOpener::Failure why)
{
    // The opener may report long after it was asked: the window that asked may be gone.
    if (target == helpPath()) {
        const QString text =
            why == DocumentOpener::Failure::Missing
                ? QStringLiteral("The help document is missing.\n\nIt should be at:\n%1")
                : QStringLiteral("No program to open the help document was found.\n\nThe help document is:\n%1");
        if (m_main)
            sayNotOpened(m_helpMessage, m_main, "helpNotOpened",
                         text.arg(QDir::toNativeSeparators(QDir::cleanPath(target))));
        return;
    }
    if (QWidget *owner = m_about ? static_cast<QWidget *>(m_about) : m_main)
        sayNotOpened(m_linkMessage, owner, "linkNotOpened",
                     QStringLiteral("No program to open the web page was found.\n\nThe web page is:\n%1").arg(target));
}

void AppController::sayNotOpened(QPointer<QMessageBox> &message, QWidget *owner, const char *name, const QString &text)
{
    if (!message) {
        message = new QMessageBox(QMessageBox::Warning, QStringLiteral("Zelvara"), text, QMessageBox::Ok, owner);
        message->setObjectName(QLatin1String(name));
        message->setAttribute(Qt::WA_DeleteOnClose);
        // The run goes on while the message shows.
        message->setWindowModality(Qt::NonModal);
        WindowKit::readyBox(message, owner);
    }
    message->setText(text);
    WindowKit::bringForward(message);
}
