#include "high_scores_window.h"

#include "accessible_role.h"
#include "app_files.h"
#include "controls.h"
#include "keyboard_focus.h"
#include "layout_scale.h"
#include "report_box.h"
#include "run_texts.h"
#include "score_file.h"
#include "spoken_group.h"
#include "window_flags.h"

#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <utility>

using namespace WindowKit;

namespace {

namespace Place = Layout::HighScores;

constexpr int RowCount = 10;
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

// What a screen reader says for a row: "1, Ada, 52 cards, 02:10". An empty name is left out.
// A row with no run in it (no name, no cards, no time, as the design and the first file show
// it) is "2, empty": no run of 0 cards ever enters the table, so the row cannot pass for one.
QString spokenRow(const QString &place, const QString &name, const QString &cards, const QString &time)
{
    if (name.isEmpty() && cards == QLatin1String("0") && time == QLatin1String("00:00"))
        return place + QStringLiteral(", empty");
    QStringList parts{place};
    if (!name.isEmpty())
        parts << name;
    parts << (cards == QLatin1String("1") ? QStringLiteral("1 card") : cards + QStringLiteral(" cards")) << time;
    return parts.join(QStringLiteral(", "));
}

} // namespace

HighScoresWindow::HighScoresWindow(const QString &appDir, QWidget *parent)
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
    fillRows(scoresFile(appDir).pathToRead());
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
    for (int row = 1; row <= RowCount; ++row) {
        Row &r = m_rows[row - 1];
        r.place = rowLabel(this, placeName(row), QString::number(row), scale.rect(Place::place(row)), Qt::AlignLeft,
                           headFont);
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
                                  {r.place, r.name, r.cards, r.minutes, colon, r.seconds});
        nameRow(r, QString(), clockText(0, 0));
    }

    QPushButton *close = addButton(this, "cmdClose", QStringLiteral("Exit"), scale.rect(Place::CmdClose));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    close->setFocus();
}

void HighScoresWindow::fillRows(const QString &scoresPath)
{
    // Rows are filled in file order; rows the file has no good record for keep their design
    // texts. A missing or damaged file never stops the window; one that cannot be read at
    // all is said, or its empty rows would pass for an empty table.
    const ScoreFileContents contents = loadScoreFile(scoresPath);
    if (!contents.error.isEmpty())
        m_readError = contents.error + QStringLiteral("\nThe high scores cannot be shown.");
    const qsizetype shown = std::min<qsizetype>(contents.records.size(), RowCount);
    for (qsizetype i = 0; i < shown; ++i) {
        const ScoreRecord &record = contents.records.at(i);
        Row &r = m_rows[size_t(i)];
        const QString name = shownName(record.name);
        showName(r.name, name);
        r.cards->setText(QString::number(record.cards));
        const ClockText time = clockText(record.minutes, record.seconds);
        r.minutes->setText(time.minutes);
        r.seconds->setText(time.seconds);
        nameRow(r, name, time);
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

void HighScoresWindow::nameRow(const Row &row, const QString &wholeName, const ClockText &time)
{
    row.group->setAccessibleName(spokenRow(row.place->text(), wholeName, row.cards->text(), time.spoken));
}
