#ifndef ZELVARA_ANNOUNCER_H
#define ZELVARA_ANNOUNCER_H

#include <QWidget>

namespace WindowKit {

/// Says a text through the screen reader without moving the focus: what changed on a
/// control that does not have it (the card dealt, a verdict). It is a notification, which
/// screen readers speak as it shows; it draws nothing and takes neither focus nor clicks.
class Announcer : public QWidget
{
    Q_OBJECT

public:
    Announcer(QWidget *parent, const char *name);

    /// Speaks the text: it becomes the notification's name and the notification shows anew.
    void announce(const QString &text);
};

} // namespace WindowKit

#endif
