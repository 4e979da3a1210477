#ifndef ZELVARA_HIGH_SCORES_WINDOW_H
#define ZELVARA_HIGH_SCORES_WINDOW_H

#include "run_texts.h"

#include <QWidget>

#include <array>

class QLabel;
namespace WindowKit {
class LayoutScale;
class SpokenGroup;
} // namespace WindowKit

/// ZelvaraHighScores: the ten records of scores.txt as read when the window loads.
class HighScoresWindow : public QWidget
{
    Q_OBJECT

public:
    explicit HighScoresWindow(const QString &appDir, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    /// The labels of one table row that the window writes, and the row as a screen reader hears it.
    struct Row
    {
        QLabel *place = nullptr;
        QLabel *name = nullptr;
        QLabel *cards = nullptr;
        QLabel *minutes = nullptr;
        QLabel *seconds = nullptr;
        WindowKit::SpokenGroup *group = nullptr;
    };

    void buildControls(const WindowKit::LayoutScale &scale);
    void fillRows(const QString &scoresPath);
    static void showName(QLabel *label, const QString &name);
    static void nameRow(const Row &row, const QString &wholeName, const ClockText &time);

    std::array<Row, 10> m_rows{};
    /// Why the file could not be read, said once the window shows; empty when it could.
    QString m_readError;
};

#endif
