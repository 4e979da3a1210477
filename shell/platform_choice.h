#ifndef ZELVARA_PLATFORM_CHOICE_H
#define ZELVARA_PLATFORM_CHOICE_H

#include <QByteArray>

/// What the session offers the program, as its environment tells.
struct SessionDisplays
{
    QByteArray sessionType;    ///< XDG_SESSION_TYPE: "wayland", "x11", …
    QByteArray waylandDisplay; ///< WAYLAND_DISPLAY
    QByteArray display;        ///< DISPLAY: an X server, XWayland on a Wayland session
    QByteArray userPlatform;   ///< QT_QPA_PLATFORM, the user's own choice
};

/// The session's displays as this process's environment tells.
SessionDisplays sessionDisplays();

/// The platform to ask Qt for, or an empty text to leave Qt its own choice. On a Wayland
/// session with an X server, the X server: there the windows are placed and framed as they
/// are designed, which a Wayland compositor does not allow a program. If the X server
/// cannot be reached, Wayland is next. The user's own QT_QPA_PLATFORM always wins.
QByteArray chosenPlatform(const SessionDisplays &session);

#endif
