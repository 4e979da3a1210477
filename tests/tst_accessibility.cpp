#include "card_catalogue.h"
#include "deck_module.h"
#include "memorise_window.h"
#include "modal_answerer.h"
#include "recall_window.h"
#include "test_support.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <random>

namespace {

QString spokenName(QWidget *widget)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("<no interface>");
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

private:
    DeckModule m_deck;
    QTemporaryDir m_dir;
};

void tst_Accessibility::init()
{
    m_deck = DeckModule();
    m_deck.setRandomSource(seeded(11));
}

void tst_Accessibility::cardPictureSaysWhatItShows()
{
    MemoriseWindow window(m_deck, QStringLiteral(APP_DIR));
    window.show();
    auto *card = child<QLabel>(&window, QStringLiteral("Card_Image"));
    QCOMPARE(spokenName(card), QStringLiteral("Card back"));
    child<QPushButton>(&window, QStringLiteral("Cmd_nextcard"))->click();
    QCOMPARE(spokenName(card), CardCatalogue::spokenName(m_deck.DeckOrder[0]));
    child<QPushButton>(&window, QStringLiteral("Cmd_nextcard"))->click();
    QCOMPARE(spokenName(card), CardCatalogue::spokenName(m_deck.DeckOrder[1]));
}

void tst_Accessibility::everyRecallControlHasAName()
{
    m_deck.ShuffleDeck();
    m_deck.FillCardImagePath(QStringLiteral(APP_DIR));
    RecallWindow window(m_deck, m_dir.path());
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
    child<QRadioButton>(&window, QStringLiteral("Option_") + CardCatalogue::controlSuffix(m_deck.DeckOrder[0]))
        ->click();
    child<QPushButton>(&window, QStringLiteral("Cmd_check"))->click();
    QCOMPARE(spokenName(card), CardCatalogue::spokenName(m_deck.DeckOrder[0]));
}

void tst_Accessibility::recallByKeyboardAlone()
{
    m_deck.ShuffleDeck();
    m_deck.FillCardImagePath(QStringLiteral(APP_DIR));
    // Arrange the first card to be the two of hearts: one step right and one down from the
    // ace of spades, where the focus starts.
    const CardValue twoOfHearts = CardCatalogue::cardOf(Suit::Hearts, 1);
    std::swap(m_deck.DeckOrder[0], *std::find(m_deck.DeckOrder.begin(), m_deck.DeckOrder.end(), twoOfHearts));
    RecallWindow window(m_deck, m_dir.path());
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Option_A_S"));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Option_2_S"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Option_2_H"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(child<QRadioButton>(&window, QStringLiteral("Option_2_H"))->isChecked());

    // One Tab leaves the grid for "Check Card"; Space judges the pick.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Cmd_check"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(child<QLabel>(&window, QStringLiteral("Lbl_Answer"))->text(), QStringLiteral("Correct"));

    // Tab goes on to "Exit", and on round to the selected card; Shift+Tab comes back.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Cmd_Exit"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Option_2_H"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Cmd_Exit"));
}

QTEST_MAIN(tst_Accessibility)
#include "tst_accessibility.moc"
