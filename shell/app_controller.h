#ifndef ZELVARA_APP_CONTROLLER_H
#define ZELVARA_APP_CONTROLLER_H

#include "about_box.h"
#include "app_files.h"
#include "deck_module.h"
#include "document_opener.h"
#include "high_score_recorder.h"
#include "high_scores_window.h"
#include "memorise_window.h"
#include "recall_window.h"
#include "splash_window.h"

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>

/// Owns the run state and the program's windows: each exists at most once, showing an
/// open one brings it forward, and the program ends when its last window has gone or on
/// "Exit".
class AppController : public QObject
{
    Q_OBJECT

public:
    /// appDir is the folder with the card pictures and scores.txt.
    explicit AppController(const QString &appDir, QObject *parent = nullptr);
    ~AppController() override;

    /// The values shared by the windows during a run.
    DeckModule &deck() { return m_deck; }

    /// Shows the memorisation window; when it is not open, starts a fresh run and loads it.
    void showMain();

    /// Shows the recall window, loading it (and so starting a recall run) when it is not open.
    void showRecall();

    /// Shows the high scores window with the table read afresh from its file; one already
    /// open is only brought forward.
    void showHighScores();

    /// How recording the last run that ended came out, and the table as it stood after it.
    const RecordingResult &lastRecording() const { return m_lastRecording; }

    MemoriseWindow *mainWindow() const { return m_main.data(); }
    RecallWindow *recallWindow() const { return m_recall.data(); }
    HighScoresWindow *highScoresWindow() const { return m_highScores.data(); }

    /// Shows the start-up splash; when it gives way, the memorisation window is shown.
    void showSplash();

    /// Shows the About box, or brings the open one forward.
    void showAbout();

    /// Hands the help document beside the executable to the desktop's opener; when it is
    /// missing or the desktop has no program for it, says which on the memorisation window.
    void openHelp();

    /// Hands the maker's web page to the desktop's opener; when the desktop has no program
    /// for it, says so on the About box.
    void openLink(const QString &address);

    /// What hands the help document and the About box's link to the desktop.
    DocumentOpener &opener() { return m_opener; }

    /// The message that the help document is missing or could not be handed to a program,
    /// while it shows.
    QMessageBox *helpMessage() const { return m_helpMessage.data(); }

    /// The message that the web page could not be handed to a program, while it shows.
    QMessageBox *linkMessage() const { return m_linkMessage.data(); }

    SplashWindow *splashWindow() const { return m_splash.data(); }
    AboutBox *aboutBox() const { return m_about.data(); }

private Q_SLOTS:
    void onRestart();
    void onCheck();
    void onRunEnded(const RunScore &score, const QString &message);
    void onRecallExit();
    void onExit();
    void onMainClosed(MemoriseWindow *window);
    void quitIfNoWindowLeft();
    void onNotOpened(const QString &target, DocumentOpener::Failure why);

private:
    /// Closes a window for good; it is deleted once control returns to the event loop.
    template<typename W>
    static void unload(QPointer<W> &window);
    /// Shows the window, made by make(), watched and centred when it is not open; one
    /// already open is only brought forward.
    template<typename W, typename Make>
    void showOnce(QPointer<W> &window, Make make);
    void watch(QWidget *window);
    /// The help document beside the executable, as it is handed to the opener.
    QString helpPath() const;
    /// Says, in a message over owner that stays while the run goes on, that nothing could
    /// open what was asked; a message already shown is brought forward with the new text.
    static void sayNotOpened(QPointer<QMessageBox> &message, QWidget *owner, const char *name, const QString &text);

    QString m_appDir;
    DeckModule m_deck;
    /// Where the high-score table is kept, for the recorder and the high scores window.
    ScoresFile m_scores;
    HighScoreRecorder m_recorder;
    RecordingResult m_lastRecording;
    QPointer<MemoriseWindow> m_main;
    QPointer<RecallWindow> m_recall;
    QPointer<HighScoresWindow> m_highScores;
    QPointer<SplashWindow> m_splash;
    QPointer<AboutBox> m_about;
    QPointer<QMessageBox> m_helpMessage;
    QPointer<QMessageBox> m_linkMessage;
    DocumentOpener m_opener;

    // Every window watched for the end of the program; closed ones read as null.
    QList<QPointer<QWidget>> m_windows;
};

#endif
