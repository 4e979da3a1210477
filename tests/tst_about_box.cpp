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

// Stands in for the desktop's URL handlers: nothing may reach them, the page goes through
// the program's opener.
class UrlRecorder : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    // QDesktopServices calls this for every URL of a redirected scheme; appending keeps every
    // request, so one stray URL is enough to fail a check.
    void open(const QUrl &url) { urls.append(url); }

public:
    // Cleared in init, so each case sees only the URLs it caused itself.
    QList<QUrl> urls;
};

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
    void enterAfterClickingTheNoticeCloses();
    void noticeWithNoProgramToOpenIt_data();
    void noticeWithNoProgramToOpenIt();
    void noticeOpensFromTheKeyboard_data();
    void noticeOpensFromTheKeyboard();

private:
    // Triggers About on the main window and returns the box the controller now holds; ends the
    // test program with qFatal when no box opened, so callers never get null.
    AboutBox *openAbout();

    // Target of the handlers registered in initTestCase; cleanupTestCase unregisters them before
    // this object goes away.
    UrlRecorder m_opened;
    QTemporaryDir m_openers;
    // Written once and shared by every case, so each case removes its .args file before it clicks.
    QString m_opensDocuments; // stand-in opener that opens what it is given
    // Rebuilt for each case in init and reset in cleanup, so no box or message carries over from
    // one case to the next.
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
    // Restores the default handling of the three schemes once all cases have run.
    for (const char *scheme : {"file", "http", "https"})
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
}

void tst_AboutBox::init()
{
    m_opened.urls.clear();
    m_controller = std::make_unique<AppController>(QStringLiteral(APP_DIR));
    m_controller->opener().setProgram(m_opensDocuments);
    // The main window must exist first, because openAbout triggers the menu action on it.
    m_controller->showMain();
}

void tst_AboutBox::cleanup()
{
    // The controller is torn down first; verifyNoWindowLeft then fails the case if any top-level
    // window still exists afterwards.
    m_controller.reset();
    verifyNoWindowLeft();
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
    // Equal minimum and maximum sizes mean the user cannot resize the box.
    QCOMPARE(box->minimumSize(), box->maximumSize());
    QVERIFY(!box->windowIcon().isNull());

    QCOMPARE(child<QLabel>(box, "lblTitle")->text(), QStringLiteral("Zelvara"));
    QCOMPARE(child<QLabel>(box, "lblVersion")->text(), QStringLiteral("Version: 1.00"));
    QCOMPARE(child<QLabel>(box, "lblDescription")->text(),
             QStringLiteral("Zelvara is a training application for memorizing a deck of playing cards. ")
                 + QString::fromUtf8(ZelvaraArtworkCredit));

    auto *icon = child<QLabel>(box, "picIcon");
    QCOMPARE(icon->pixmap().size(), QSize(32, 32));
    // Both the picture and the label's contents area are 32 × 32, so the icon is neither scaled
    // nor clipped.
    QCOMPARE(icon->contentsRect().size(), QSize(32, 32));

    auto *notice = child<QLabel>(box, "Lbl_copyright");
    QCOMPARE(notice->text(), QString::fromUtf8(ZelvaraMakerNotice));
    QCOMPARE(notice->toolTip(), QString::fromUtf8(ZelvaraWebAddress));
    QCOMPARE(notice->cursor().shape(), Qt::PointingHandCursor);
    // The notice is drawn in the box's highlight colour, as a link would be.
    QCOMPARE(notice->palette().color(QPalette::WindowText), box->palette().color(QPalette::Highlight));

    // "OK" has the focus on opening; Tab goes to the icon, the notice and back.
    auto *ok = child<QPushButton>(box, "cmdOK");
    // Three Tabs go OK → icon → notice and back to OK, so the tab order is a closed loop of three
    // stops.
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

// A word-wrapped label must be tall enough for heightForWidth at its own width. Any other label
// must be at least as wide and as tall as its sizeHint. For example, a wrapped label 300 px wide
// whose text needs 40 px at that width fails if it is only 36 px tall.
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
    // The samples at x = 9, 240 and 471 cover the line's left, middle and right. Rows 203 and 207
    // bound the three rows, so a thicker or shifted line fails. Pixel 476 lies past the line's
    // end, so grey must stop before it.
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
    // The "Tab" rows move the focus to the icon first, which checks that Enter and Escape still
    // act when OK does not have the focus.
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
    // "keypad Enter" must be tested before plain "Enter", because it also ends with "Enter" and
    // would otherwise be sent as Key_Return.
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

    // settle runs the deferred deletions, so a box deleted on close is really gone before the
    // QPointer is checked.
    settle();
    // A null pointer shows that the box was deleted, not merely hidden.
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
    // A second About while the box is open must hand back the same box and not open a second one.
    AboutBox *second = openAbout();
    settle();
    QCOMPARE(second, first);
    QCOMPARE(topLevelWidgetsOf<AboutBox>(), QList<AboutBox *>{first});
    QVERIFY(first->isVisible());

    // Once closed, "About" opens a new box in its design state.
    first->close();
    // The closed box has to be deleted before the top-level widgets are counted, or it would still
    // be listed.
    settle();
    QVERIFY(topLevelWidgetsOf<AboutBox>().isEmpty());
    AboutBox *third = openAbout();
    QCOMPARE(topLevelWidgetsOf<AboutBox>(), QList<AboutBox *>{third});
}

