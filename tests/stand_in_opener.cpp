// Stands in for the desktop's opener where no shell script can (Windows): a copy of this
// program, <name>.exe, writes the number of its arguments and each on a line of its own to
// <name>.exe.args beside itself, then ends with the status written in <name>.exe.status.

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    QFile out(self + QStringLiteral(".args"));
    if (!out.open(QIODevice::WriteOnly))
        return 125;
    out.write(QByteArray::number(arguments.size()) + '\n');
    for (const QString &argument : arguments)
        out.write(argument.toUtf8() + '\n');
    out.close();
    QFile status(self + QStringLiteral(".status"));
    return status.open(QIODevice::ReadOnly) ? status.readAll().trimmed().toInt() : 125;
}
