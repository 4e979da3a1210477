#ifndef ZELVARA_ACCESSIBLE_ROLE_H
#define ZELVARA_ACCESSIBLE_ROLE_H

#include <QAccessible>

class QWidget;

/// Gives a widget the role screen readers know it by, where Qt's own would mislead: a plain
/// window would be a "filler", a drawn line a frame, a clickable label plain text. Call it
/// before the widget is first shown.
void setAccessibleRole(QWidget *widget, QAccessible::Role role);

#endif
