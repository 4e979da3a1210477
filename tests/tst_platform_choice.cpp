/*
 * Checks chosenPlatform over a table of session type, Wayland display, X display and user-chosen
 * platform. In these rows, only a Wayland display together with an X display gives "xcb;wayland",
 * so Qt tries X11 first and falls back to Wayland. Every other row expects an empty result, which
 * leaves the choice to Qt; this includes any platform the user named.
 */
#include "platform_choice.h"

#include <QTest>

class tst_PlatformChoice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chosenPlatform_data();
    void chosenPlatform();
};

void tst_PlatformChoice::chosenPlatform_data()
{
    QTest::addColumn<QByteArray>("sessionType");
    QTest::addColumn<QByteArray>("waylandDisplay");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("userPlatform");
    QTest::addColumn<QByteArray>("chosen"); // empty: Qt's own choice

    // clang-format off
    QTest::newRow("X11 session") << QByteArray("x11") << QByteArray() << QByteArray(":0") << QByteArray() << QByteArray();
    // A Wayland session that also has an X server gets X11 first, with Wayland as the fallback.
    QTest::newRow("Wayland with XWayland") << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray(":0") << QByteArray() << QByteArray("xcb;wayland");
    // A Wayland display is enough on its own, even with no session type set.
    QTest::newRow("Wayland display, no session type") << QByteArray() << QByteArray("wayland-0") << QByteArray(":1") << QByteArray() << QByteArray("xcb;wayland");
    // Without an X display there is nothing to put before Wayland, so Qt chooses.
    QTest::newRow("Wayland without an X server") << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray() << QByteArray() << QByteArray();
    // A platform the user set overrides the Wayland-with-X case and gives an empty result.
    QTest::newRow("the user's platform wins") << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray(":0") << QByteArray("wayland") << QByteArray();
    QTest::newRow("the user's platform on X11") << QByteArray("x11") << QByteArray() << QByteArray(":0") << QByteArray("offscreen") << QByteArray();
    QTest::newRow("no session at all") << QByteArray() << QByteArray() << QByteArray() << QByteArray() << QByteArray();
    // clang-format on
}

void tst_PlatformChoice::chosenPlatform()
{
    QFETCH(QByteArray, sessionType);
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, userPlatform);
    QFETCH(QByteArray, chosen);

    // The fields are passed in column order: session type, Wayland display, X display, user
    // platform.
    QCOMPARE(::chosenPlatform({sessionType, waylandDisplay, display, userPlatform}), chosen);
}

QTEST_GUILESS_MAIN(tst_PlatformChoice)
#include "tst_platform_choice.moc"
