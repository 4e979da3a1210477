// The shell around the windows: help handed to the desktop, and which window ends the
// program when it closes.

#include "about_box.h"
#include "app_controller.h"
#include "app_event_loop.h"
#include "app_files.h"
#include "high_scores_window.h"
#include "memorise_window.h"
#include "test_widgets.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class tst_Shell : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void viewHelp_data();
    void viewHelp();
    void helpDocumentIsBuilt();
    void helpNoProgramFound_data();
    void helpNoProgramFound();
    void helpDocumentMissing_data();
    void helpDocumentMissing();
    void closingTheMemorisationWindow_data();
    void closingTheMemorisationWindow();
    void aboutBoxKeepsTheProgramRunningAfterTheRecallWindow();
    void theShellOpensDocuments_data();
    void theShellOpensDocuments();

private:
    void openAbout();

    QTemporaryDir m_openers;
    QString m_opensDocuments; // stand-in opener that opens what it is given
    std::unique_ptr<AppController> m_controller;
};

void tst_Shell::initTestCase()
{
    // No viewer may start from a test: the desktop's opener is a stand-in.
    QVERIFY(m_openers.isValid());
    m_opensDocuments = writeOpener(m_openers, QStringLiteral("opens"), 0);
}

void tst_Shell::init()
{
    m_controller = std::make_unique<AppController>(QStringLiteral(APP_DIR));
    m_controller->opener().setProgram(m_opensDocuments);
    m_controller->showMain();
}

void tst_Shell::cleanup()
{
    m_controller.reset();
    verifyNoWindowLeft();
}

void tst_Shell::openAbout()
{
    triggerMenu(m_controller->mainWindow(), "MenuAbout");
    QVERIFY(m_controller->aboutBox());
}

void tst_Shell::viewHelp_data()
{
    QTest::addColumn<bool>("builtDocument");
    QTest::newRow("document beside the program") << true;
    QTest::newRow("document in a folder with a space") << false;
}

void tst_Shell::viewHelp()
{
    // The help document's path is handed to the desktop's opener as its one argument; when
    // the opener succeeds the program shows nothing.
    QFETCH(bool, builtDocument);
    QTemporaryDir otherDir;
    QString appDir = QStringLiteral(APP_DIR);
    if (!builtDocument) {
        appDir = otherDir.filePath(QStringLiteral("a folder"));
        QVERIFY(QDir().mkpath(appDir));
        QFile document(QDir(appDir).filePath(QStringLiteral("ZelvaraHelp.pdf")));
        QVERIFY(document.open(QIODevice::WriteOnly));
    }
    m_controller = std::make_unique<AppController>(appDir);
    m_controller->opener().setProgram(m_opensDocuments);
    QFile::remove(m_opensDocuments + QStringLiteral(".args"));
    m_controller->showMain();
    settle();
    const QList<QWidget *> windowsBefore = QApplication::topLevelWidgets();

    triggerMenu(m_controller->mainWindow(), "menuViewHelp");
    QTRY_VERIFY(!openerArguments(m_opensDocuments).isEmpty());
    const QStringList arguments = openerArguments(m_opensDocuments);
    QCOMPARE(arguments.size(), 2);
    QCOMPARE(arguments.first(), QStringLiteral("1"));
    QCOMPARE(QFileInfo(arguments.last()).absoluteFilePath(),
             QFileInfo(QDir(appDir).filePath(QStringLiteral("ZelvaraHelp.pdf"))).absoluteFilePath());
    QVERIFY(QFile::exists(arguments.last()));
    // The opener's end is heard by now: a failure would show.
    QTest::qWait(300);
    QCOMPARE(QApplication::topLevelWidgets(), windowsBefore);
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!m_controller->helpMessage());
    QVERIFY(m_controller->mainWindow()->isVisible());
}

void tst_Shell::helpDocumentIsBuilt()
{
    QFile pdf(appFilePath(QStringLiteral(APP_DIR), QString::fromLatin1(HelpFileName)));
    QVERIFY2(pdf.open(QIODevice::ReadOnly), qPrintable(pdf.errorString()));
    const QByteArray content = pdf.readAll();
    QVERIFY(content.startsWith("%PDF-"));
    QVERIFY(content.trimmed().endsWith("%%EOF"));
    QVERIFY(content.contains("/Type /Page"));
}