void tst_AboutBox::noticeOpensTheWebPageAndStaysOpen()
{
    // The address goes to the desktop's opener as its one argument; when it opens, the box
    // shows nothing of its own.
    QPointer<AboutBox> box = openAbout();
    // Removing the file makes QTRY_COMPARE wait for a fresh write from this click, not find an
    // earlier one.
    QFile::remove(m_opensDocuments + QStringLiteral(".args"));
    QTest::mouseClick(child<QLabel>(box, "Lbl_copyright"), Qt::LeftButton);
    QTRY_COMPARE(openerArguments(m_opensDocuments),
                 (QStringList{QStringLiteral("1"), QString::fromUtf8(ZelvaraWebAddress)}));
    // Gives a late failure of the opener time to raise its message before the check that no
    // message came.
    QTest::qWait(300);
    QVERIFY(!m_controller->linkMessage());
    QVERIFY(box);
    QVERIFY(box->isVisible());

    // Other labels are no links.
    QFile::remove(m_opensDocuments + QStringLiteral(".args"));
    QTest::mouseClick(child<QLabel>(box, "lblDescription"), Qt::LeftButton);
    QTest::qWait(300);
    // No .args file makes openerArguments return an empty list, which shows the description
    // started nothing.
    QVERIFY(openerArguments(m_opensDocuments).isEmpty());
    QVERIFY(m_opened.urls.isEmpty());
}

void tst_AboutBox::enterAfterClickingTheNoticeCloses()
{
    // Tab reaches the link; a click on it opens the page once and leaves the focus where it
    // was, so that Enter then presses "OK" and closes the box instead of opening the page again.
    QPointer<AboutBox> box = openAbout();
    QVERIFY(QTest::qWaitForWindowActive(box));
    auto *ok = child<QPushButton>(box, "cmdOK");
    auto *notice = child<QLabel>(box, "Lbl_copyright");
    // Shift+Tab from OK reaches the notice, the last stop in the loop.
    QTest::keyClick(ok, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), notice);
    QTest::keyClick(notice, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), ok);

    QFile::remove(m_opensDocuments + QStringLiteral(".args"));
    QTest::mouseClick(notice, Qt::LeftButton);
    QTRY_COMPARE(openerArguments(m_opensDocuments),
                 (QStringList{QStringLiteral("1"), QString::fromUtf8(ZelvaraWebAddress)}));
    // The click must not move the focus, or the following Return would activate the notice again.
    QCOMPARE(QApplication::focusWidget(), ok);

    QFile::remove(m_opensDocuments + QStringLiteral(".args"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    QVERIFY(box.isNull());
    QVERIFY(!m_controller->aboutBox());
    // Time for an opener asked again to have run.
    QTest::qWait(300);
    // Still no .args file after the wait shows that Return closed the box without reaching the
    // opener.
    QVERIFY(!QFile::exists(m_opensDocuments + QStringLiteral(".args")));
    QVERIFY(!m_controller->linkMessage());
    QVERIFY(m_opened.urls.isEmpty());
}

void tst_AboutBox::noticeWithNoProgramToOpenIt_data()
{
    addOpenerFailureRows();
}

void tst_AboutBox::noticeWithNoProgramToOpenIt()
{
    // A desktop with no browser: the About box says so over itself, names the page, and
    // stays; asking again brings the same message forward.
    QFETCH(bool, openerThere);
    m_controller->opener().setProgram(failingOpener(m_openers, openerThere));
    QPointer<AboutBox> box = openAbout();
    QTest::mouseClick(child<QLabel>(box, "Lbl_copyright"), Qt::LeftButton);
    // Polled, because the message only appears once the opener has failed or could not be started.
    QTRY_VERIFY(m_controller->linkMessage());
    QMessageBox *message = m_controller->linkMessage();
    QVERIFY(message->isVisible());
    // The message is a child of the About box, so it shows over the box and not over the main
    // window.
    QCOMPARE(message->parentWidget(), box.data());
    QCOMPARE(message->text(), QStringLiteral("No program to open the web page was found.\n\nThe web page is:\n")
                                  + QString::fromUtf8(ZelvaraWebAddress));
    QVERIFY(box->isVisible());
    QTest::mouseClick(child<QLabel>(box, "Lbl_copyright"), Qt::LeftButton);
    QTest::qWait(300);
    // The second click reuses the existing message instead of opening a new one.
    QCOMPARE(m_controller->linkMessage(), message);
    // Exactly one QMessageBox under the box, so repeated clicks never stack messages.
    QCOMPARE(box->findChildren<QMessageBox *>().size(), 1);
    QVERIFY(!m_controller->helpMessage());
}

void tst_AboutBox::noticeOpensFromTheKeyboard_data()
{
    QTest::addColumn<int>("key");
    // How many times the opener should run: once for the activating keys, never for a letter.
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
    QFile::remove(m_opensDocuments + QStringLiteral(".args"));
    QVERIFY(QTest::qWaitForWindowActive(box));
    auto *notice = child<QLabel>(box, "Lbl_copyright");
    QTest::keyClick(child<QPushButton>(box, "cmdOK"), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), notice);
    // Enter on the notice opens the page; it does not press the default "OK".
    QTest::keyClick(notice, Qt::Key(key));
    settle();
    // Each run writes two lines, so 1 run gives 2 lines; with 0 runs there is no file and the list
    // is empty, which gives size 0.
    QTRY_COMPARE(openerArguments(m_opensDocuments).size(), qsizetype(opened) * 2);
    QVERIFY(box);
    QVERIFY(box->isVisible());
}

QTEST_MAIN(tst_AboutBox)
#include "tst_about_box.moc"
