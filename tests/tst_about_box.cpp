#include "about_box.h"
#include "about_texts.h"
#include "app_controller.h"
#include "app_event_loop.h"
#include "app_files.h"
#include "high_scores_window.h"
#include "memorise_window.h"
#include "test_widgets.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

// Stands in for the desktop: records the addresses the program asks to open.
class UrlRecorder : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void open(const QUrl &url) { urls.append(url); }

public:
    QList<QUrl> urls;
};

// Stands in for the desktop's opener: writes the number of its arguments and each on a line
// of its own beside itself, then ends with the given status.
QString writeOpener(const QTemporaryDir &dir, const QString &name, int status)
{
    QString path = dir.filePath(name);
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        qFatal("cannot write the stand-in opener");
    script.write(
        QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.args\"\nexit %1\n").arg(status).toUtf8());
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    return path;
}

// The arguments the stand-in opener was run with, once it has run.
QStringList openerArguments(const QString &opener)
{
    QFile file(opener + QStringLiteral(".args"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    lines.removeLast();
    return lines;
}

void triggerMenu(QWidget *window, const char *name)
{
    child<QAction>(window, name)->trigger();
}

} // namespace

class tst_AboutBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void design();
    void textsFitTheirLabels_data();
    void textsFitTheirLabels();
    void etchedSeparator();
    void closes_data();
    void closes();
    void aboutTwiceLeavesOneBox();
    void noticeOpensTheWebPageAndStaysOpen();
    void noticeOpensFromTheKeyboard_data();
    void noticeOpensFromTheKeyboard();
    void viewHelp_data();
    void viewHelp();
    void helpDocumentIsBuilt();
    void helpNoProgramFound_data();
    void helpNoProgramFound();
    void closingTheMemorisationWindow_data();
    void closingTheMemorisationWindow();
    void aboutBoxKeepsTheProgramRunningAfterTheRecallWindow();

private:
    AboutBox *openAbout();

    UrlRecorder m_opened;
    QTemporaryDir m_openers;
    QString m_opensDocuments; // stand-in opener that opens what it is given
    std::unique_ptr<AppController> m_controller;
};

void tst_AboutBox::initTestCase()
{
    // No viewer or browser may start from a test.
    for (const char *scheme : {"file", "http", "https"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &m_opened, "open");
    QVERIFY(m_openers.isValid());
    m_opensDocuments = writeOpener(m_openers, QStringLiteral("opens"), 0);
}

void tst_AboutBox::cleanupTestCase()
{
    for (const char *scheme : {"file", "http", "https"})
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
}

void tst_AboutBox::init()
{
    m_opened.urls.clear();
    m_controller = std::make_unique<AppController>(QStringLiteral(APP_DIR));
    m_controller->helpOpener().setProgram(m_opensDocuments);
    m_controller->showMain();
}

void tst_AboutBox::cleanup()
{
    m_controller.reset();
    settle();
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), "a window was left over");
}

AboutBox *tst_AboutBox::openAbout()
{
    triggerMenu(m_controller->mainWindow(), "MenuAbout");
    AboutBox *box = m_controller->aboutBox();
    if (!box)
        qFatal("About did not open the box");
    return box;
}

void tst_AboutBox::design()
{
    AboutBox *box = openAbout();
    QVERIFY(QTest::qWaitForWindowActive(box));
    QVERIFY(box->isVisible());
    QVERIFY(!box->isModal());
    QVERIFY(!box->parentWidget());
    QCOMPARE(box->objectName(), QStringLiteral("ZelvaraAbout"));
    QCOMPARE(box->windowTitle(), QStringLiteral("About Zelvara"));
    QCOMPARE(box->windowType(), Qt::Dialog);
    QVERIFY(!box->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!box->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(box->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QCOMPARE(box->size(), QSize(478, 297));
    QCOMPARE(box->minimumSize(), box->maximumSize());
    QVERIFY(!box->windowIcon().isNull());

    QCOMPARE(child<QLabel>(box, "lblTitle")->text(), QStringLiteral("Zelvara"));
    QCOMPARE(child<QLabel>(box, "lblVersion")->text(), QStringLiteral("Version: 1.00"));
    QCOMPARE(child<QLabel>(box, "lblDescription")->text(),
             QStringLiteral("Zelvara is a training application for memorizing a deck of playing cards. ")
                 + QString::fromUtf8(ZelvaraArtworkCredit));

    auto *icon = child<QLabel>(box, "picIcon");
    QCOMPARE(icon->pixmap().size(), QSize(32, 32));
    QCOMPARE(icon->contentsRect().size(), QSize(32, 32));

    auto *notice = child<QLabel>(box, "Lbl_copyright");
    QCOMPARE(notice->text(), QString::fromUtf8(ZelvaraMakerNotice));
    QCOMPARE(notice->toolTip(), QString::fromUtf8(ZelvaraWebAddress));
    QCOMPARE(notice->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(notice->palette().color(QPalette::WindowText), box->palette().color(QPalette::Highlight));

    // "OK" has the focus on opening; Tab goes to the icon, the notice and back.
    auto *ok = child<QPushButton>(box, "cmdOK");
    QCOMPARE(QApplication::focusWidget(), ok);
    QVERIFY(ok->isDefault());
    QTest::keyClick(ok, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), icon);
    QTest::keyClick(icon, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), notice);
    QTest::keyClick(notice, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), ok);
}

