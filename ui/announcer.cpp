#include "announcer.h"

#include "accessible_role.h"

namespace WindowKit {

Announcer::Announcer(QWidget *parent, const char *name)
    : QWidget(parent)
{
    setObjectName(QLatin1String(name));
    setAccessibleRole(this, QAccessible::Notification);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // One pixel in the corner, painted by nobody: a screen reader ignores what has no size.
    setGeometry(0, 0, 1, 1);
    hide();
}

void Announcer::announce(const QString &text)
{
    // Shown again at every text: the showing is what a screen reader speaks, the name is
    // what it says.
    hide();
    setAccessibleName(text);
    show();
}

} // namespace WindowKit
