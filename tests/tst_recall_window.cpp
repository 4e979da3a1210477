#include "app_controller.h"
#include "card_catalogue.h"
#include "deck_module.h"
#include "modal_answerer.h"
#include "recall_window.h"
#include "test_scores.h"
#include "test_widgets.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <random>

namespace {

/// Types keys into the focused control, as a user does: one key press a character, 10 ms
/// after the one before on the given clock; after "|" the next key comes a second later.
void typeKeys(const QString &keys, qint64 &now)
{
    qint64 gap = 10;
    for (const QChar key : keys) {
        if (key == QLatin1Char('|')) {
            gap = 1000;
            continue;
        }
        now += gap;
        gap = 10;
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        QTest::keyClick(focus, key.toLatin1());
    }
}

/// The selected option's name, or an empty text.
QString selectedOption(QWidget *window)
{
    const QList<QRadioButton *> options = window->findChildren<QRadioButton *>();
    for (QRadioButton *option : options)
        if (option->isChecked())
            return option->objectName();
    return QString();
}

} // namespace

class tst_RecallWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void freshWindow();
    void gridLayoutAndOrder();
    void runEndIsReportedOnceAndTheResultShownWhenHanded();
    void clickWithNoSelectionOnlyAdvances();
    void correctPickShowsTheCard();
    void runOutcome_data();
    void runOutcome();
    void cancelledPromptRecordsAnEmptyName();
    void missingScoresFileIsCreatedByTheFirstGoodRun();
    void unwritableScoresFileIsReported_data();
    void unwritableScoresFileIsReported();
    void linesLeftOutAreKeptInACopy();
    void wholeRunThroughTheWindows();
    void exitMidRunRecordsNothing();
    void typedCardIsSelected_data();
    void typedCardIsSelected();
    void wholeRecallTyped();
    void enterOnTheWindowsControls_data();
    void enterOnTheWindowsControls();

private:
    RecallWindow *openRecall(int minutes, int seconds);
    void closeRecall();

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_scores;
    /// The program's controller on the folder: the run, the recorder and the windows.
    std::unique_ptr<AppController> m_controller;
    DeckModule *m_deck = nullptr;
};

void tst_RecallWindow::init()
{
    // The program's files in a folder of their own, as an installed program has them.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(copyCardPictures(m_dir->path()));
    m_scores = m_dir->filePath(QStringLiteral("scores.txt"));
    writeFile(m_scores, emptyRecords(10));
    m_controller = std::make_unique<AppController>(m_dir->path());
    m_deck = &m_controller->deck();
    m_deck->setRandomSource(seeded(99));
}

void tst_RecallWindow::cleanup()
{
    m_controller.reset();
    m_deck = nullptr;
    verifyNoWindowLeft();
}

RecallWindow *tst_RecallWindow::openRecall(int minutes, int seconds)
{
    // The deck dealt and the clock stopped as "Check" leaves them, then the recall window
    // loaded by the controller, which records the run that ends in it.
    dealWholeDeck(*m_deck, minutes * 60 + seconds);
    m_controller->showRecall();
    return m_controller->recallWindow();
}

void tst_RecallWindow::closeRecall()
{
    QPointer<RecallWindow> window = m_controller->recallWindow();
    window->close();
    QTRY_VERIFY(window.isNull());
}

