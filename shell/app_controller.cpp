#include "app_controller.h"

#include "window_style.h"

#include <QApplication>

AppController::AppController(const QString &appDir, QObject *parent)
    : QObject(parent)
    , m_appDir(appDir)
{
    // Windows replace one another (Restart, Check, Exit of the recall window): for a moment
    // none may be open, so the controller, not Qt, decides when the program ends.
    qApp->setQuitOnLastWindowClosed(false);
}

AppController::~AppController()
{
    delete m_main;
    delete m_recall;
    delete m_highScores;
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

void AppController::showMain()
{
    if (!m_main) {
        m_main = new MemoriseWindow(m_deck, m_appDir);
        connect(m_main, &MemoriseWindow::restartRequested, this, &AppController::onRestart);
        connect(m_main, &MemoriseWindow::exitRequested, this, &AppController::onExit);
        connect(m_main, &MemoriseWindow::checkRequested, this, &AppController::onCheck);
        connect(m_main, &MemoriseWindow::highScoresRequested, this, &AppController::showHighScores);
        watch(m_main);
        WindowStyle::centreOnScreen(m_main);
    }
    WindowStyle::bringForward(m_main);
}

void AppController::showRecall()
{
    if (!m_recall) {
        m_recall = new RecallWindow(m_deck, m_appDir);
        connect(m_recall, &RecallWindow::exitRequested, this, &AppController::onRecallExit);
        watch(m_recall);
        WindowStyle::centreOnScreen(m_recall);
    }
    WindowStyle::bringForward(m_recall);
}

void AppController::showHighScores()
{
    if (!m_highScores) {
        m_highScores = new HighScoresWindow(m_appDir);
        watch(m_highScores);
        WindowStyle::centreOnScreen(m_highScores);
    }
    WindowStyle::bringForward(m_highScores);
}

void AppController::onRestart()
{
    // Unload and load again: the fresh window starts a new run.
    unload(m_main);
    showMain();
}

void AppController::onCheck()
{
    // Unloading the memorisation window stops its clock; the time stays in the run state.
    unload(m_main);
    showRecall();
}

void AppController::onRecallExit()
{
    unload(m_recall);
    showMain();
}

void AppController::onExit()
{
    QCoreApplication::quit();
}

void AppController::watch(QWidget *window)
{
    connect(window, &QObject::destroyed, this, &AppController::quitIfNoWindowLeft, Qt::QueuedConnection);
}

void AppController::quitIfNoWindowLeft()
{
    if (!m_main && !m_recall && !m_highScores)
        QCoreApplication::quit();
}
