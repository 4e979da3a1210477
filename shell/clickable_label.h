#ifndef ZELVARA_CLICKABLE_LABEL_H
#define ZELVARA_CLICKABLE_LABEL_H

#include <QLabel>

/// A label that reports a click: the left button pressed and released over it, or, when it
/// takes the focus, Enter or Space pressed on it.
class ClickableLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ClickableLabel(QWidget *parent = nullptr);

Q_SIGNALS:
    /// The label was clicked.
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_pressed = false;
};

#endif