void tst_RecallWindow::freshWindow()
{
    // An earlier recall ended with 9 right and a wrong pick at 10.
    dealWholeDeck(*m_deck);
    m_deck->startRecall();
    for (int position = 1; position <= 9; ++position)
        m_deck->check(m_deck->cardAt(position - 1));
    m_deck->check(wrongCardAt(*m_deck, 10));
    QCOMPARE(m_deck->CardsCorrect(), qint16(9));

    RecallWindow *window = openRecall(12, 3);
    QCOMPARE(window->windowTitle(), QStringLiteral("Zelvara: Check Cards"));
    QCOMPARE(window->size(), QSize(1429, 635));
    QCOMPARE(text(window, "Lbl_cardsmemorized"), QStringLiteral("Cards Memorized :"));
    QCOMPARE(text(window, "Lbl_cardscorrect"), QStringLiteral("0"));
    QCOMPARE(text(window, "Lbl_timer"), QStringLiteral("Time:"));
    QCOMPARE(text(window, "Lbl_minutes") + text(window, "Lbl_colon") + text(window, "Lbl_seconds"),
             QStringLiteral("12:03"));
    QCOMPARE(text(window, "Lbl_status"), QStringLiteral("Select card No:"));
    QCOMPARE(text(window, "Lbl_deckposition"), QStringLiteral("1"));
    QCOMPARE(text(window, "Lbl_Answer"), QString());
    QCOMPARE(shownPicture(window, "Image_card"), rgb(QImage(QStringLiteral(ASSETS_DIR "/design/card_back.png"))));
    QVERIFY(child<QPushButton>(window, QStringLiteral("Cmd_check"))->isEnabled());
    QCOMPARE(m_deck->CheckPosition(), qint16(1));
    QCOMPARE(m_deck->CardsCorrect(), qint16(0));
    for (CardValue card = 0; card < CardCatalogue::DeckSize; ++card)
        QVERIFY(!optionFor(window, card)->isChecked());
}

void tst_RecallWindow::gridLayoutAndOrder()
{
    RecallWindow *window = openRecall(0, 0);
    // Ace of spades top left, king of diamonds bottom right.
    QCOMPARE(child<QLabel>(window, QStringLiteral("Image_A_S"))->geometry(), QRect(440, 50, 62, 90));
    QCOMPARE(child<QRadioButton>(window, QStringLiteral("Option_K_D"))->pos(), QPoint(1360, 555));
    QCOMPARE(child<QLabel>(window, QStringLiteral("Image_10_H"))->pixmap().size(), QSize(62, 90));

    // Tab runs through the options row by row (spades, hearts, clubs, diamonds; A to K),
    // then "Check Card", then "Exit".
    QStringList order;
    QWidget *widget = optionFor(window, 39);
    for (int i = 0; i < 54; ++i) {
        order << widget->objectName();
        widget = widget->nextInFocusChain();
        while (widget->focusPolicy() == Qt::NoFocus)
            widget = widget->nextInFocusChain();
    }
    QCOMPARE(order.first(), QStringLiteral("Option_A_S"));
    QCOMPARE(order.at(12), QStringLiteral("Option_K_S"));
    QCOMPARE(order.at(13), QStringLiteral("Option_A_H"));
    QCOMPARE(order.at(51), QStringLiteral("Option_K_D"));
    QCOMPARE(order.at(52), QStringLiteral("Cmd_check"));
    QCOMPARE(order.at(53), QStringLiteral("Cmd_Exit"));

    // The options form one exclusive group; a click on a thumbnail selects its option too.
    pick(window, -1);
    QTest::mouseClick(optionFor(window, 0), Qt::LeftButton, {}, QPoint(4, 8));
    QTest::mouseClick(child<QLabel>(window, QStringLiteral("Image_Q_D")), Qt::LeftButton);
    QVERIFY(optionFor(window, 37)->isChecked());
    QVERIFY(!optionFor(window, 0)->isChecked());
}

