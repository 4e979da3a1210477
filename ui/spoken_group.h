#ifndef ZELVARA_SPOKEN_GROUP_H
#define ZELVARA_SPOKEN_GROUP_H

#include <QList>
#include <QString>
#include <QWidget>

namespace WindowKit {

/// Holds labels that show one value in pieces (the minutes, the colon and the seconds of a
/// clock; the columns of a table row) and gives them to screen readers as one text: the
/// group's accessible name. The labels inside are not read one by one.
class SpokenGroup : public QWidget
{
    Q_OBJECT

public:
    /// Moves the given labels of the parent into a group that covers just them; each keeps
    /// its place on the window and its own tool tip.
    SpokenGroup(QWidget *parent, const char *name, const QList<QWidget *> &labels);
};

} // namespace WindowKit

#endif
