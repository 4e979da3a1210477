#include "accessible_role.h"

#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

namespace {

constexpr char RoleProperty[] = "zelvaraAccessibleRole";

QAccessibleInterface *roleFactory(const QString & /*className*/, QObject *object)
{
    // Asked first with the object's own class: the role set on it wins over every class's.
    if (!object || !object->isWidgetType())
        return nullptr;
    const QVariant role = object->property(RoleProperty);
    if (!role.isValid())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Role(role.toInt()));
}

} // namespace

void setAccessibleRole(QWidget *widget, QAccessible::Role role)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(roleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    widget->setProperty(RoleProperty, int(role));
}