void tst_RecallWindow::runEndIsReportedOnceAndTheResultShownWhenHanded()
{
    // The window records nothing and asks nothing itself: the click that ends the run reports
    // what it scored and its result message, once, and the window shows the result in its box
    // when it is handed it.
    ModalAnswerer answerer(QStringLiteral("Nobody"));
    dealWholeDeck(*m_deck, 3 * 60 + 9);
    RecallWindow window(*m_deck);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    QSignalSpy ended(&window, &RecallWindow::runEnded);
    for (int i = 0; i < 4; ++i)
        pick(&window, m_deck->DeckOrder()[i]);
    QCOMPARE(ended.count(), 0);
    pick(&window, wrongCardAt(*m_deck, 5));
    QCOMPARE(ended.count(), 1);
    const auto score = ended[0][0].value<RunScore>();
    QCOMPARE(score.cards, qint16(4));
    QCOMPARE(score.minutes, qint16(3));
    QCOMPARE(score.seconds, qint16(9));
    QCOMPARE(ended[0][1].toString(), QStringLiteral("You have memorized 4 cards correctly."));
    QVERIFY(answerer.seen.isEmpty());
    QCOMPARE(readAll(m_scores), emptyRecords(10));

    child<QPushButton>(&window, QStringLiteral("Cmd_check"))->setEnabled(true);
    pick(&window, m_deck->DeckOrder()[5]);
    QCOMPARE(ended.count(), 1);

    window.showResult(QStringLiteral("You have memorized 4 cards correctly."));
    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(answerer.seen[0].title, QStringLiteral("Cards Memorized"));
    QCOMPARE(answerer.seen[0].text, QStringLiteral("You have memorized 4 cards correctly."));
    QCOMPARE(answerer.seen[0].icon, QMessageBox::Information);
    QCOMPARE(answerer.seen[0].parentName, QStringLiteral("ZelvaraCheckCards"));
}

void tst_RecallWindow::clickWithNoSelectionOnlyAdvances()
{
    ModalAnswerer answerer;
    RecallWindow *window = openRecall(1, 2);
    pick(window, -1);
    QCOMPARE(text(window, "Lbl_deckposition"), QStringLiteral("2"));
    QCOMPARE(text(window, "Lbl_Answer"), QString());
    QCOMPARE(text(window, "Lbl_cardscorrect"), QStringLiteral("0"));
    QCOMPARE(shownPicture(window, "Image_card"), rgb(QImage(QStringLiteral(ASSETS_DIR "/design/card_back.png"))));
    QCOMPARE(m_deck->CheckPosition(), qint16(2));
    QVERIFY(answerer.seen.isEmpty());
}

void tst_RecallWindow::correctPickShowsTheCard()
{
    ModalAnswerer answerer;
    RecallWindow *window = openRecall(0, 30);
    pick(window, m_deck->DeckOrder()[0]);
    QCOMPARE(text(window, "Lbl_Answer"), QStringLiteral("Correct"));
    QCOMPARE(text(window, "Lbl_cardscorrect"), QStringLiteral("1"));
    QCOMPARE(text(window, "Lbl_deckposition"), QStringLiteral("2"));
    QCOMPARE(shownPicture(window, "Image_card"), cardPicture(m_deck->DeckOrder()[0]));

    // The selection stays: a second click judges the same card against position 2, where
    // another card lies.
    QTest::mouseClick(child<QPushButton>(window, QStringLiteral("Cmd_check")), Qt::LeftButton);
    QCOMPARE(text(window, "Lbl_Answer"), QStringLiteral("Incorrect"));
    QCOMPARE(shownPicture(window, "Image_card"), cardPicture(m_deck->DeckOrder()[1]));
    QCOMPARE(answerer.seen.size(), 2);
    QCOMPARE(answerer.seen[1].text, QStringLiteral("You have memorized 1 cards correctly."));
}

