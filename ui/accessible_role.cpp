#include "accessible_role.h"

#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

namespace WindowKit {

namespace {

constexpr char RoleProperty[] = "zelvaraAccessibleRole";
constexpr char ChildrenHiddenProperty[] = "zelvaraAccessibleChildrenHidden";

// A widget read as one whole: no children for a screen reader to walk, so that it meets the
// whole value once instead of its pieces.
class WholeAccessible : public QAccessibleWidget
{
public:
    WholeAccessible(QWidget *widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role)
    {
    }

    int childCount() const override { return 0; }
    QAccessibleInterface *child(int /*index*/) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface * /*child*/) const override { return -1; }
    QAccessibleInterface *childAt(int /*x*/, int /*y*/) const override { return nullptr; }
};

QAccessibleInterface *roleFactory(const QString & /*className*/, QObject *object)
{
    // Asked first with the object's own class: the role set on it wins over every class's.
    if (!object || !object->isWidgetType())
        return nullptr;
    const QVariant role = object->property(RoleProperty);
    if (!role.isValid())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (object->property(ChildrenHiddenProperty).toBool())
        return new WholeAccessible(widget, QAccessible::Role(role.toInt()));
    return new QAccessibleWidget(widget, QAccessible::Role(role.toInt()));
}

} // namespace

void setAccessibleRole(QWidget *widget, QAccessible::Role role, AccessibleChildren children)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(roleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    widget->setProperty(RoleProperty, int(role));
    widget->setProperty(ChildrenHiddenProperty, children == AccessibleChildren::Hidden);
}

} // namespace WindowKit
