#ifndef ZELVARA_SPLASH_WINDOW_H
#define ZELVARA_SPLASH_WINDOW_H

#include <QWidget>

class QLabel;
class QTimer;

/// ZelvaraSplash: the start-up picture. It gives way after ten one-second ticks, at a key
/// press that produces a character, or at a click on the picture, and then deletes itself.
class SplashWindow : public QWidget
{
    Q_OBJECT

public:
    explicit SplashWindow(QWidget *parent = nullptr);
    ~SplashWindow() override;

    void setVisible(bool visible) override;

    /// Ticks counted since the window was loaded (0 … 10).
    qint16 splashTicks() const { return m_splashTicks; }

Q_SIGNALS:
    /// The splash has closed; emitted exactly once.
    void finished();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private Q_SLOTS:
    /// One tick of the window's timer; the tenth makes the splash give way.
    void onTick();

private:
    void giveWay();

    QLabel *m_picture = nullptr;
    QTimer *m_timer = nullptr;
    qint16 m_splashTicks = 0;
    bool m_gone = false;
};

#endif