void tst_RecallWindow::runOutcome_data()
{
    QTest::addColumn<int>("right");       // right picks from position 1 on
    QTest::addColumn<bool>("wrongAfter"); // then a wrong pick, which ends the recall
    QTest::addColumn<int>("passed");      // else: positions passed with no card selected
    QTest::addColumn<bool>("prompted");   // the name prompt came before the result
    QTest::addColumn<QString>("message"); // the result message
    QTest::addColumn<QByteArray>("file"); // scores.txt afterwards, the run recorded as "Grace" in 7:41

    const auto recorded = [](int cards) {
        return QByteArray("\"Grace\",") + QByteArray::number(cards) + ",7,41\r\n" + emptyRecords(9);
    };
    // clang-format off
    QTest::newRow("wrong at the first position: nothing to record")
        << 0 << true << 0 << false << "You have memorized 0 cards correctly." << emptyRecords(10);
    QTest::newRow("wrong at the tenth") << 9 << true << 0 << true << "You have memorized 9 cards correctly." << recorded(9);
    QTest::newRow("wrong at the last after 51 right")
        << 51 << true << 0 << true << "You have memorized 51 cards correctly." << recorded(51);
    QTest::newRow("named right all through")
        << 52 << false << 0 << true << "Congratulations, you have memorized 1 deck of cards correctly." << recorded(52);
    // Passing every position with no card selected names nothing: 0 cards, not congratulated.
    QTest::newRow("every position passed with none selected")
        << 0 << false << 52 << false << "You have memorized 0 cards correctly." << emptyRecords(10);
    // clang-format on
}

