#include "window_flags.h"

#include "design_picture.h"

#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QSize>
#include <QWidget>

#include <cstdint>

#ifdef ZELVARA_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#endif

namespace WindowKit {

namespace {

// The bits of the Motif window-manager hints that the windows set; the ones they leave clear
// are resize (function 1 << 1, decoration 1 << 2), minimise (1 << 3, 1 << 5) and maximise
// (1 << 4, 1 << 6).
enum MotifHint : std::uint32_t {
    HintsFunctions = 1u << 0,
    HintsDecorations = 1u << 1,
    FunctionMove = 1u << 2,
    FunctionClose = 1u << 5,
    DecorationBorder = 1u << 1,
    DecorationTitle = 1u << 3,
    DecorationMenu = 1u << 4,
};

#ifdef ZELVARA_HAVE_XCB
void writeMotifHints(const QWidget *window, std::uint32_t functions, std::uint32_t decorations)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t *connection = x11->connection();
    static const char name[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    if (!atom)
        return;
    // Flags, functions, decorations, input mode, status.
    const std::array<std::uint32_t, 5> hints = {HintsFunctions | HintsDecorations, functions, decorations, 0, 0};
    // Written on the toolkit's own connection before the window is mapped, so the window
    // manager finds these hints, not the toolkit's, when it first frames the window.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), atom->atom,
                        atom->atom, 32, static_cast<std::uint32_t>(hints.size()), hints.data());
    std::free(atom);
}

// Writes the hints each time the window is about to be mapped: the show event comes after
// the native window exists and before it is mapped.
class MotifHints : public QObject
{
public:
    MotifHints(QWidget *window, std::uint32_t functions, std::uint32_t decorations)
        : QObject(window)
        , m_functions(functions)
        , m_decorations(decorations)
    {
        setObjectName(QStringLiteral("motifHints"));
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched == parent())
            writeMotifHints(static_cast<QWidget *>(watched), m_functions, m_decorations);
        return false;
    }

private:
    std::uint32_t m_functions;
    std::uint32_t m_decorations;
};

void setMotifHints(QWidget *window, std::uint32_t functions, std::uint32_t decorations)
{
    delete window->findChild<QObject *>(QStringLiteral("motifHints"), Qt::FindDirectChildrenOnly);
    new MotifHints(window, functions, decorations);
}
#else
// Other platforms' windows take their frame from the window flags alone.
void setMotifHints(QWidget *, std::uint32_t, std::uint32_t)
{
}
#endif

} // namespace

void keepFrameFixed(QWidget *window)
{
    // Moving and closing only; a border, a title bar and a window menu, with no resize
    // handles and no minimise or maximise box.
    setMotifHints(window, FunctionMove | FunctionClose, DecorationBorder | DecorationTitle | DecorationMenu);
}

void keepFrameless(QWidget *window)
{
    // Nothing the window manager may do to the window, and nothing it may draw around it.
    setMotifHints(window, 0, 0);
}

void setFixedWindow(QWidget *window, const QSize &clientSize, Qt::WindowType type)
{
    window->setWindowFlags(type | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    if (clientSize.isValid())
        window->setFixedSize(clientSize);
    window->setWindowIcon(designIcon());
    keepFrameFixed(window);
}

void setFramelessWindow(QWidget *window)
{
    window->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    keepFrameless(window);
}

} // namespace WindowKit
