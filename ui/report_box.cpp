#include "report_box.h"

#include "checked.h"

#include <QMessageBox>
#include <QString>

void reportFailure(QWidget *parent, const QString &text)
{
    writeReportLine(text);
    showErrorBox(parent, text);
}

void reportNotice(QWidget *parent, const QString &text)
{
    writeReportLine(text);
    QMessageBox::information(parent, QStringLiteral("Zelvara"), text);
}

void showErrorBox(QWidget *parent, const QString &text)
{
    QMessageBox::critical(parent, QStringLiteral("Zelvara"), text);
}