void tst_RecallWindow::runOutcome()
{
    QFETCH(int, right);
    QFETCH(bool, wrongAfter);
    QFETCH(int, passed);
    QFETCH(bool, prompted);
    QFETCH(QString, message);
    QFETCH(QByteArray, file);

    ModalAnswerer answerer(QStringLiteral("Grace"));
    RecallWindow *window = openRecall(7, 41);
    for (int i = 0; i < right; ++i)
        pick(window, m_deck->DeckOrder()[i]);
    for (int i = 0; i < passed; ++i)
        pick(window, -1);
    const CardValue trueCard = m_deck->DeckOrder()[std::min(right, 51)];
    if (wrongAfter)
        pick(window, wrongCardFor(trueCard));

    // What the window shows at the end.
    QCOMPARE(text(window, "Lbl_cardscorrect"), QString::number(right));
    QVERIFY(!child<QPushButton>(window, QStringLiteral("Cmd_check"))->isEnabled());
    QCOMPARE(child<QLabel>(window, QStringLiteral("Lbl_status"))->isHidden(), wrongAfter);
    QCOMPARE(child<QLabel>(window, QStringLiteral("Lbl_deckposition"))->isHidden(), wrongAfter);
    QCOMPARE(m_deck->CardsCorrect(), qint16(right));
    if (wrongAfter) {
        QCOMPARE(text(window, "Lbl_Answer"), QStringLiteral("Incorrect"));
        QCOMPARE(shownPicture(window, "Image_card"), cardPicture(trueCard));
        QCOMPARE(m_deck->CheckPosition(), qint16(right + 1));
    } else {
        QCOMPARE(text(window, "Lbl_Answer"), right > 0 ? QStringLiteral("Correct") : QString());
        QCOMPARE(text(window, "Lbl_deckposition"), QStringLiteral("0"));
        QCOMPARE(m_deck->CheckPosition(), qint16(0));
    }

    // The name prompt, when the run qualifies, comes before the one result message.
    QCOMPARE(answerer.seen.size(), prompted ? 2 : 1);
    if (prompted) {
        QCOMPARE(answerer.seen[0].kind, QStringLiteral("input"));
        QCOMPARE(answerer.seen[0].title, QStringLiteral("High Score"));
        QCOMPARE(answerer.seen[0].text, QStringLiteral("Please enter your name.|"));
        QCOMPARE(answerer.seen[0].parentName, QStringLiteral("ZelvaraCheckCards"));
        // No longer than a line of the file always holds.
        QCOMPARE(answerer.seen[0].maxLength, MaxScoreNameLength);
    }
    const ModalAnswerer::Seen &result = answerer.seen.constLast();
    QCOMPARE(result.kind, QStringLiteral("message"));
    QCOMPARE(result.title, QStringLiteral("Cards Memorized"));
    QCOMPARE(result.text, message);
    QCOMPARE(result.icon, QMessageBox::Information);
    QCOMPARE(result.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(result.parentName, QStringLiteral("ZelvaraCheckCards"));
    QCOMPARE(readAll(m_scores), file);
    // What the recording came to is kept: how it ended, and the table as it stood after it.
    const RecordingResult &recorded = m_controller->lastRecording();
    QCOMPARE(recorded.outcome, prompted ? RecordingOutcome::Saved : RecordingOutcome::NotQualified);
    const ScoreRecord first = prompted ? ScoreRecord{QStringLiteral("Grace"), qint16(right), 7, 41} : ScoreRecord{};
    QCOMPARE(recorded.table.record(1), first);

    // The run ended once: no further click is judged, asks or records anything.
    child<QPushButton>(window, QStringLiteral("Cmd_check"))->setEnabled(true);
    pick(window, trueCard);
    QCOMPARE(m_deck->CardsCorrect(), qint16(right));
    QCOMPARE(answerer.seen.size(), prompted ? 2 : 1);
    QCOMPARE(readAll(m_scores), file);
}

void tst_RecallWindow::cancelledPromptRecordsAnEmptyName()
{
    writeFile(m_scores, "\"Old\",9,1,0\r\n");
    ModalAnswerer answerer(QString(), /*cancelPrompt=*/true);
    RecallWindow *window = openRecall(2, 0);
    for (int i = 0; i < 3; ++i)
        pick(window, m_deck->DeckOrder()[i]);
    pick(window, wrongCardAt(*m_deck, 4));
    QCOMPARE(answerer.seen.size(), 2);
    QCOMPARE(readAll(m_scores), QByteArray("\"Old\",9,1,0\r\n\"\",3,2,0\r\n") + emptyRecords(8));
}

void tst_RecallWindow::missingScoresFileIsCreatedByTheFirstGoodRun()
{
    QFile::remove(m_scores);
    ModalAnswerer answerer(QStringLiteral("Lin"));
    RecallWindow *window = openRecall(0, 59);
    pick(window, m_deck->DeckOrder()[0]);
    pick(window, wrongCardAt(*m_deck, 2));
    QCOMPARE(answerer.seen.size(), 2);
    QCOMPARE(readAll(m_scores), QByteArray("\"Lin\",1,0,59\r\n") + emptyRecords(9));
}

void tst_RecallWindow::unwritableScoresFileIsReported_data()
{
    QTest::addColumn<bool>("folderInItsPlace");
    // A folder cannot be read nor replaced, even by root: the table it may hold is not
    // overwritten. A dangling link reads as no file, and the save through it fails.
    QTest::newRow("folder where the file should be") << true;
#ifdef Q_OS_UNIX
    // (Windows makes shortcut files, not links that the system follows.)
    QTest::newRow("link into a missing folder") << false;
#endif
}

void tst_RecallWindow::unwritableScoresFileIsReported()
{
    QFETCH(bool, folderInItsPlace);
    QFile::remove(m_scores);
    if (folderInItsPlace)
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("scores.txt")));
    else
        QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("missing/scores.txt")), m_scores));

    ModalAnswerer answerer(QStringLiteral("Max"));
    RecallWindow *window = openRecall(0, 10);
    pick(window, m_deck->DeckOrder()[0]);
    pick(window, wrongCardAt(*m_deck, 2));

    // The error names the file, and the run still ends with its result. A file that cannot
    // be read is said at once, without asking for a name that could not be saved.
    const int error = folderInItsPlace ? 0 : 1;
    QCOMPARE(answerer.seen.size(), error + 2);
    if (!folderInItsPlace)
        QCOMPARE(answerer.seen[0].kind, QStringLiteral("input"));
    QCOMPARE(answerer.seen[error].kind, QStringLiteral("message"));
    QCOMPARE(answerer.seen[error].icon, QMessageBox::Critical);
    QVERIFY2(answerer.seen[error].text.contains(QDir::toNativeSeparators(m_scores)),
             qPrintable(answerer.seen[error].text));
    QCOMPARE(answerer.seen[error + 1].text, QStringLiteral("You have memorized 1 cards correctly."));
    QCOMPARE(m_controller->lastRecording().outcome, RecordingOutcome::Failed);
    QCOMPARE(QFileInfo(m_scores).isDir(), folderInItsPlace);
    QCOMPARE(QFileInfo(m_scores).isSymLink(), !folderInItsPlace);
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("missing"))));
}

