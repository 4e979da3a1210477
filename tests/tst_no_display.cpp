/*
 * Runs the built program as a separate process in an environment with every display and platform
 * variable removed, and checks how it starts. With no display, or with a display nobody answers
 * on, it must write one exact line to stderr, nothing to stdout, and exit with code 1. With Qt's
 * offscreen platform it must keep running instead.
 */
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

namespace {

// The environment of a machine with no window system: no display of either kind, and no
// platform chosen for Qt (the test itself runs with one).
QProcessEnvironment withoutDisplay()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_SESSION_TYPE", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    return env;
}

// An X display number that no server answers on.
QString silentDisplay()
{
    // Counts up from 4242, skipping any number that has an X socket or lock file under /tmp, so no
    // local server is listening on the returned display.
    int number = 4242;
    while (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))
           || QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
        ++number;
    return QStringLiteral(":%1").arg(number);
}

} // namespace

class tst_NoDisplay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void saysItNeedsADesktop_data();
    void saysItNeedsADesktop();
    void offscreenStillStarts();
};

void tst_NoDisplay::saysItNeedsADesktop_data()
{
    QTest::addColumn<QString>("display");
    QTest::newRow("no display set") << QString();
    // A DISPLAY that is set but unanswered must fail the same way as no DISPLAY at all.
    QTest::newRow("a display that does not answer") << silentDisplay();
}

void tst_NoDisplay::saysItNeedsADesktop()
{
    QFETCH(QString, display);
    QProcessEnvironment env = withoutDisplay();
    if (!display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), display);

    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(ZELVARA_PROGRAM), QStringList());
    // Waits up to a minute for the program to end by itself.
    QVERIFY2(program.waitForFinished(60000), "the program did not end");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QCOMPARE(program.readAllStandardError(),
             QByteArray("Zelvara needs a graphical desktop: no display could be opened.\n"));
    QCOMPARE(program.readAllStandardOutput(), QByteArray());
}

void tst_NoDisplay::offscreenStillStarts()
{
    // The offscreen platform needs no display: the program starts and keeps running.
    QProcessEnvironment env = withoutDisplay();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(ZELVARA_PROGRAM), QStringList());
    QVERIFY(program.waitForStarted());
    // Still running after two seconds counts as started. If it ended early, its stderr becomes the
    // failure message; the kill only cleans up.
    const bool ended = program.waitForFinished(2000);
    const QByteArray errors = program.readAllStandardError();
    program.kill();
    program.waitForFinished();
    QVERIFY2(!ended, errors.constData());
    QVERIFY2(!errors.contains("graphical desktop"), errors.constData());
}

QTEST_GUILESS_MAIN(tst_NoDisplay)
#include "tst_no_display.moc"
