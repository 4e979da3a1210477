// bare_window: the least a Qt Widgets program can do to put a window on screen, as the
// yardstick for the program's start-up time and memory.
//
//     bare_window [--size WIDTHxHEIGHT]
//
// The default size is the memorisation window's (its client area and menu bar), as
// bench_windows reports it in main_window.size.

#include <QApplication>
#include <QStringList>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QSize size(485, 622);
    const QStringList args = QApplication::arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--size"));
    if (at >= 0 && at + 1 < args.size()) {
        const QStringList parts = args.at(at + 1).split(QLatin1Char('x'));
        if (parts.size() == 2)
            size = QSize(parts[0].toInt(), parts[1].toInt());
    }
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare window"));
    window.resize(size);
    window.show();
    return app.exec();
}
