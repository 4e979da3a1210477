#include "high_scores_window.h"

#include "app_files.h"
#include "memorisation_clock.h"
#include "report_box.h"
#include "score_file.h"
#include "spoken_group.h"
#include "window_style.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <array>
#include <utility>

using namespace WindowStyle;

namespace {

constexpr int RowCount = 10;
constexpr std::array<int, RowCount> RowTops{1620, 2064, 2496, 2940, 3384, 3816, 4260, 4704, 5136, 5580};
constexpr int RowHeight = 312;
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
                 Qt::Alignment alignment, bool bold = true)
{
    QLabel *label = addLabel(parent, "", text, pixels, TableFontSize, bold);
    label->setObjectName(name);
    label->setAlignment(alignment | Qt::AlignTop);
    return label;
}

// What a screen reader says for a row: "1, Ada, 52 cards, 02:10". An empty name is left out.
QString spokenRow(const QString &place, const QString &name, const QString &cards, const QString &time)
{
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
    {
        const ScreenFit fit(this, 7908, 6996);
        setFixedWindow(this, QSize(px(7908), px(6996)));
        buildControls();
    }
    fillRows(scoresFile(appDir).pathToRead());
}

void HighScoresWindow::buildControls()
{
    QLabel *title =
        addLabel(this, "lbl_highscores", QStringLiteral("High Scores"), twipsRect(2118, 300, 3672, 432), 18, true);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QLabel *name =
        addLabel(this, "lbl_Name", QStringLiteral("Name"), twipsRect(1080, 1020, 2800, 252), TableFontSize, true);
    name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    addLabel(this, "lbl_Cards", QStringLiteral("Cards Memorized"), twipsRect(4200, 1020, 2172, 252), TableFontSize,
             true);
    addLabel(this, "lbl_Time(0)", QStringLiteral("Time"), twipsRect(6780, 1020, 1152, 312), TableFontSize, true);

    for (int row = 1; row <= RowCount; ++row) {
        const int top = RowTops[row - 1];
        Row &r = m_rows[row - 1];
        r.place = rowLabel(this, placeName(row), QString::number(row),
                           twipsRect(360, top, row == 10 ? 372 : 252, RowHeight), Qt::AlignLeft);
        r.name =
            rowLabel(this, nameLabelName(row), QString(), twipsRect(1080, top, 2800, RowHeight), Qt::AlignLeft, false);
        r.cards = rowLabel(this, QStringLiteral("lbl_cardsmem%1").arg(row), QStringLiteral("0"),
                           twipsRect(4320, top, 1812, RowHeight), Qt::AlignHCenter);
        r.minutes = rowLabel(this, QStringLiteral("lbl_min%1").arg(row), QStringLiteral("00"),
                             twipsRect(6720, top, 312, RowHeight), Qt::AlignHCenter);
        const int colonTop = top - (row == 3 ? 36 : 24);
        QLabel *colon = rowLabel(this, QStringLiteral("Label1(%1)").arg(3 * row), QStringLiteral(":"),
                                 twipsRect(7080, colonTop, 72, RowHeight), Qt::AlignLeft);
        r.seconds = rowLabel(this, QStringLiteral("lbl_sec%1").arg(row), QStringLiteral("00"),
                             twipsRect(7200, top, 312, RowHeight), Qt::AlignLeft);
        // A screen reader hears each row as one text, not as six separate labels.
        r.group = new SpokenGroup(this, qPrintable(QStringLiteral("row%1").arg(row)),
                                  {r.place, r.name, r.cards, r.minutes, colon, r.seconds});
        nameRow(r, QString());
    }

    QPushButton *close = addButton(this, "cmdClose", QStringLiteral("Exit"), twipsRect(3228, 6180, 1452, 432));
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
        r.minutes->setText(TwoDigit(record.minutes));
        r.seconds->setText(TwoDigit(record.seconds));
        nameRow(r, name);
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

void HighScoresWindow::nameRow(const Row &row, const QString &wholeName)
{
    row.group->setAccessibleName(
        spokenRow(row.place->text(), wholeName, row.cards->text(), spokenTime(row.minutes, row.seconds)));
}
