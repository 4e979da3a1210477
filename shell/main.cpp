#include "app_controller.h"
#include "app_files.h"
#include "error_box.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // No application display name: window titles stay exactly as designed.
    QApplication::setApplicationName(QStringLiteral("zelvara"));

    installErrorBox();

    AppController controller(applicationDirectory());
    controller.showSplash();
    return app.exec();
}
