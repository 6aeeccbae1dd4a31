// Times a program from its exec to the mapping of its first top-level window
// of a given title, on the X display of $DISPLAY, with or without a window
// manager.
//
//     bench_map_timer TITLE PROGRAM [ARGUMENT...]
//
// Prints "<wall seconds> <cpu seconds>": the wall time from just before the
// exec to the MapNotify of the window whose _NET_WM_NAME (UTF-8) or WM_NAME is
// TITLE, and the processor time the program had used by then. Under a window
// manager the program's window is mapped inside the manager's frame, which is
// the root's child: the frame's MapNotify counts when the titled window, which
// the manager took into that frame (ReparentNotify), lies mapped inside it.
// The program is
// then ended (SIGTERM) and waited for. Exit status 1 when no such window
// appears within $MAP_TIMER_LIMIT seconds (default 30; more for a program run
// under valgrind) or the program ends first.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

namespace {

// A window may be destroyed between its MapNotify and the reading of its
// title (a short-lived helper window of the toolkit): Xlib's default handler
// would end the timer on that BadWindow. Such a window has no title here.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

std::string WindowTitle(Display* display, Window window) {
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    if (title.empty()) {
        char* name = nullptr;
        if (XFetchName(display, window, &name) && name) {
            title = name;
            XFree(name);
        }
    }
    return title;
}

// Processor seconds (user + system) the process has used, from /proc.
double CpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    unsigned long utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) utime = std::stoul(field);
        if (i == 15) {
            stime = std::stoul(field);
            break;
        }
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The root's child holding a window (the window itself when it is one).
Window TopOf(Display* display, Window window) {
    for (;;) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, window, &root, &parent, &children, &count)) return window;
        if (children) XFree(children);
        if (parent == root || parent == 0) return window;
        window = parent;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s TITLE PROGRAM [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    const std::string wanted = argv[1];
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreXError);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    const char* limitText = std::getenv("MAP_TIMER_LIMIT");
    const int limit = limitText && std::atoi(limitText) > 0 ? std::atoi(limitText) : 30;
    const int fd = ConnectionNumber(display);
    int status = 1;
    double wall = 0, cpu = 0;
    // The windows a window manager has taken into its frames, by frame. Only they
    // and the mapped root child itself are asked for their titles: walking each
    // frame's decorations made hundreds of round trips while the timed program
    // worked, and the display server served them beside the program's requests.
    std::multimap<Window, Window> clientsByFrame;
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == ReparentNotify) {
                const Window client = event.xreparent.window;
                for (auto it = clientsByFrame.begin(); it != clientsByFrame.end();)
                    it = it->second == client ? clientsByFrame.erase(it) : std::next(it);
                if (event.xreparent.parent != DefaultRootWindow(display))
                    clientsByFrame.emplace(TopOf(display, event.xreparent.parent), client);
                continue;
            }
            if (event.type != MapNotify) continue;
            const auto mapped = std::chrono::steady_clock::now();
            const Window window = event.xmap.window;
            bool found = WindowTitle(display, window) == wanted;
            const auto [first, last] = clientsByFrame.equal_range(window);
            for (auto it = first; it != last && !found; ++it) {
                XWindowAttributes attributes;
                found = XGetWindowAttributes(display, it->second, &attributes) &&
                        attributes.map_state != IsUnmapped && WindowTitle(display, it->second) == wanted;
            }
            if (!found) continue;
            wall = std::chrono::duration<double>(mapped - start).count();
            cpu = CpuSeconds(child);
            status = 0;
            break;
        }
        if (status == 0) break;
        int childStatus = 0;
        if (waitpid(child, &childStatus, WNOHANG) == child) {
            std::fprintf(stderr, "the program ended before its window was mapped\n");
            XCloseDisplay(display);
            return 1;
        }
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(limit)) break;
        fd_set set;
        FD_ZERO(&set);
        FD_SET(fd, &set);
        timeval wait{0, 20000};
        select(fd + 1, &set, nullptr, nullptr, &wait);
    }
    kill(child, SIGTERM);
    int childStatus = 0;
    waitpid(child, &childStatus, 0);
    XCloseDisplay(display);
    if (status != 0) {
        std::fprintf(stderr, "no window \"%s\" within %d s\n", wanted.c_str(), limit);
        return 1;
    }
    std::printf("%.4f %.4f\n", wall, cpu);
    return 0;
}