void tst_AboutBox::textsFitTheirLabels_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"lblTitle", "lblVersion", "lblDescription", "Lbl_copyright"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void tst_AboutBox::textsFitTheirLabels()
{
    // With the dialog's default font each text must show whole inside its design box.
    QFETCH(QString, name);
    AboutBox *box = openAbout();
    auto *label = box->findChild<QLabel *>(name);
    QVERIFY(label);
    const QSize space = label->size();
    if (label->wordWrap()) {
        QVERIFY2(label->heightForWidth(space.width()) <= space.height(),
                 qPrintable(QStringLiteral("needs %1 px, has %2")
                                .arg(label->heightForWidth(space.width()))
                                .arg(space.height())));
    } else {
        const QSize needed = label->sizeHint();
        QVERIFY2(needed.width() <= space.width() && needed.height() <= space.height(),
                 qPrintable(QStringLiteral("needs %1 × %2, has %3 × %4")
                                .arg(needed.width())
                                .arg(needed.height())
                                .arg(space.width())
                                .arg(space.height())));
    }
}

void tst_AboutBox::etchedSeparator()
{
    // One grey pixel row with two white rows just below, from x = 90 / 105 twips to 5660.
    AboutBox *box = openAbout();
    const QImage image = box->grab().toImage();
    const QColor grey(128, 128, 128);
    const QColor white(255, 255, 255);
    for (int x : {9, 240, 471}) {
        QCOMPARE(image.pixelColor(x, 204), grey);
        QCOMPARE(image.pixelColor(x, 205), white);
        QCOMPARE(image.pixelColor(x, 206), white);
        QVERIFY(image.pixelColor(x, 203) != grey);
        QVERIFY(image.pixelColor(x, 207) != white);
    }
    QVERIFY(image.pixelColor(476, 204) != grey);
}

void tst_AboutBox::closes_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Enter") << "Enter";
    QTest::newRow("keypad Enter") << "keypad Enter";
    QTest::newRow("Escape") << "Escape";
    QTest::newRow("click on OK") << "click";
    QTest::newRow("Enter with the focus on the icon") << "Tab, Enter";
    QTest::newRow("Escape with the focus on the icon") << "Tab, Escape";
    QTest::newRow("close box") << "close";
}

void tst_AboutBox::closes()
{
    QFETCH(QString, how);
    QPointer<AboutBox> box = openAbout();
    QVERIFY(QTest::qWaitForWindowActive(box));
    auto *ok = child<QPushButton>(box, "cmdOK");

    if (how.startsWith(QLatin1String("Tab"))) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), child<QLabel>(box, "picIcon"));
    }
    if (how.endsWith(QLatin1String("keypad Enter")))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    else if (how.endsWith(QLatin1String("Enter")))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    else if (how.endsWith(QLatin1String("Escape")))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    else if (how == QLatin1String("click"))
        QTest::mouseClick(ok, Qt::LeftButton);
    else
        box->close();

    settle();
    QVERIFY(box.isNull());
    QVERIFY(!m_controller->aboutBox());
    // The memorisation window is untouched.
    QVERIFY(m_controller->mainWindow());
    QVERIFY(m_controller->mainWindow()->isVisible());
    QVERIFY(m_opened.urls.isEmpty());
}

void tst_AboutBox::aboutTwiceLeavesOneBox()
{
    AboutBox *first = openAbout();
    AboutBox *second = openAbout();
    settle();
    QCOMPARE(second, first);
    QCOMPARE(topLevelWidgetsOf<AboutBox>(), QList<AboutBox *>{first});
    QVERIFY(first->isVisible());

    // Once closed, "About" opens a new box in its design state.
    first->close();
    settle();
    QVERIFY(topLevelWidgetsOf<AboutBox>().isEmpty());
    AboutBox *third = openAbout();
    QCOMPARE(topLevelWidgetsOf<AboutBox>(), QList<AboutBox *>{third});
}

