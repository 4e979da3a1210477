#ifndef ZELVARA_HIGH_SCORES_WINDOW_H
#define ZELVARA_HIGH_SCORES_WINDOW_H

#include <QWidget>

/// ZelvaraHighScores: the ten records of scores.txt as read when the window loads.
class HighScoresWindow : public QWidget
{
    Q_OBJECT

public:
    explicit HighScoresWindow(const QString &appDir, QWidget *parent = nullptr);

private:
    void buildControls();
    void fillRows(const QString &scoresPath);
};

#endif
