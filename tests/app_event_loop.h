#ifndef ZELVARA_APP_EVENT_LOOP_H
#define ZELVARA_APP_EVENT_LOOP_H

#include <QCoreApplication>
#include <QList>
#include <QTimer>

#include <functional>

/// What happened to the application's event loop while steps ran in it.
struct LoopOutcome
{
    int stepsRun = 0;  ///< steps run before the loop ended
    bool quit = false; ///< the program asked to quit (else it kept running after the last step)
};

/// Runs the steps one after another inside QCoreApplication::exec(), each after the events
/// the one before caused have been handled, and reports whether the program quit meanwhile.
inline LoopOutcome runInEventLoop(const QList<std::function<void()>> &steps)
{
    constexpr int KeptRunning = 4711;
    LoopOutcome outcome;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (outcome.stepsRun < steps.size())
            steps.at(outcome.stepsRun++)();
        else
            QCoreApplication::exit(KeptRunning);
    });
    timer.start();
    outcome.quit = QCoreApplication::exec() != KeptRunning;
    return outcome;
}

#endif
