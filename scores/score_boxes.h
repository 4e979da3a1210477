#ifndef ZELVARA_SCORE_BOXES_H
#define ZELVARA_SCORE_BOXES_H

#include "score_recorder.h"

#include <memory>

class QProgressDialog;
class QWidget;

/// The boxes that recording a run shows over the window the run ended in: the name prompt,
/// the box that says why the save waits, the failure boxes and the notice of each backup.
/// It lives as long as one recording.
class ScoreBoxes
{
public:
    explicit ScoreBoxes(QWidget *window);
    ~ScoreBoxes();
    ScoreBoxes(const ScoreBoxes &) = delete;
    ScoreBoxes &operator=(const ScoreBoxes &) = delete;

    /// What the recorder asks of the person at the screen, each as a box over the window.
    ScoreRecordingDialogs dialogs();

private:
    QString askName();
    void sayWaiting(const QString &text);

    QWidget *m_window;
    std::unique_ptr<QProgressDialog> m_waiting;
};

#endif
