#include "error_box.h"

#include "checked.h"
#include "report_box.h"

void installErrorBox()
{
    // fatalError() writes the line on stderr itself, after the box.
    setFatalErrorHandler([](const QString &message) { WindowKit::showErrorBox(nullptr, message); });
}
