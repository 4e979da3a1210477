/*
 * Reads the session's display variables and asks Qt for the X server first on a Wayland session,
 * else leaves Qt its choice.
 */
#include "platform_choice.h"

#include <QtGlobal>

SessionDisplays sessionDisplays()
{
    return {qgetenv("XDG_SESSION_TYPE"), qgetenv("WAYLAND_DISPLAY"), qgetenv("DISPLAY"), qgetenv("QT_QPA_PLATFORM")};
}

QByteArray chosenPlatform(const SessionDisplays &session)
{
    // A user's own QT_QPA_PLATFORM, or no DISPLAY to reach, gives an empty text.
    if (!session.userPlatform.isEmpty() || session.display.isEmpty())
        return {};
    const bool wayland = session.sessionType == "wayland" || !session.waylandDisplay.isEmpty();
    return wayland ? QByteArray("xcb;wayland") : QByteArray();
}
