#include "error_box.h"

#include "checked.h"

#include <QMessageBox>

void installErrorBox()
{
    setFatalErrorHandler(
        [](const QString &message) { QMessageBox::critical(nullptr, QStringLiteral("Zelvara"), message); });
}
