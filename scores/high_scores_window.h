#ifndef ZELVARA_HIGH_SCORES_WINDOW_H
#define ZELVARA_HIGH_SCORES_WINDOW_H

#include "high_score_table.h"

#include <QWidget>

#include <array>

struct HighScoresOnDisk;

class QLabel;
namespace WindowKit {
class LayoutScale;
class SpokenGroup;
} // namespace WindowKit

/// ZelvaraHighScores: the ten rows of the high-score table as they were read for this window,
/// or, when the file could not be read, the empty table and why.
class HighScoresWindow : public QWidget
{
    Q_OBJECT

public:
    explicit HighScoresWindow(const HighScoresOnDisk &scores, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    /// The labels of one table row that the window writes, and the row as a screen reader hears it.
    struct Row
    {
        QLabel *name = nullptr;
        QLabel *cards = nullptr;
        QLabel *minutes = nullptr;
        QLabel *seconds = nullptr;
        WindowKit::SpokenGroup *group = nullptr;
    };

    void buildControls(const WindowKit::LayoutScale &scale);
    void fillRows(const HighScoreTable &table);
    static void showName(QLabel *label, const QString &name);

    std::array<Row, HighScoreTable::RowCount> m_rows{};
    /// Why the file could not be read, said once the window shows; empty when it could.
    QString m_readError;
};

#endif
