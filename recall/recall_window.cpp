#include "recall_window.h"

#include "accessible_role.h"
#include "announcer.h"
#include "card_picture.h"
#include "controls.h"
#include "deck_module.h"
#include "design_picture.h"
#include "double_density.h"
#include "enter_key.h"
#include "keyboard_focus.h"
#include "layout_scale.h"
#include "spoken_group.h"
#include "window_flags.h"
#include "window_placement.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

#include <optional>
#include <utility>

using namespace WindowKit;

RecallWindow::RecallWindow(DeckModule &deck, QWidget *parent)
    : QWidget(parent)
    , m_deck(deck)
{
    setObjectName(QStringLiteral("ZelvaraCheckCards"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Zelvara: Check Cards"));
    // A window, named by its caption; Qt would give a plain widget no role of its own.
    setAccessibleRole(this, QAccessible::Window);
    drawFocusFromStart(this);
    const LayoutScale scale = LayoutScale::fitWindow(this, Layout::Recall::Client);
    setFixedWindow(this, scale.size(Layout::Recall::Client));
    buildGrid(scale);
    buildControls(scale);

    // Loading the window begins a recall run.
    const DeckModule::RecallStart start = m_deck.startRecall();
    showRunText(m_position, start.position);
    showRunText(m_cardsCorrect, start.cardsCorrect);
    showClockText(m_minutes, m_seconds, m_clock, start.time);
}

void RecallWindow::buildGrid(const LayoutScale &scale)
{
    m_options = new QButtonGroup(this);
    m_options->setExclusive(true);
    for (int row = 0; row < int(CardCatalogue::GridSuits.size()); ++row) {
        for (int column = 0; column < CardCatalogue::RanksPerSuit; ++column) {
            const CardValue card = CardCatalogue::cardOf(CardCatalogue::GridSuits[row], column);
            const QString suffix = CardCatalogue::controlSuffix(card);
            const QString name = CardCatalogue::spokenName(card);

            auto *thumbnail = new QLabel(this);
            thumbnail->setObjectName(QStringLiteral("Image_") + suffix);
            thumbnail->setGeometry(scale.rect(Layout::Recall::thumbnail(column, row)));
            thumbnail->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            showPicture(thumbnail, loadDesignPicture(QStringLiteral(":/zelvara/thumbs/%1.pixels").arg(suffix)),
                        QStringLiteral(":/zelvara/thumbs/%1@2x.png").arg(suffix));
            thumbnail->setAccessibleName(name);
            thumbnail->installEventFilter(this);

            auto *option = new QRadioButton(this);
            option->setObjectName(QStringLiteral("Option_") + suffix);
            option->setGeometry(withWholeIndicator(option, scale.rect(Layout::Recall::option(column, row))));
            option->setAccessibleName(name);
            option->setToolTip(QStringLiteral("%1 (%2)").arg(name, CardTyping::hint(card)));
            m_options->addButton(option, card);
            m_optionUnder.insert(thumbnail, option);
        }
    }
}

void RecallWindow::buildControls(const LayoutScale &scale)
{
    namespace Place = Layout::Recall;
    const QFont labelFont = scale.labelFont(13.8);
    addLabel(this, "Lbl_cardsmemorized", QStringLiteral("Cards Memorized :"), scale.rect(Place::LblCardsMemorized),
             labelFont);
    m_cardsCorrect =
        addLabel(this, "Lbl_cardscorrect", QStringLiteral("0"), scale.rect(Place::LblCardsCorrect), labelFont);
    addLabel(this, "Lbl_timer", QStringLiteral("Time:"), scale.rect(Place::LblTimer), labelFont);
    m_minutes = addLabel(this, "Lbl_minutes", QStringLiteral("00"), scale.rect(Place::LblMinutes), labelFont);
    QLabel *colon = addLabel(this, "Lbl_colon", QStringLiteral(":"), scale.rect(Place::LblColon), labelFont);
    m_seconds = addLabel(this, "Lbl_seconds", QStringLiteral("00"), scale.rect(Place::LblSeconds), labelFont);
    // A screen reader hears the time whole, not as "00", ":" and "00".
    m_clock = new SpokenGroup(this, "clock", {m_minutes, colon, m_seconds});

    m_answer = addLabel(this, "Lbl_Answer", QString(), scale.rect(Place::LblAnswer), scale.labelFont(18, true));
    m_answer->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    m_card = addCardPicture(this, "Image_card", scale.rect(Place::ImageCard));

    m_status = addLabel(this, "Lbl_status", QStringLiteral("Select card No:"), scale.rect(Place::LblStatus), labelFont);
    m_status->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_position = addLabel(this, "Lbl_deckposition", QString(), scale.rect(Place::LblDeckPosition), labelFont);

    m_check = addButton(this, "Cmd_check", QStringLiteral("Check Card"), scale.rect(Place::CmdCheck));
    connect(m_check, &QPushButton::clicked, this, &RecallWindow::onCheck);

    m_exit = addButton(this, "Cmd_Exit", QStringLiteral("Exit"), scale.rect(Place::CmdExit));
    connect(m_exit, &QPushButton::clicked, this, &RecallWindow::exitRequested);

    // The focus stays where the user picks; each verdict is said all the same.
    m_announcer = new Announcer(this, "verdictSpoken");

    m_options->buttons().constFirst()->setFocus();
}

bool RecallWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A click on a thumbnail selects the card under it, as a click on its option does.
    if (event->type() == QEvent::MouseButtonRelease) {
        QAbstractButton *option = m_optionUnder.value(watched);
        if (option && option->isEnabled()) {
            option->setChecked(true);
            option->setFocus();
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool RecallWindow::focusNextPrevChild(bool next)
{
    // The grid is one stop in the tab order, as a group of option buttons is on every desktop:
    // the arrow keys move within it, Tab leaves it for "Check Card" and Shift+Tab comes back
    // to the selected card.
    QWidget *focus = focusWidget();
    QWidget *grid = m_options->checkedButton() ? m_options->checkedButton() : m_options->buttons().constFirst();
    QWidget *check = m_check->isEnabled() ? static_cast<QWidget *>(m_check) : nullptr;
    const bool inGrid = focus && m_options->buttons().contains(static_cast<QAbstractButton *>(focus));
    QWidget *target = nullptr;
    if (inGrid)
        target = next ? (check ? check : m_exit) : m_exit;
    else if (focus == m_check)
        target = next ? m_exit : grid;
    else if (focus == m_exit)
        target = next ? grid : (check ? check : grid);
    if (!target)
        return QWidget::focusNextPrevChild(next);
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void RecallWindow::keyPressEvent(QKeyEvent *event)
{
    // Keys the focused control leaves alone arrive here. Return on a card of the grid checks
    // it, as "Check Card" does; a card's rank and suit typed anywhere in the window select it
    // as a click on its option would.
    if (isEnterKey(event)) {
        m_typing.clear();
        QWidget *focus = focusWidget();
        const bool onOption = focus && m_options->buttons().contains(qobject_cast<QAbstractButton *>(focus));
        if (onOption && !event->isAutoRepeat() && m_check->isEnabled())
            m_check->click();
        return;
    }
    const Qt::KeyboardModifiers commandKeys = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (commandKeys != Qt::NoModifier || event->text().isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (const std::optional<CardValue> card = m_typing.feed(event->text())) {
        QAbstractButton *option = m_options->button(*card);
        option->click();
        option->setFocus(Qt::ShortcutFocusReason);
    }
}

void RecallWindow::onCheck()
{
    // The options are exclusive: at most one is selected and judged. With none, the run
    // judges nothing and moves on. The window draws and says what the run tells it.
    QAbstractButton *picked = m_options->checkedButton();
    const DeckModule::Check check =
        m_deck.check(picked ? std::optional<CardValue>(CardValue(m_options->id(picked))) : std::nullopt);
    if (check.verdict != Verdict::None) {
        showCardPicture(m_card, check.shown, check.picture);
        m_answer->setText(check.answer.shown);
    }
    if (check.verdict == Verdict::Correct)
        showRunText(m_cardsCorrect, check.cardsCorrect);
    if (check.verdict == Verdict::Incorrect) {
        // The position the run stopped at is no longer asked for.
        m_status->hide();
        m_position->hide();
    }
    // Said before the boxes that end the run, which a screen reader then reads as dialogs.
    m_announcer->announce(check.answer.spoken);
    if (check.over) {
        m_check->setEnabled(false);
        // The run is recorded outside the window, which then shows the result it is handed.
        Q_EMIT runEnded(check.score, check.message);
    }
    showRunText(m_position, check.position);
}

void RecallWindow::showResult(const QString &message)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Cards Memorized"), message, QMessageBox::Ok, this);
    readyBox(&box, this);
    box.exec();
}
