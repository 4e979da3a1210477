#include "spoken_group.h"

#include "accessible_role.h"

#include <QLabel>
#include <QRect>

namespace WindowKit {

SpokenGroup::SpokenGroup(QWidget *parent, const char *name, const QList<QWidget *> &labels)
    : QWidget(parent)
{
    // A group reads as one static text with no children: a screen reader walking the window
    // meets the whole value once instead of its pieces.
    setAccessibleRole(this, QAccessible::StaticText, AccessibleChildren::Hidden);

    setObjectName(QLatin1String(name));
    QRect area;
    for (const QWidget *label : labels)
        area = area.united(label->geometry());
    setGeometry(area);
    for (QWidget *label : labels) {
        const QRect onParent = label->geometry();
        label->setParent(this);
        label->setGeometry(onParent.translated(-area.topLeft()));
        label->show();
    }
}

} // namespace WindowKit
