// map_timer: starts a program on the X display in $DISPLAY and prints, in milliseconds,
// how long it took from the start until the first top-level window of that process was
// mapped; then ends the program (SIGTERM) and waits for it.
//
//     map_timer [--timeout-ms N] -- program [arguments…]
//
// The root window is watched for MapNotify events (SubstructureNotify), so nothing is
// polled: the time is taken when the event arrives. A window belongs to the program when
// its _NET_WM_PID is the started process. Without a window manager (a bare Xvfb), a
// top-level window is a child of the root and is on screen once mapped.

#include <xcb/xcb.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)>
        reply(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

/// The _NET_WM_PID of a window, or -1 when it has none.
long windowPid(xcb_connection_t *c, xcb_window_t window, xcb_atom_t pidAtom)
{
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)>
        reply(xcb_get_property_reply(c, xcb_get_property(c, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr),
              &std::free);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return -1;
    return long(*static_cast<uint32_t *>(xcb_get_property_value(reply.get())));
}

void stop(pid_t pid)
{
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}

int usage()
{
    std::fprintf(stderr, "usage: map_timer [--timeout-ms N] -- program [arguments...]\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    int timeoutMs = 20000;
    int first = 1;
    for (; first < argc; ++first) {
        const std::string arg = argv[first];
        if (arg == "--") {
            ++first;
            break;
        }
        if (arg == "--timeout-ms" && first + 1 < argc)
            timeoutMs = std::atoi(argv[++first]);
        else
            return usage();
    }
    if (first >= argc)
        return usage();

    int screenNumber = 0;
    xcb_connection_t *c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "map_timer: cannot connect to the X display\n");
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    const xcb_atom_t pidAtom = atom(c, "_NET_WM_PID");

    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_void_cookie_t selected = xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &mask);
    if (xcb_generic_error_t *error = xcb_request_check(c, selected)) {
        std::fprintf(stderr, "map_timer: cannot watch the root window (error %d)\n", error->error_code);
        std::free(error);
        return 1;
    }

    pid_t pid = 0;
    const double start = nowMs();
    if (int err = posix_spawn(&pid, argv[first], nullptr, nullptr, argv + first, environ)) {
        std::fprintf(stderr, "map_timer: cannot start %s: %s\n", argv[first], std::strerror(err));
        return 1;
    }

    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    while (true) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(c)) {
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
            const xcb_window_t window = mapped ? reinterpret_cast<xcb_map_notify_event_t *>(event)->window : 0;
            std::free(event);
            if (!mapped)
                continue;
            const double at = nowMs();
            if (windowPid(c, window, pidAtom) == long(pid)) {
                std::printf("%.3f\n", at - start);
                std::fflush(stdout);
                stop(pid);
                xcb_disconnect(c);
                return 0;
            }
        }
        if (xcb_connection_has_error(c)) {
            std::fprintf(stderr, "map_timer: lost the X display\n");
            stop(pid);
            return 1;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "map_timer: %s ended before mapping a window\n", argv[first]);
            return 1;
        }
        if (nowMs() - start > timeoutMs) {
            std::fprintf(stderr, "map_timer: no window of %s within %d ms\n", argv[first], timeoutMs);
            stop(pid);
            return 1;
        }
        // Wake at once for X events; every 20 ms to look at the child and the deadline.
        if (poll(&fd, 1, 20) < 0 && errno != EINTR) {
            std::perror("map_timer: poll");
            stop(pid);
            return 1;
        }
    }
}