void tst_AboutBox::noticeOpensTheWebPageAndStaysOpen()
{
    QPointer<AboutBox> box = openAbout();
    QTest::mouseClick(child<QLabel>(box, "Lbl_copyright"), Qt::LeftButton);
    settle();
    QCOMPARE(m_opened.urls, QList<QUrl>{QUrl(QString::fromUtf8(ZelvaraWebAddress))});
    QVERIFY(box);
    QVERIFY(box->isVisible());

    // Other labels are no links.
    QTest::mouseClick(child<QLabel>(box, "lblDescription"), Qt::LeftButton);
    QCOMPARE(m_opened.urls.size(), 1);
}

void tst_AboutBox::noticeOpensFromTheKeyboard_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("opened");
    QTest::newRow("Space") << int(Qt::Key_Space) << 1;
    QTest::newRow("Return") << int(Qt::Key_Return) << 1;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << 1;
    QTest::newRow("a letter") << int(Qt::Key_A) << 0;
}

void tst_AboutBox::noticeOpensFromTheKeyboard()
{
    QFETCH(int, key);
    QFETCH(int, opened);
    QPointer<AboutBox> box = openAbout();
    QVERIFY(QTest::qWaitForWindowActive(box));
    auto *notice = child<QLabel>(box, "Lbl_copyright");
    QTest::keyClick(child<QPushButton>(box, "cmdOK"), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), notice);
    // Enter on the notice opens the page; it does not press the default "OK".
    QTest::keyClick(notice, Qt::Key(key));
    settle();
    QCOMPARE(m_opened.urls.size(), opened);
    QVERIFY(box);
    QVERIFY(box->isVisible());
}

void tst_AboutBox::viewHelp_data()
{
    QTest::addColumn<bool>("documentThere");
    QTest::newRow("document beside the program") << true;
    QTest::newRow("document missing, folder with a space") << false;
}

void tst_AboutBox::viewHelp()
{
    // The help document's path is handed to the desktop's opener as its one argument,
    // whether or not it exists; when the opener succeeds the program shows nothing.
    QFETCH(bool, documentThere);
    QTemporaryDir emptyDir;
    const QString appDir = documentThere ? QStringLiteral(APP_DIR) : emptyDir.filePath(QStringLiteral("a folder"));
    m_controller = std::make_unique<AppController>(appDir);
    m_controller->helpOpener().setProgram(m_opensDocuments);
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
    QCOMPARE(QFile::exists(arguments.last()), documentThere);
    // The opener's end is heard by now: a failure would show.
    QTest::qWait(300);
    QCOMPARE(QApplication::topLevelWidgets(), windowsBefore);
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!m_controller->helpMessage());
    QVERIFY(m_opened.urls.isEmpty());
    QVERIFY(m_controller->mainWindow()->isVisible());
}

void tst_AboutBox::helpNoProgramFound_data()
{
    QTest::addColumn<QString>("opener");
    QTest::newRow("no opener") << QStringLiteral("zelvara-no-such-opener");
    QTest::newRow("opener reports failure") << QStringLiteral("fails");
}

void tst_AboutBox::helpNoProgramFound()
{
    // A desktop with no opener, or whose opener finds no program for the document: the
    // memorisation window says so, names the document, and the run goes on.
    QFETCH(QString, opener);
    if (opener == QLatin1String("fails"))
        opener = writeOpener(m_openers, opener, 3);
    m_controller->helpOpener().setProgram(opener);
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

void tst_AboutBox::helpDocumentIsBuilt()
{
    QFile pdf(appFilePath(QStringLiteral(APP_DIR), QString::fromLatin1(HelpFileName)));
    QVERIFY2(pdf.open(QIODevice::ReadOnly), qPrintable(pdf.errorString()));
    const QByteArray content = pdf.readAll();
    QVERIFY(content.startsWith("%PDF-"));
    QVERIFY(content.trimmed().endsWith("%%EOF"));
    QVERIFY(content.contains("/Type /Page"));
}

void tst_AboutBox::closingTheMemorisationWindow_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("programEnds");
    QTest::newRow("close box") << "close box" << false;
    QTest::newRow("File > Exit") << "Exit" << true;
    QTest::newRow("File > Restart") << "Restart" << false;
    QTest::newRow("Check") << "Check" << false;
}

void tst_AboutBox::closingTheMemorisationWindow()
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

void tst_AboutBox::aboutBoxKeepsTheProgramRunningAfterTheRecallWindow()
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

QTEST_MAIN(tst_AboutBox)
#include "tst_about_box.moc"