void tst_RecallWindow::linesLeftOutAreKeptInACopy()
{
    // A save over a file with lines it does not keep first keeps the file as it was in a
    // backup of its own and says so in a box of its own after the save, naming it, every
    // time; the result message keeps its text.
    const QByteArray damaged = "\"Old\",9,1,0\r\nnot a record\r\n";
    QStringList named;
    for (int run = 1; run <= 2; ++run) {
        writeFile(m_scores, damaged);
        ModalAnswerer answerer(QStringLiteral("Kim"));
        RecallWindow *window = openRecall(0, 30);
        pick(window, m_deck->DeckOrder()[0]);
        pick(window, wrongCardAt(*m_deck, 2));

        QCOMPARE(answerer.seen.size(), 3);
        QCOMPARE(answerer.seen.first().kind, QStringLiteral("input"));
        QCOMPARE(answerer.seen.last().text, QStringLiteral("You have memorized 1 cards correctly."));
        const ModalAnswerer::Seen &notice = answerer.seen[1];
        QCOMPARE(notice.icon, QMessageBox::Information);
        QCOMPARE(notice.parentName, QStringLiteral("ZelvaraCheckCards"));
        QVERIFY2(notice.text.startsWith(
                     QStringLiteral("In %1, 1 line could not be read").arg(QDir::toNativeSeparators(m_scores))),
                 qPrintable(notice.text));
        const QRegularExpressionMatch backup =
            QRegularExpression(QStringLiteral("kept in (.*\\.bak)\\.$")).match(notice.text);
        QVERIFY2(backup.hasMatch(), qPrintable(notice.text));
        QVERIFY(!named.contains(backup.captured(1)));
        named << backup.captured(1);
        QCOMPARE(readAll(QDir::fromNativeSeparators(backup.captured(1))), damaged);
        QCOMPARE(readAll(m_scores), QByteArray("\"Old\",9,1,0\r\n\"Kim\",1,0,30\r\n") + emptyRecords(8));
        QCOMPARE(m_controller->lastRecording().outcome, RecordingOutcome::Saved);
        closeRecall();
    }
    QCOMPARE(readAll(QDir::fromNativeSeparators(named[0])), damaged);
}

void tst_RecallWindow::wholeRunThroughTheWindows()
{
    ModalAnswerer answerer(QStringLiteral("Ada"));
    AppController &controller = *m_controller;
    controller.deck().setRandomSource(seeded(2026));
    controller.showMain();
    MemoriseWindow *main = controller.mainWindow();
    for (int i = 0; i < 52; ++i)
        QTest::mouseClick(child<QPushButton>(main, QStringLiteral("Cmd_nextcard")), Qt::LeftButton);
    auto *timer = child<QTimer>(main, QStringLiteral("TimerMain"));
    for (int i = 0; i < 65; ++i)
        QMetaObject::invokeMethod(timer, "timeout");
    QTest::mouseClick(child<QPushButton>(main, QStringLiteral("Cmd_check")), Qt::LeftButton);

    RecallWindow *recall = controller.recallWindow();
    QVERIFY(recall);
    QVERIFY(recall->isVisible());
    QCOMPARE(text(recall, "Lbl_minutes") + ":" + text(recall, "Lbl_seconds"), QStringLiteral("01:05"));
    const DeckArray dealt = controller.deck().DeckOrder();
    for (int i = 0; i < 52; ++i)
        pick(recall, dealt[i]);
    QCOMPARE(answerer.seen.size(), 2);
    QCOMPARE(answerer.seen[1].text, QStringLiteral("Congratulations, you have memorized 1 deck of cards correctly."));
    QCOMPARE(readAll(m_scores), QByteArray("\"Ada\",52,1,5\r\n") + emptyRecords(9));

    // "Exit" leads to a freshly shuffled memorisation window.
    QTest::mouseClick(child<QPushButton>(recall, QStringLiteral("Cmd_Exit")), Qt::LeftButton);
    QVERIFY(!controller.recallWindow());
    QVERIFY(controller.mainWindow());
    QVERIFY(controller.deck().DeckOrder() != dealt);
    QCOMPARE(controller.deck().ElapsedSeconds(), qint16(0));
}

