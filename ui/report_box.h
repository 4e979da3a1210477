#ifndef ZELVARA_REPORT_BOX_H
#define ZELVARA_REPORT_BOX_H

class QString;
class QWidget;

namespace WindowKit {

/// Says that something went wrong: a line on stderr, then an error box over @p parent.
void reportFailure(QWidget *parent, const QString &text);

/// Says something the user should know: a line on stderr, then an information box over @p parent.
void reportNotice(QWidget *parent, const QString &text);

/// The error box alone, for a report whose line on stderr is written elsewhere.
void showErrorBox(QWidget *parent, const QString &text);

/// Has every error the program cannot go on from (fatalError) shown in an error box, before
/// its line on stderr and the exit.
void installFatalErrorBox();

} // namespace WindowKit

#endif
