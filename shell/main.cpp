#include "app_controller.h"
#include "app_files.h"
#include "platform_choice.h"
#include "report_box.h"

#include <QApplication>
#include <QList>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// What Qt says while the application object is being built, held back until it is known
// whether a display could be opened.
struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};

QtMessageHandler g_qtHandler = nullptr;
QList<HeldMessage> g_held;

void holdStartMessages(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        // The one fatal error while the application object is built is that no window system
        // could be reached; Qt's own advice (reinstalling) would be wrong, so say what it is.
        std::fputs("Zelvara needs a graphical desktop: no display could be opened.\n", stderr);
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
    g_held.append({type, QByteArray(context.category ? context.category : "default"), text});
}

void startHoldingMessages()
{
    g_qtHandler = qInstallMessageHandler(holdStartMessages);
}

void passOnHeldMessages()
{
    qInstallMessageHandler(g_qtHandler);
    for (const HeldMessage &message : std::as_const(g_held)) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
    g_held.clear();
}

} // namespace

int main(int argc, char *argv[])
{
    // The platform is chosen before the application object reads the arguments that name it;
    // the environment is left as it was for the programs the desktop starts for us. Windows
    // has one platform (under Wine too, where the X session's variables are seen).
#ifdef Q_OS_WIN
    QByteArray platform;
#else
    QByteArray platform = chosenPlatform(sessionDisplays());
#endif
    std::vector<char *> arguments(argv, argv + argc);
    if (!platform.isEmpty()) {
        static char platformOption[] = "-platform";
        arguments.push_back(platformOption);
        arguments.push_back(platform.data());
    }
    arguments.push_back(nullptr);
    int count = int(arguments.size()) - 1;

    startHoldingMessages();
    QApplication app(count, arguments.data());
    passOnHeldMessages();
    // No application display name: window titles stay exactly as designed.
    QApplication::setApplicationName(QStringLiteral("zelvara"));

    WindowKit::installFatalErrorBox();

    AppController controller(applicationDirectory());
    controller.showSplash();
    return app.exec();
}