void tst_RecallWindow::exitMidRunRecordsNothing()
{
    ModalAnswerer answerer(QStringLiteral("Nobody"));
    AppController &controller = *m_controller;
    controller.deck().setRandomSource(seeded(5));
    controller.showMain();
    for (int i = 0; i < 52; ++i)
        QTest::mouseClick(child<QPushButton>(controller.mainWindow(), QStringLiteral("Cmd_nextcard")), Qt::LeftButton);
    const QByteArray before = readAll(m_scores);
    QTest::mouseClick(child<QPushButton>(controller.mainWindow(), QStringLiteral("Cmd_check")), Qt::LeftButton);
    RecallWindow *recall = controller.recallWindow();
    for (int i = 0; i < 5; ++i)
        pick(recall, controller.deck().DeckOrder()[i]);
    QTest::mouseClick(child<QPushButton>(recall, QStringLiteral("Cmd_Exit")), Qt::LeftButton);
    QVERIFY(answerer.seen.isEmpty());
    QCOMPARE(readAll(m_scores), before);
    QCOMPARE(text(controller.mainWindow(), "Lbl_minutes"), QStringLiteral("00"));

    // Coming back through "Check" starts again at position 1 with count 0.
    for (int i = 0; i < 52; ++i)
        QTest::mouseClick(child<QPushButton>(controller.mainWindow(), QStringLiteral("Cmd_nextcard")), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(controller.mainWindow(), QStringLiteral("Cmd_check")), Qt::LeftButton);
    QCOMPARE(text(controller.recallWindow(), "Lbl_deckposition"), QStringLiteral("1"));
    QCOMPARE(text(controller.recallWindow(), "Lbl_cardscorrect"), QStringLiteral("0"));
}

void tst_RecallWindow::typedCardIsSelected_data()
{
    // The keys a card is typed with are CardTyping's, tested in the core: here only what the
    // window does with them, on its own clock.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("selected");
    const auto row = [](const char *name, const char *keys, const char *selected) {
        QTest::newRow(name) << QString::fromLatin1(keys) << QString::fromLatin1(selected);
    };
    row("a card", "as", "Option_A_S");
    row("a card in three keys", "10h", "Option_10_H");
    row("rank alone", "q", "");
    row("pause between rank and suit", "q|h", "");
    row("two cards: the last stays selected", "ah2c", "Option_2_C");
}

void tst_RecallWindow::typedCardIsSelected()
{
    QFETCH(QString, keys);
    QFETCH(QString, selected);
    RecallWindow *window = openRecall(0, 0);
    QVERIFY(QTest::qWaitForWindowActive(window));
    qint64 now = 0;
    window->setTypingClock([&now] { return now; });
    // Typing works wherever the focus is: here on "Exit".
    auto *exit = child<QPushButton>(window, QStringLiteral("Cmd_Exit"));
    exit->setFocus();
    QSignalSpy clicks(child<QRadioButton>(window, selected.isEmpty() ? QStringLiteral("Option_A_S") : selected),
                      &QAbstractButton::clicked);

    typeKeys(keys, now);
    QCOMPARE(selectedOption(window), selected);
    if (selected.isEmpty()) {
        QCOMPARE(QApplication::focusWidget(), exit);
        QCOMPARE(clicks.count(), 0);
    } else {
        // Selected as a click would, with the focus on it.
        QCOMPARE(QApplication::focusWidget()->objectName(), selected);
        QCOMPARE(clicks.count(), 1);
    }
    // Typing names a card; it never checks one.
    QCOMPARE(text(window, "Lbl_deckposition"), QStringLiteral("1"));
    QCOMPARE(text(window, "Lbl_Answer"), QString());
}

