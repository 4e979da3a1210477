#include "app_controller.h"

#include "memorise_window.h"
#include "window_style.h"

#include <QApplication>
#include <QTimer>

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
}

void AppController::showMain()
{
    if (!m_main) {
        m_main = new MemoriseWindow(m_deck, m_appDir);
        connect(m_main, &MemoriseWindow::restartRequested, this, &AppController::onRestart);
        connect(m_main, &MemoriseWindow::exitRequested, this, &AppController::onExit);
        watch(m_main);
        WindowStyle::centreOnScreen(m_main);
    }
    WindowStyle::bringForward(m_main);
}

void AppController::onRestart()
{
    // Unload and load again: the fresh window starts a new run.
    delete m_main;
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
    if (!m_main)
        QCoreApplication::quit();
}
