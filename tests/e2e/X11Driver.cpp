// A small X11 helper for the end-to-end test and the start-up measurement.
//
//   spanmark_x11_driver launch <title> <timeout-seconds> <program> [arguments...]
//       Starts the program and waits for it to map a top-level window with that exact title, or
//       that title followed by " — " and a file name (a session reopened at start-up).
//       Prints "window <id> <x> <y> <width> <height> <milliseconds from start to map>", then
//       waits for the program to end and prints "exit <status> maxrss_kb <peak resident KiB>".
//       Exits 1 if no window appears in time or the program does not end in time.
//
//   spanmark_x11_driver launch --first-frame <title> <timeout-seconds> <program> [arguments...]
//       The same, but after the map it moves the pointer into the window (without a window
//       manager the first paint can wait for that) and waits for the first frame: five points
//       of the window (its centre and near its corners) no longer black. The window line then
//       ends with a seventh field, the milliseconds from the start to that frame.
//
//   spanmark_x11_driver close <window-id>
//       Asks the window to close the way a window manager does, with a WM_DELETE_WINDOW
//       client message (xdotool can destroy or kill a window, but not send this).

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <signal.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
using Clock = std::chrono::steady_clock;

int ignoreXErrors (Display*, XErrorEvent*)
{
    // A window can vanish between an event and a query about it; that is not a failure here.
    return 0;
}

std::string windowTitle (Display* display, Window window)
{
    std::string title;
    XTextProperty property {};

    if (XGetWMName (display, window, &property) != 0 && property.value != nullptr)
    {
        title.assign (reinterpret_cast<const char*> (property.value), property.nitems);
        XFree (property.value);
    }

    return title;
}

bool describeWindow (Display* display, Window window, int& x, int& y, int& width, int& height)
{
    XWindowAttributes attributes {};

    if (XGetWindowAttributes (display, window, &attributes) == 0)
        return false;

    Window child {};
    XTranslateCoordinates (display, window, attributes.root, 0, 0, &x, &y, &child);
    width = attributes.width;
    height = attributes.height;
    return true;
}

/** True when the points of the window near its corners and at its centre are all painted (not
    the black of a window nothing has drawn into yet).
*/
bool isPainted (Display* display, Window window, int width, int height)
{
    const int xs[] = { 8, width - 9, width / 2, 8, width - 9 };
    const int ys[] = { 8, 8, height / 2, height - 9, height - 9 };

    for (int i = 0; i < 5; ++i)
    {
        auto* image = XGetImage (display, window, xs[i], ys[i], 1, 1, AllPlanes, ZPixmap);

        if (image == nullptr)
            return false;

        const auto pixel = XGetPixel (image, 0, 0) & 0xffffff;
        XDestroyImage (image);

        if (pixel == 0)
            return false;
    }

    return true;
}

/** The title itself, or the title followed by " — " and a document's name. */
bool titleMatches (const std::string& shown, const std::string& title)
{
    const std::string withDocument = title + " \xe2\x80\x94 ";
    return shown == title || shown.compare (0, withDocument.size(), withDocument) == 0;
}

