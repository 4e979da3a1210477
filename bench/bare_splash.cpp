// bare_splash: the least a Qt Widgets program can do to put the program's splash picture on
// screen, as the fair yardstick for the program's start-up: the same picture, compiled in
// the same way, in a frameless splash window of the same size, centred on the screen.
//
//     bare_splash
//
// The picture is read as cheaply as Qt allows: with its format named and no probing of image
// format plugins, straight into the pixmap.

#include <QApplication>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QRect>
#include <QScreen>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel splash;
    splash.setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    splash.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QImageReader reader(QStringLiteral(":/zelvara/splash.bmp"), "bmp");
    reader.setAutoDetectImageFormat(false);
    splash.setPixmap(QPixmap::fromImage(reader.read()));
    splash.setFixedSize(800, 527);
    QRect frame(QPoint(), splash.size());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        frame.moveCenter(screen->availableGeometry().center());
    splash.move(frame.topLeft());
    splash.show();
    return app.exec();
}