void tst_Shell::helpNoProgramFound_data()
{
    addOpenerFailureRows();
}

void tst_Shell::helpNoProgramFound()
{
    // A desktop with no opener, or whose opener finds no program for the document: the
    // memorisation window says so, names the document, and the run goes on.
    QFETCH(bool, openerThere);
    m_controller->opener().setProgram(failingOpener(m_openers, openerThere));
    MemoriseWindow *main = m_controller->mainWindow();
    child<QPushButton>(main, "Cmd_nextcard")->click();
    triggerMenu(main, "menuViewHelp");
    QTRY_VERIFY(m_controller->helpMessage());

    QMessageBox *message = m_controller->helpMessage();
    QVERIFY(message->isVisible());
    QVERIFY(!message->isModal());
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(message->parentWidget(), main);
    const QString path = QDir::toNativeSeparators(QDir::cleanPath(
        QFileInfo(QDir(QStringLiteral(APP_DIR)).filePath(QStringLiteral("ZelvaraHelp.pdf"))).absoluteFilePath()));
    QVERIFY2(message->text().contains(path), qPrintable(message->text()));
    QVERIFY(message->text().contains(QStringLiteral("No program to open the help document was found.")));

    // The run is untouched and the window usable; asking again shows the same message.
    child<QPushButton>(main, "Cmd_nextcard")->click();
    QCOMPARE(child<QLabel>(main, "Lbl_deckposition")->text(), QStringLiteral("2"));
    triggerMenu(main, "menuViewHelp");
    QTest::qWait(300);
    QCOMPARE(m_controller->helpMessage(), message);
    QCOMPARE(main->findChildren<QMessageBox *>().size(), 1);
}

void tst_Shell::helpDocumentMissing_data()
{
    QTest::addColumn<bool>("documentThere");
    QTest::addColumn<int>("openerStatus");
    QTest::newRow("missing when asked") << false << 0;
    // The document went after the program looked: the opener's status for a missing file.
    QTest::newRow("missing when the opener looked") << true << 2;
}

void tst_Shell::helpDocumentMissing()
{
    // A missing help document is said as missing, with its path, not as a desktop with no
    // program for it; a document not there is never handed to the opener.
    QFETCH(bool, documentThere);
    QFETCH(int, openerStatus);
    QTemporaryDir appDir;
    QVERIFY(appDir.isValid());
    const QString path = appDir.filePath(QStringLiteral("ZelvaraHelp.pdf"));
    if (documentThere) {
        QFile document(path);
        QVERIFY(document.open(QIODevice::WriteOnly));
    }
    const QString opener = writeOpener(m_openers, QStringLiteral("status"), openerStatus);
    QFile::remove(opener + QStringLiteral(".args"));
    m_controller = std::make_unique<AppController>(appDir.path());
    m_controller->opener().setProgram(opener);
    m_controller->showMain();

    triggerMenu(m_controller->mainWindow(), "menuViewHelp");
    QTRY_VERIFY(m_controller->helpMessage());
    QMessageBox *message = m_controller->helpMessage();
    QVERIFY(message->isVisible());
    QCOMPARE(message->parentWidget(), m_controller->mainWindow());
    QCOMPARE(message->text(), QStringLiteral("The help document is missing.\n\nIt should be at:\n")
                                  + QDir::toNativeSeparators(QDir::cleanPath(path)));
    // Time for an opener asked to have run.
    QTest::qWait(300);
    QCOMPARE(openerArguments(opener).isEmpty(), !documentThere);
}

void tst_Shell::closingTheMemorisationWindow_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("programEnds");
    QTest::newRow("close box") << "close box" << false;
    QTest::newRow("File > Exit") << "Exit" << true;
    QTest::newRow("File > Restart") << "Restart" << false;
    QTest::newRow("Check") << "Check" << false;
}

