#ifndef ZELVARA_ACCESSIBLE_ROLE_H
#define ZELVARA_ACCESSIBLE_ROLE_H

#include <QAccessible>

class QWidget;

namespace WindowKit {

/// How screen readers meet a widget's children.
enum class AccessibleChildren {
    Walked, ///< As Qt gives them.
    Hidden, ///< Not at all: the widget is read as one whole (its accessible name), not in pieces.
};

/// Gives a widget the role screen readers know it by, where Qt's own would mislead: a plain
/// window would be a "filler", a drawn line a frame, a clickable label plain text, a group
/// of labels that show one value its pieces. Call it before the widget is first shown. The
/// program's one accessibility factory answers for every widget given a role here.
void setAccessibleRole(QWidget *widget, QAccessible::Role role,
                       AccessibleChildren children = AccessibleChildren::Walked);

} // namespace WindowKit

#endif
