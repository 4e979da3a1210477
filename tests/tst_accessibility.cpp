#include "about_box.h"
#include "card_catalogue.h"
#include "deck_module.h"
#include "high_score_recorder.h"
#include "high_scores_window.h"
#include "memorise_window.h"
#include "modal_answerer.h"
#include "recall_window.h"
#include "splash_window.h"
#include "test_support.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <random>

namespace {

QString spokenName(QWidget *widget)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

// The names a screen reader meets walking the window's tree of shown elements: labels and
// pictures, with buttons and the like left out.
QStringList spokenTexts(QWidget *window)
{
    QStringList texts;
    std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *node) {
        if (node->state().invisible)
            return;
        if (node->role() == QAccessible::StaticText || node->role() == QAccessible::Graphic)
            texts << node->text(QAccessible::Name);
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i));
    };
    walk(QAccessible::queryAccessibleInterface(window));
    return texts;
}

} // namespace

class tst_Accessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cardPictureSaysWhatItShows();
    void everyRecallControlHasAName();
    void recallByKeyboardAlone();
    void memorisationWindowReadsWholeTexts();
    void recallWindowReadsWholeTexts();
    void highScoreRowsReadAsOneTextEach();
    void picturesHaveNames();

private:
    std::unique_ptr<DeckModule> m_deck;
    QTemporaryDir m_dir;
    HighScoreRecorder m_recorder{ScoresFile{m_dir.filePath(QStringLiteral("scores.txt")), QString()}};
};

void tst_Accessibility::init()
{
    m_deck = std::make_unique<DeckModule>(QStringLiteral(APP_DIR));
    m_deck->setRandomSource(seeded(11));
}

void tst_Accessibility::cardPictureSaysWhatItShows()
{
    MemoriseWindow window(*m_deck);
    window.show();
    auto *card = child<QLabel>(&window, QStringLiteral("Card_Image"));
    QCOMPARE(spokenName(card), QStringLiteral("Card back"));
    child<QPushButton>(&window, QStringLiteral("Cmd_nextcard"))->click();
    QCOMPARE(spokenName(card), CardCatalogue::spokenName(m_deck->DeckOrder[0]));
    child<QPushButton>(&window, QStringLiteral("Cmd_nextcard"))->click();
    QCOMPARE(spokenName(card), CardCatalogue::spokenName(m_deck->DeckOrder[1]));
}

void tst_Accessibility::everyRecallControlHasAName()
{
    dealWholeDeck(*m_deck);
    RecallWindow window(*m_deck, m_recorder);
    window.show();
    QStringList names;
    for (CardValue card = 0; card < CardCatalogue::DeckSize; ++card) {
        const QString suffix = CardCatalogue::controlSuffix(card);
        const QString option = spokenName(child<QRadioButton>(&window, QStringLiteral("Option_") + suffix));
        const QString thumbnail = spokenName(child<QLabel>(&window, QStringLiteral("Image_") + suffix));
        QCOMPARE(option, thumbnail);
        names << option;
    }
    QCOMPARE(spokenName(child<QRadioButton>(&window, QStringLiteral("Option_A_S"))), QStringLiteral("Ace of spades"));
    QCOMPARE(spokenName(child<QRadioButton>(&window, QStringLiteral("Option_10_H"))), QStringLiteral("Ten of hearts"));
    QCOMPARE(spokenName(child<QRadioButton>(&window, QStringLiteral("Option_Q_D"))),
             QStringLiteral("Queen of diamonds"));
    names.removeDuplicates();
    QCOMPARE(names.size(), 52);

    auto *card = child<QLabel>(&window, QStringLiteral("Image_card"));
    QCOMPARE(spokenName(card), QStringLiteral("Card back"));
    child<QRadioButton>(&window, QStringLiteral("Option_") + CardCatalogue::controlSuffix(m_deck->DeckOrder[0]))
        ->click();
    child<QPushButton>(&window, QStringLiteral("Cmd_check"))->click();
    QCOMPARE(spokenName(card), CardCatalogue::spokenName(m_deck->DeckOrder[0]));
}