int launch (const std::string& title, double timeoutSeconds, bool waitForFirstFrame, char** command)
{
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
    {
        std::fprintf (stderr, "x11-driver: cannot open the display\n");
        return 1;
    }

    XSetErrorHandler (ignoreXErrors);

    // JUCE looks up WM_PROTOCOLS and WM_DELETE_WINDOW only if they already exist (a window
    // manager creates them). On a fresh virtual display nothing has, and JUCE would not recognise
    // the close message later, so create them first, as a window manager would.
    XInternAtom (display, "WM_PROTOCOLS", False);
    XInternAtom (display, "WM_DELETE_WINDOW", False);

    // Listen before starting the program, so that its map cannot be missed.
    const auto root = DefaultRootWindow (display);
    XSelectInput (display, root, SubstructureNotifyMask);
    XSync (display, False);

    const auto start = Clock::now();
    const auto child = fork();

    if (child < 0)
        return 1;

    if (child == 0)
    {
        execvp (command[0], command);
        std::perror ("x11-driver: exec");
        _exit (127);
    }

    const auto deadline = start + std::chrono::duration<double> (timeoutSeconds);
    Window found = 0;

    while (found == 0 && Clock::now() < deadline)
    {
        while (found == 0 && XPending (display) > 0)
        {
            XEvent event {};
            XNextEvent (display, &event);

            if (event.type == MapNotify && titleMatches (windowTitle (display, event.xmap.window), title))
                found = event.xmap.window;
        }

        if (found != 0)
            break;

        int status = 0;

        if (waitpid (child, &status, WNOHANG) == child)
        {
            std::fprintf (stderr, "x11-driver: the program ended before showing a window\n");
            return 1;
        }

        const auto fd = ConnectionNumber (display);
        fd_set readable;
        FD_ZERO (&readable);
        FD_SET (fd, &readable);
        timeval wait { 0, 10000 };
        select (fd + 1, &readable, nullptr, nullptr, &wait);
    }

    if (found == 0)
    {
        std::fprintf (stderr, "x11-driver: no window titled \"%s\" within %.0f s\n", title.c_str(), timeoutSeconds);
        kill (child, SIGKILL);
        waitpid (child, nullptr, 0);
        return 1;
    }

    const auto mappedAfter = std::chrono::duration<double, std::milli> (Clock::now() - start).count();
    int x = 0, y = 0, width = 0, height = 0;
    describeWindow (display, found, x, y, width, height);

    if (waitForFirstFrame)
    {
        XWarpPointer (display, None, found, 0, 0, 0, 0, width / 2, height / 2);
        XFlush (display);
        auto painted = false;

        while (! (painted = isPainted (display, found, width, height)) && Clock::now() < deadline)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));

        if (! painted)
        {
            std::fprintf (stderr, "x11-driver: the window was not painted within %.0f s\n", timeoutSeconds);
            kill (child, SIGKILL);
            waitpid (child, nullptr, 0);
            return 1;
        }

        const auto paintedAfter = std::chrono::duration<double, std::milli> (Clock::now() - start).count();
        std::printf ("window 0x%lx %d %d %d %d %.1f %.1f\n", found, x, y, width, height, mappedAfter, paintedAfter);
    }
    else
    {
        std::printf ("window 0x%lx %d %d %d %d %.1f\n", found, x, y, width, height, mappedAfter);
    }
    std::fflush (stdout);
    XCloseDisplay (display);

    // The caller looks at the window and closes it; then the program should end by itself.
    const auto exitDeadline = Clock::now() + std::chrono::duration<double> (timeoutSeconds);

    for (;;)
    {
        int status = 0;
        rusage usage {};

        if (wait4 (child, &status, WNOHANG, &usage) == child)
        {
            const auto exitStatus = WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
            std::printf ("exit %d maxrss_kb %ld\n", exitStatus, usage.ru_maxrss);
            std::fflush (stdout);
            return 0;
        }

        if (Clock::now() > exitDeadline)
        {
            std::fprintf (stderr, "x11-driver: the program did not end within %.0f s\n", timeoutSeconds);
            kill (child, SIGKILL);
            waitpid (child, nullptr, 0);
            return 1;
        }

        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
}

int close (const char* windowId)
{
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
    {
        std::fprintf (stderr, "x11-driver: cannot open the display\n");
        return 1;
    }

    const auto window = (Window) std::strtoul (windowId, nullptr, 0);

    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom (display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long) XInternAtom (display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;

    const auto sent = XSendEvent (display, window, False, NoEventMask, &event) != 0;
    XSync (display, False);
    XCloseDisplay (display);
    return sent ? 0 : 1;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc >= 6 && std::strcmp (argv[1], "launch") == 0 && std::strcmp (argv[2], "--first-frame") == 0)
        return launch (argv[3], std::atof (argv[4]), true, argv + 5);

    if (argc >= 5 && std::strcmp (argv[1], "launch") == 0)
        return launch (argv[2], std::atof (argv[3]), false, argv + 4);

    if (argc == 3 && std::strcmp (argv[1], "close") == 0)
        return close (argv[2]);

    std::fprintf (stderr,
                  "usage: %s launch [--first-frame] <title> <timeout-seconds> <program> [arguments...]\n"
                  "       %s close <window-id>\n",
                  argv[0],
                  argv[0]);
    return 2;
}
