/*
 * Starts Xvfb as a child process and learns the display number it picked through a pipe that Xvfb
 * writes to under -displayfd. The other methods then work on that display_: capture, closeWindows
 * and shownWindows each open their own short Xlib connection, and xdotool and startXdotool run the
 * xdotool program against it. start must succeed before any of them. stop, which the destructor
 * also calls, ends the server and reaps it.
 */
#include "private_x_server.h"

#include "support/sanitizers.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testx {

PrivateXServer::~PrivateXServer()
{
    stop();
}

bool PrivateXServer::start(int width, int height)
{
    // Xvfb writes the chosen display number and a newline to fds[1]; the parent reads it from
    // fds[0].
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string fd = std::to_string(fds[1]);
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        close(fds[0]);
        const int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        // Reached only when Xvfb could not be started; the pipe then closes with no number, and
        // start fails.
        _exit(127);
    }
    // The parent drops its write end so that read returns 0 once the child's copy closes, rather
    // than waiting out the deadline.
    close(fds[1]);
    pid_ = pid;
    width_ = width;
    height_ = height;
    std::string number;
    // With the 10 s asked for, generous gives min(100 s, 240 s) = 100 s, or min(300 s, 240 s) =
    // 240 s in the sanitized build.
    const auto deadline = std::chrono::steady_clock::now() + testing_support::generous(std::chrono::seconds(10));
    while (std::chrono::steady_clock::now() < deadline) {
        // Polling 100 ms at a time lets the deadline be checked even when Xvfb writes nothing.
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        char c = 0;
        const ssize_t n = read(fds[0], &c, 1);
        if (n <= 0)
            break;
        if (c == '\n')
            break;
        number += c;
    }
    close(fds[0]);
    // No digits arrived, so the server failed or was too slow; stop kills and reaps whatever was
    // started.
    if (number.empty()) {
        stop();
        return false;
    }
    display_ = ":" + number;
    return true;
}

void PrivateXServer::stop()
{
    if (pid_ > 0) {
        // waitpid reaps the server, and resetting pid_ makes a second stop, such as the
        // destructor's after an explicit one, do nothing.
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }
}

std::vector<std::uint32_t> PrivateXServer::capture() const
{
    std::vector<std::uint32_t> pixels;
    Display* d = XOpenDisplay(display_.c_str());
    // An empty vector means the display could not be opened, so callers must check the size before
    // using pixel().
    if (d == nullptr)
        return pixels;
    const Window root = DefaultRootWindow(d);
    XImage* image = XGetImage(d, root, 0, 0, static_cast<unsigned>(width_),
                              static_cast<unsigned>(height_), AllPlanes, ZPixmap);
    // Only the low 24 bits of each pixel value are kept.
    if (image != nullptr) {
        pixels.resize(static_cast<std::size_t>(width_) * height_);
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                pixels[static_cast<std::size_t>(y) * width_ + x] =
                    static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
        XDestroyImage(image);
    }
    XCloseDisplay(d);
    return pixels;
}

bool PrivateXServer::xdotool(const std::string& arguments) const
{
    // The arguments go into a shell command unquoted. std::system returns 0 only when xdotool
    // exited with status 0.
    const std::string command = "DISPLAY=" + display_ + " xdotool " + arguments + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

int PrivateXServer::startXdotool(const std::string& arguments) const
{
    // exec makes xdotool replace the shell, so the returned pid is xdotool's own and can be killed
    // or waited for. A failed fork gives -1.
    const std::string command = "exec xdotool " + arguments + " >/dev/null 2>&1";
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("DISPLAY", display_.c_str(), 1);
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

namespace {
// A window may go between the listing and the look at it (a program ending): that window is
// simply left out, where Xlib's own handler would end this process.
int ignoreXError(Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

bool PrivateXServer::closeWindows() const
{
    Display* d = XOpenDisplay(display_.c_str());
    if (d == nullptr)
        return false;
    const auto previousHandler = XSetErrorHandler(ignoreXError);
    const Window root = DefaultRootWindow(d);
    Window rootReturn = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    bool sent = false;
    const Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(d, "WM_DELETE_WINDOW", False);
    if (XQueryTree(d, root, &rootReturn, &parent, &children, &count) != 0) {
        for (unsigned i = 0; i < count; ++i) {
            XEvent e{};
            e.xclient.type = ClientMessage;
            e.xclient.window = children[i];
            e.xclient.message_type = protocols;
            e.xclient.format = 32;
            e.xclient.data.l[0] = static_cast<long>(deleteWindow);
            e.xclient.data.l[1] = CurrentTime;
            // XSendEvent comes before || so that it runs for every window; sent is true when any
            // one send succeeded.
            sent = XSendEvent(d, children[i], False, NoEventMask, &e) != 0 || sent;
        }
        if (children != nullptr)
            XFree(children);
    }
    XFlush(d);
    XCloseDisplay(d);
    XSetErrorHandler(previousHandler);
    return sent;
}

int PrivateXServer::shownWindows() const
{
    Display* d = XOpenDisplay(display_.c_str());
    if (d == nullptr)
        return -1;
    const auto previousHandler = XSetErrorHandler(ignoreXError);
    Window rootReturn = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    int shown = 0;
    if (XQueryTree(d, DefaultRootWindow(d), &rootReturn, &parent, &children, &count) != 0) {
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes{};
            // A window that has vanished fails XGetWindowAttributes and is not counted, and
            // neither is any window that is unmapped.
            if (XGetWindowAttributes(d, children[i], &attributes) != 0 && attributes.map_state == IsViewable)
                ++shown;
        }
        if (children != nullptr)
            XFree(children);
    }
    XCloseDisplay(d);
    XSetErrorHandler(previousHandler);
    return shown;
}

} // namespace testx
