#include "report_box.h"

#include "fatal_error.h"
#include "keyboard_focus.h"
#include "window_placement.h"

#include <QMessageBox>
#include <QString>

namespace WindowKit {

namespace {

// A box in the centre of the window it speaks for.
void showBox(QWidget *parent, QMessageBox::Icon icon, const QString &text)
{
    QMessageBox box(icon, QStringLiteral("Zelvara"), text, QMessageBox::Ok, parent);
    readyBox(&box, parent);
    box.exec();
}

} // namespace

void reportFailure(QWidget *parent, const QString &text)
{
    writeReportLine(text);
    showErrorBox(parent, text);
}

void reportNotice(QWidget *parent, const QString &text)
{
    writeReportLine(text);
    showBox(parent, QMessageBox::Information, text);
}

void showErrorBox(QWidget *parent, const QString &text)
{
    showBox(parent, QMessageBox::Critical, text);
}

void installFatalErrorBox()
{
    // fatalError() writes the line on stderr itself, after the box.
    setFatalErrorHandler([](const QString &message) { showErrorBox(nullptr, message); });
}

} // namespace WindowKit