void tst_Accessibility::recallByKeyboardAlone()
{
    dealWholeDeck(*m_deck);
    const CardValue first = m_deck->DeckOrder[0];
    const QString firstOption = QStringLiteral("Option_") + CardCatalogue::controlSuffix(first);
    int row = 0;
    while (CardCatalogue::GridSuits[row] != CardCatalogue::suitOf(first))
        ++row;
    RecallWindow window(*m_deck, m_recorder);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Option_A_S"));

    // The arrow keys walk the grid from the ace of spades to the first card dealt.
    for (int column = 0; column < CardCatalogue::rankIndexOf(first); ++column)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget()->objectName(),
             QStringLiteral("Option_")
                 + CardCatalogue::controlSuffix(
                     CardCatalogue::cardOf(CardCatalogue::GridSuits[0], CardCatalogue::rankIndexOf(first))));
    for (int down = 0; down < row; ++down)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget()->objectName(), firstOption);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(child<QRadioButton>(&window, firstOption)->isChecked());

    // One Tab leaves the grid for "Check Card"; Space judges the pick.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Cmd_check"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(child<QLabel>(&window, QStringLiteral("Lbl_Answer"))->text(), QStringLiteral("Correct"));

    // Tab goes on to "Exit", and on round to the selected card; Shift+Tab comes back.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Cmd_Exit"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), firstOption);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Cmd_Exit"));
}

void tst_Accessibility::memorisationWindowReadsWholeTexts()
{
    MemoriseWindow window(*m_deck);
    window.show();
    QCOMPARE(spokenTexts(&window), (QStringList{"00:00", "Card back", "Card No:", ""}));

    auto *deal = child<QPushButton>(&window, QStringLiteral("Cmd_nextcard"));
    deal->click();
    auto *timer = window.findChild<QTimer *>(QStringLiteral("TimerMain"));
    QVERIFY(timer);
    for (int i = 0; i < 26; ++i)
        QMetaObject::invokeMethod(timer, "timeout");
    QCOMPARE(spokenTexts(&window),
             (QStringList{"00:26", CardCatalogue::spokenName(m_deck->DeckOrder[0]), "Card No:", "Card 1"}));
    for (int i = 0; i < 11; ++i)
        deal->click();
    for (int i = 0; i < 60; ++i)
        QMetaObject::invokeMethod(timer, "timeout");
    QCOMPARE(spokenTexts(&window),
             (QStringList{"01:26", CardCatalogue::spokenName(m_deck->DeckOrder[11]), "Card No:", "Card 12"}));
}

void tst_Accessibility::recallWindowReadsWholeTexts()
{
    dealWholeDeck(*m_deck, 3 * 60 + 25);
    RecallWindow window(*m_deck, m_recorder);
    window.show();
    auto texts = [&] {
        // The 52 thumbnails come first; what follows them is the rest of the window.
        return spokenTexts(&window).mid(CardCatalogue::DeckSize);
    };
    QCOMPARE(texts(), (QStringList{"Cards Memorized :", "Cards memorized: 0", "Time:", "03:25", "", "Card back",
                                   "Select card No:", "Select card 1"}));

    // A right pick at position 1, then a position passed with no card selected.
    const CardValue first = m_deck->DeckOrder[0];
    child<QRadioButton>(&window, QStringLiteral("Option_") + CardCatalogue::controlSuffix(first))->click();
    auto *check = child<QPushButton>(&window, QStringLiteral("Cmd_check"));
    check->click();
    QCOMPARE(texts(), (QStringList{"Cards Memorized :", "Cards memorized: 1", "Time:", "03:25", "Correct",
                                   CardCatalogue::spokenName(first), "Select card No:", "Select card 2"}));
}

void tst_Accessibility::highScoreRowsReadAsOneTextEach()
{
    QFile scores(m_dir.filePath(QStringLiteral("scores.txt")));
    QVERIFY(scores.open(QIODevice::WriteOnly));
    scores.write("\"Ada\",52,2,10\r\n\"Lee, Ann\",1,0,9\r\n\"\",38,60,0\r\n");
    scores.close();
    HighScoresWindow window(m_dir.path());
    window.show();
    QStringList expected{"High Scores",
                         "Name",
                         "Cards Memorized",
                         "Time",
                         "1, Ada, 52 cards, 02:10",
                         "2, Lee, Ann, 1 card, 00:09",
                         "3, 38 cards, 60:00"};
    for (int row = 4; row <= 10; ++row)
        expected << QStringLiteral("%1, 0 cards, 00:00").arg(row);
    QCOMPARE(spokenTexts(&window), expected);
}

void tst_Accessibility::picturesHaveNames()
{
    // The splash shows and names its picture once the window is on screen.
    SplashWindow splash;
    splash.show();
    QVERIFY(!spokenName(child<QLabel>(&splash, QStringLiteral("Splash_Image"))).isEmpty());
    AboutBox about;
    QVERIFY(!spokenName(child<QLabel>(&about, QStringLiteral("picIcon"))).isEmpty());
}

QTEST_MAIN(tst_Accessibility)
#include "tst_accessibility.moc"