void tst_RecallWindow::wholeRecallTyped()
{
    ModalAnswerer answerer(QStringLiteral("Swift"));
    RecallWindow *window = openRecall(4, 2);
    QVERIFY(QTest::qWaitForWindowActive(window));
    qint64 now = 0;
    window->setTypingClock([&now] { return now; });
    for (int i = 0; i < 52; ++i) {
        const CardValue card = m_deck->DeckOrder()[i];
        QString keys = CardCatalogue::rankText(card) + CardCatalogue::suitLetter(card);
        if (i % 3 == 1)
            keys.replace(QStringLiteral("10"), QStringLiteral("t"));
        if (i % 2 == 1)
            keys = keys.toLower();
        typeKeys(keys, now);
        QCOMPARE(QApplication::focusWidget(), optionFor(window, card));
        // Return, or Enter on the keypad, checks the pick.
        if (i % 2 == 0)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
        if (i < 51)
            QCOMPARE(text(window, "Lbl_deckposition"), QString::number(i + 2));
    }
    QCOMPARE(text(window, "Lbl_cardscorrect"), QStringLiteral("52"));
    QCOMPARE(answerer.seen.size(), 2);
    QCOMPARE(answerer.seen[1].text, QStringLiteral("Congratulations, you have memorized 1 deck of cards correctly."));
    QCOMPARE(readAll(m_scores), QByteArray("\"Swift\",52,4,2\r\n") + emptyRecords(9));

    // The run is over: Return on the grid checks nothing more.
    QTest::keyClick(optionFor(window, m_deck->DeckOrder()[51]), Qt::Key_Return);
    QCOMPARE(answerer.seen.size(), 2);
    QCOMPARE(text(window, "Lbl_deckposition"), QStringLiteral("0"));
}

void tst_RecallWindow::enterOnTheWindowsControls_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<QString>("position");
    QTest::addColumn<bool>("exited");
    QTest::newRow("Return on Check Card") << "Cmd_check" << false << "2" << false;
    QTest::newRow("keypad Enter on Check Card") << "Cmd_check" << true << "2" << false;
    QTest::newRow("Return on an option") << "Option_7_D" << false << "2" << false;
    QTest::newRow("Return on Exit") << "Cmd_Exit" << false << "1" << true;
    QTest::newRow("keypad Enter on Exit") << "Cmd_Exit" << true << "1" << true;
    QTest::newRow("Return with no focus") << "" << false << "1" << false;
}

void tst_RecallWindow::enterOnTheWindowsControls()
{
    QFETCH(QString, focus);
    QFETCH(bool, keypad);
    QFETCH(QString, position);
    QFETCH(bool, exited);
    ModalAnswerer answerer;
    RecallWindow *window = openRecall(0, 0);
    QVERIFY(QTest::qWaitForWindowActive(window));
    QSignalSpy exits(window, &RecallWindow::exitRequested);
    if (focus.isEmpty())
        QApplication::focusWidget()->clearFocus();
    else
        child<QWidget>(window, focus)->setFocus();
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QTest::keyClick(target, keypad ? Qt::Key_Enter : Qt::Key_Return, keypad ? Qt::KeypadModifier : Qt::NoModifier);
    QCOMPARE(text(window, "Lbl_deckposition"), position);
    QCOMPARE(exits.count(), exited ? 1 : 0);
    QVERIFY(answerer.seen.isEmpty());
}

QTEST_MAIN(tst_RecallWindow)
#include "tst_recall_window.moc"
