#include "high_scores_window.h"

#include "app_files.h"
#include "memorisation_clock.h"
#include "score_file.h"
#include "window_style.h"

#include <QLabel>
#include <QPushButton>

#include <array>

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

QLabel *rowLabel(QWidget *parent, const QString &name, const QString &text, const QRect &twips, Qt::Alignment alignment,
                 bool bold = true)
{
    QLabel *label = addLabel(parent, "", text, twips, TableFontSize, bold);
    label->setObjectName(name);
    label->setAlignment(alignment | Qt::AlignTop);
    return label;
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
    fillRows(appFilePath(appDir, QLatin1String(ScoresFileName)));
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
        rowLabel(this, placeName(row), QString::number(row), twipsRect(360, top, row == 10 ? 372 : 252, RowHeight),
                 Qt::AlignLeft);
        rowLabel(this, nameLabelName(row), QString(), twipsRect(1080, top, 2800, RowHeight), Qt::AlignLeft, false);
        rowLabel(this, QStringLiteral("lbl_cardsmem%1").arg(row), QStringLiteral("0"),
                 twipsRect(4320, top, 1812, RowHeight), Qt::AlignHCenter);
        rowLabel(this, QStringLiteral("lbl_min%1").arg(row), QStringLiteral("00"), twipsRect(6720, top, 312, RowHeight),
                 Qt::AlignHCenter);
        const int colonTop = top - (row == 3 ? 36 : 24);
        rowLabel(this, QStringLiteral("Label1(%1)").arg(3 * row), QStringLiteral(":"),
                 twipsRect(7080, colonTop, 72, RowHeight), Qt::AlignLeft);
        rowLabel(this, QStringLiteral("lbl_sec%1").arg(row), QStringLiteral("00"), twipsRect(7200, top, 312, RowHeight),
                 Qt::AlignLeft);
    }

    QPushButton *close = addButton(this, "cmdClose", QStringLiteral("Exit"), twipsRect(3228, 6180, 1452, 432));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    close->setFocus();
}

void HighScoresWindow::fillRows(const QString &scoresPath)
{
    // Rows are filled in file order; rows the file has no good record for keep their design
    // texts. A missing or damaged file never stops the window.
    const ScoreFileContents contents = loadScoreFile(scoresPath);
    int row = 0;
    for (const ScoreRecord &record : contents.records) {
        if (++row > RowCount)
            break;
        findChild<QLabel *>(nameLabelName(row))->setText(record.name);
        findChild<QLabel *>(QStringLiteral("lbl_cardsmem%1").arg(row))->setText(QString::number(record.cards));
        findChild<QLabel *>(QStringLiteral("lbl_min%1").arg(row))->setText(TwoDigit(record.minutes));
        findChild<QLabel *>(QStringLiteral("lbl_sec%1").arg(row))->setText(TwoDigit(record.seconds));
    }
}
