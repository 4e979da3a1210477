#include "score_boxes.h"

#include "report_box.h"
#include "score_format.h"
#include "window_placement.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QProgressDialog>

using namespace WindowKit;

ScoreBoxes::ScoreBoxes(QWidget *window)
    : m_window(window)
{
}

ScoreBoxes::~ScoreBoxes() = default;

ScoreRecordingDialogs ScoreBoxes::dialogs()
{
    ScoreRecordingDialogs dialogs;
    dialogs.askName = [this] { return askName(); };
    dialogs.reportFailure = [this](const QString &text) { reportFailure(m_window, text); };
    // Each backup is a file of its own, named every time.
    dialogs.reportBackup = [this](const QString &text) { reportNotice(m_window, text); };
    dialogs.reportWaiting = [this](const QString &text) { sayWaiting(text); };
    return dialogs;
}

QString ScoreBoxes::askName()
{
    // The prompt takes no more than a stored name keeps.
    QInputDialog prompt(m_window);
    prompt.setWindowTitle(QStringLiteral("High Score"));
    prompt.setInputMode(QInputDialog::TextInput);
    prompt.setLabelText(QStringLiteral("Please enter your name."));
    if (auto *field = prompt.findChild<QLineEdit *>())
        field->setMaxLength(MaxScoreNameLength);
    readyBox(&prompt, m_window);
    return prompt.exec() == QDialog::Accepted ? prompt.textValue() : QString();
}

void ScoreBoxes::sayWaiting(const QString &text)
{
    // While another copy saves, the window keeps painting and says why it waits.
    if (text.isEmpty()) {
        m_waiting.reset();
        return;
    }
    m_waiting = std::make_unique<QProgressDialog>(text, QString(), 0, 0, m_window);
    m_waiting->setWindowTitle(QStringLiteral("High Score"));
    m_waiting->setWindowModality(Qt::WindowModal);
    m_waiting->setMinimumDuration(0);
    readyBox(m_waiting.get(), m_window);
    m_waiting->show();
}