void tst_Shell::closingTheMemorisationWindow()
{
    // "Exit" ends the program with every window; the close box, "Restart" and "Check" only
    // unload the memorisation window, and About and High Scores stay open.
    QFETCH(QString, how);
    QFETCH(bool, programEnds);
    QPointer<MemoriseWindow> main = m_controller->mainWindow();
    QPointer<HighScoresWindow> scores;
    const LoopOutcome outcome = runInEventLoop({
        [&] {
            openAbout();
            m_controller->showHighScores();
            scores = m_controller->highScoresWindow();
        },
        [&] {
            if (how == QLatin1String("close box")) {
                main->close();
            } else if (how == QLatin1String("Check")) {
                for (int i = 0; i < 52; ++i)
                    child<QPushButton>(main, "Cmd_nextcard")->click();
                child<QPushButton>(main, "Cmd_check")->click();
            } else {
                triggerMenu(main, how == QLatin1String("Exit") ? "menuExit" : "Menu_Restart");
            }
        },
        [] {},
    });
    settle();
    QCOMPARE(outcome.quit, programEnds);
    QVERIFY(main.isNull());
    if (programEnds) {
        QCOMPARE(outcome.stepsRun, 2);
        QVERIFY(!m_controller->aboutBox() && !m_controller->highScoresWindow());
        QVERIFY(scores.isNull());
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
        return;
    }
    QVERIFY(m_controller->aboutBox() && m_controller->aboutBox()->isVisible());
    QVERIFY(scores && scores->isVisible());
    if (how == QLatin1String("Check"))
        QVERIFY(m_controller->recallWindow() && m_controller->recallWindow()->isVisible());
    else if (how == QLatin1String("Restart"))
        QVERIFY(m_controller->mainWindow() && m_controller->mainWindow()->isVisible());
    if (how != QLatin1String("close box"))
        return;

    // The program goes on while a window of it is open, and ends with the last one.
    QVERIFY(!m_controller->mainWindow() && !m_controller->recallWindow());
    LoopOutcome closing = runInEventLoop({[&] { m_controller->aboutBox()->close(); }, [] {}});
    QVERIFY(!closing.quit);
    closing = runInEventLoop({[&] { scores->close(); }, [] {}});
    QVERIFY(closing.quit);
    QCOMPARE(closing.stepsRun, 1);
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_Shell::aboutBoxKeepsTheProgramRunningAfterTheRecallWindow()
{
    // Closing the recall window only unloads it: the program ends with its last window.
    auto *main = m_controller->mainWindow();
    for (int i = 0; i < 52; ++i)
        child<QPushButton>(main, "Cmd_nextcard")->click();
    LoopOutcome outcome = runInEventLoop({
        [&] { openAbout(); },
        [&] { child<QPushButton>(main, "Cmd_check")->click(); },
        [&] { m_controller->recallWindow()->close(); },
        [] {},
    });
    QVERIFY(!outcome.quit);
    QVERIFY(!m_controller->mainWindow() && !m_controller->recallWindow());
    QVERIFY(m_controller->aboutBox());

    outcome = runInEventLoop({
        [&] { m_controller->aboutBox()->close(); },
        [] {},
    });
    QVERIFY(outcome.quit);
    QCOMPARE(outcome.stepsRun, 1);
}

void tst_Shell::theShellOpensDocuments_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("fileThere");
    QTest::addColumn<DocumentOpener::Failure>("failure");
    // A document of a type no program opens, and one that went before the shell looked.
    QTest::newRow("no program for the document")
        << "notes.zelvara-unknown" << true << DocumentOpener::Failure::NoProgram;
    QTest::newRow("document gone") << "ZelvaraHelp.pdf" << false << DocumentOpener::Failure::Missing;
}

void tst_Shell::theShellOpensDocuments()
{
#ifndef Q_OS_WIN
    QSKIP("the shell opens documents on Windows; elsewhere the opener is a program");
#else
    // The opener as the program has it: the shell's "open", whose failures are said, never
    // shown by the shell itself.
    QFETCH(QString, fileName);
    QFETCH(bool, fileThere);
    QFETCH(DocumentOpener::Failure, failure);
    QTemporaryDir dir;
    const QString path = dir.filePath(fileName);
    if (fileThere) {
        QFile document(path);
        QVERIFY(document.open(QIODevice::WriteOnly));
    }
    DocumentOpener opener;
    QVERIFY(opener.program().isEmpty());
    QSignalSpy failed(&opener, &DocumentOpener::failed);
    opener.open(path);
    QTRY_COMPARE(failed.size(), 1);
    QCOMPARE(failed.first().at(0).toString(), path);
    QCOMPARE(failed.first().at(1).value<DocumentOpener::Failure>(), failure);
#endif
}

QTEST_MAIN(tst_Shell)
#include "tst_shell.moc"
