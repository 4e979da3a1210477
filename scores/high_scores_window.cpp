#include "high_scores_window.h"

#include "accessible_role.h"
#include "controls.h"
#include "high_scores_on_disk.h"
#include "keyboard_focus.h"
#include "layout_scale.h"
#include "report_box.h"
#include "run_texts.h"
#include "spoken_group.h"
#include "window_flags.h"

#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <utility>

using namespace WindowKit;

namespace {

namespace Place = Layout::HighScores;

constexpr qreal TableFontSize = 12;

QString placeName(int row)
{
    if (row == 1)
        return QStringLiteral("lbl_pos1");
    if (row == 2)
        return QStringLiteral("Label1(0)");
    return QStringLiteral("Label%1").arg(row - 1);
}

QString nameLabelName(int row)
{
    return row == 1 ? QStringLiteral("lbl_name1") : QStringLiteral("lbl_Name%1").arg(row);
}

// A name column shows some thirty characters; a name of a million would still be laid out
// whole, which takes seconds. Shown names are cut well past what the column can show.
QString shownName(const QString &name)
{
    constexpr qsizetype MaxShownChars = 256;
    if (name.size() <= MaxShownChars)
        return name;
    QString shown = name.left(MaxShownChars);
    if (shown.back().isHighSurrogate())
        shown.chop(1);
    return shown;
}

QLabel *rowLabel(QWidget *parent, const QString &name, const QString &text, const QRect &pixels,
                 Qt::Alignment alignment, const QFont &font)
{
    QLabel *label = addLabel(parent, "", text, pixels, font);
    label->setObjectName(name);
    label->setAlignment(alignment | Qt::AlignTop);
    return label;
}

} // namespace

HighScoresWindow::HighScoresWindow(const HighScoresOnDisk &scores, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ZelvaraHighScores"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Zelvara High Scores"));
    // A window, named by its caption; Qt would give a plain widget no role of its own.
    setAccessibleRole(this, QAccessible::Window);
    drawFocusFromStart(this);
    const LayoutScale scale = LayoutScale::fitWindow(this, Place::Client);
    setFixedWindow(this, scale.size(Place::Client));
    buildControls(scale);
    fillRows(scores.table);
    // A table that could not be read is said, or its empty rows would pass for an empty table.
    if (!scores.error.isEmpty())
        m_readError = scores.error + QStringLiteral("\nThe high scores cannot be shown.");
}

void HighScoresWindow::buildControls(const LayoutScale &scale)
{
    const QFont headFont = scale.labelFont(TableFontSize, true);
    QLabel *title = addLabel(this, "lbl_highscores", QStringLiteral("High Scores"), scale.rect(Place::LblHighScores),
                             scale.labelFont(18, true));
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QLabel *name = addLabel(this, "lbl_Name", QStringLiteral("Name"), scale.rect(Place::LblName), headFont);
    name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    addLabel(this, "lbl_Cards", QStringLiteral("Cards Memorized"), scale.rect(Place::LblCards), headFont);
    addLabel(this, "lbl_Time(0)", QStringLiteral("Time"), scale.rect(Place::LblTime), headFont);

    const QFont nameFont = scale.labelFont(TableFontSize);
    for (int row = 1; row <= HighScoreTable::RowCount; ++row) {
        Row &r = m_rows[size_t(row - 1)];
        QLabel *place = rowLabel(this, placeName(row), QString::number(row), scale.rect(Place::place(row)),
                                 Qt::AlignLeft, headFont);
        r.name = rowLabel(this, nameLabelName(row), QString(), scale.rect(Place::name(row)), Qt::AlignLeft, nameFont);
        r.cards = rowLabel(this, QStringLiteral("lbl_cardsmem%1").arg(row), QStringLiteral("0"),
                           scale.rect(Place::cards(row)), Qt::AlignHCenter, headFont);
        r.minutes = rowLabel(this, QStringLiteral("lbl_min%1").arg(row), QStringLiteral("00"),
                             scale.rect(Place::minutes(row)), Qt::AlignHCenter, headFont);
        QLabel *colon = rowLabel(this, QStringLiteral("Label1(%1)").arg(3 * row), QStringLiteral(":"),
                                 scale.rect(Place::colon(row)), Qt::AlignLeft, headFont);
        r.seconds = rowLabel(this, QStringLiteral("lbl_sec%1").arg(row), QStringLiteral("00"),
                             scale.rect(Place::seconds(row)), Qt::AlignLeft, headFont);
        // A screen reader hears each row as one text, not as six separate labels.
        r.group = new SpokenGroup(this, qPrintable(QStringLiteral("row%1").arg(row)),
                                  {place, r.name, r.cards, r.minutes, colon, r.seconds});
    }

    QPushButton *close = addButton(this, "cmdClose", QStringLiteral("Exit"), scale.rect(Place::CmdClose));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    close->setFocus();
}

void HighScoresWindow::fillRows(const HighScoreTable &table)
{
    // Row n shows the table's row n as it was read: the window neither ranks nor checks.
    for (int row = 1; row <= HighScoreTable::RowCount; ++row) {
        const ScoreRecord record = table.record(row);
        const Row &r = m_rows[size_t(row - 1)];
        const QString name = shownName(record.name);
        const ScoreRowText texts = scoreRowText(row, name, record.cards, record.minutes, record.seconds);
        showName(r.name, name);
        r.cards->setText(texts.cards);
        r.minutes->setText(texts.time.minutes);
        r.seconds->setText(texts.time.seconds);
        r.group->setAccessibleName(texts.spoken);
    }
}

void HighScoresWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Said over the window once it is on screen, after the event that showed it.
    if (!m_readError.isEmpty())
        QTimer::singleShot(0, this, [this] { reportFailure(this, std::exchange(m_readError, QString())); });
}

void HighScoresWindow::showName(QLabel *label, const QString &name)
{
    // A name wider than its label ends in "…"; the whole name is its tool tip.
    const QString shown = label->fontMetrics().elidedText(name, Qt::ElideRight, label->contentsRect().width());
    label->setText(shown);
    if (shown != name) {
        label->setToolTip(name);
        label->setAccessibleName(name);
    }
}
