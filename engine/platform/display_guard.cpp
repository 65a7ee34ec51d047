#include "platform/display_guard.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace platform {

namespace {

constexpr char READY = 'R';
constexpr char RESTORED = 'D';
// How long the program waits for the guard to record the configuration.
constexpr int READY_TIMEOUT_MS = 3000;
// The descriptor the guard keeps its socket on; all others are closed.
constexpr int GUARD_FD = 3;

struct CrtcState {
    RRCrtc crtc;
    RRMode mode;
    int x;
    int y;
    Rotation rotation;
    std::vector<RROutput> outputs;
};

struct DesktopState {
    int width = 0;
    int height = 0;
    int widthMm = 0;
    int heightMm = 0;
    std::vector<CrtcState> crtcs;
};

// Xlib's default handler ends the process on any protocol error; the guard
// would rather carry on with the CRTCs that can still be set.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

bool readState(Display* display, Window root, DesktopState& state) {
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
    if (resources == nullptr) {
        return false;
    }
    const int screen = DefaultScreen(display);
    state.width = DisplayWidth(display, screen);
    state.height = DisplayHeight(display, screen);
    state.widthMm = DisplayWidthMM(display, screen);
    state.heightMm = DisplayHeightMM(display, screen);
    for (int i = 0; i < resources->ncrtc; ++i) {
        XRRCrtcInfo* info = XRRGetCrtcInfo(display, resources, resources->crtcs[i]);
        if (info == nullptr) {
            continue;
        }
        state.crtcs.push_back({resources->crtcs[i], info->mode, info->x, info->y, info->rotation,
                               std::vector<RROutput>(info->outputs, info->outputs + info->noutput)});
        XRRFreeCrtcInfo(info);
    }
    XRRFreeScreenResources(resources);
    return true;
}

bool sameCrtc(const CrtcState& saved, const XRRCrtcInfo& now) {
    return saved.mode == now.mode && saved.x == now.x && saved.y == now.y && saved.rotation == now.rotation &&
           saved.outputs == std::vector<RROutput>(now.outputs, now.outputs + now.noutput);
}

// Sets the recorded configuration again where it differs, as xrandr does:
// the CRTCs that change are switched off first, so that the screen can take
// its recorded size, and then given their recorded modes. Returns whether
// anything had to change.
bool restoreState(Display* display, Window root, const DesktopState& saved) {
    XGrabServer(display);
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
    if (resources == nullptr) {
        XUngrabServer(display);
        return false;
    }
    std::vector<const CrtcState*> changed;
    for (const CrtcState& crtc : saved.crtcs) {
        XRRCrtcInfo* now = XRRGetCrtcInfo(display, resources, crtc.crtc);
        if (now != nullptr && !sameCrtc(crtc, *now)) {
            changed.push_back(&crtc);
        }
        if (now != nullptr) {
            XRRFreeCrtcInfo(now);
        }
    }
    Window unusedRoot = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    XGetGeometry(display, root, &unusedRoot, &x, &y, &width, &height, &border, &depth);
    const bool resize = static_cast<int>(width) != saved.width || static_cast<int>(height) != saved.height;

    for (const CrtcState* crtc : changed) {
        XRRSetCrtcConfig(display, resources, crtc->crtc, CurrentTime, 0, 0, None, RR_Rotate_0, nullptr, 0);
    }
    if (resize) {
        XRRSetScreenSize(display, root, saved.width, saved.height, saved.widthMm, saved.heightMm);
    }
    for (const CrtcState* crtc : changed) {
        XRRSetCrtcConfig(display, resources, crtc->crtc, CurrentTime, crtc->x, crtc->y, crtc->mode, crtc->rotation,
                         const_cast<RROutput*>(crtc->outputs.data()), static_cast<int>(crtc->outputs.size()));
    }
    XRRFreeScreenResources(resources);
    XUngrabServer(display);
    XSync(display, False);
    return resize || !changed.empty();
}

// The guard is a copy of the program: under the program's own name, a
// "killall -9" or "pkill -9 -f" meant for the program would take the guard
// with it. It takes a name of its own, in the process table and in its command
// line (rewritten in place, within the bytes the arguments held).
void rename() {
    constexpr char NAME[] = "ostrel-guard";
    prctl(PR_SET_NAME, NAME, 0, 0, 0);
    const int cmdline = open("/proc/self/cmdline", O_RDONLY);
    if (cmdline < 0) {
        return;
    }
    char buffer[4096];
    ssize_t length = 0;
    ssize_t got;
    while ((got = read(cmdline, buffer, sizeof buffer)) > 0) {
        length += got;
    }
    close(cmdline);
    if (length > static_cast<ssize_t>(sizeof NAME)) {
        std::memset(program_invocation_name, 0, static_cast<std::size_t>(length));
        std::memcpy(program_invocation_name, NAME, sizeof NAME);
    }
}

void say(const char* text) {
    const ssize_t written = write(STDERR_FILENO, text, std::strlen(text));
    (void)written;
}

// Leaves the program's process group and session, so that Ctrl-C and a closed
// terminal do not reach the guard, and keeps no descriptor of the program's
// but the socket (on GUARD_FD) and the standard error.
void detach(int socket) {
    setsid();
    for (int signal = 1; signal < NSIG; ++signal) {
        if (signal != SIGKILL && signal != SIGSTOP && signal != SIGCHLD) {
            ::signal(signal, SIG_IGN);
        }
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (socket != GUARD_FD) {
        dup2(socket, GUARD_FD);
    }
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    close_range(GUARD_FD + 1, ~0u, 0);
}

[[noreturn]] void guard(int socket, const char* displayName) {
    detach(socket);
    rename();
    XSetErrorHandler(ignoreXError);
    Display* display = XOpenDisplay(displayName);
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    DesktopState saved;
    if (display == nullptr || !XRRQueryExtension(display, &eventBase, &errorBase) ||
        !XRRQueryVersion(display, &major, &minor) || (major == 1 && minor < 2) ||
        !readState(display, DefaultRootWindow(display), saved)) {
        _exit(1);
    }
    if (write(GUARD_FD, &READY, 1) != 1) {
        _exit(1);
    }
    char word = 0;
    ssize_t got;
    do {
        got = read(GUARD_FD, &word, 1);
    } while (got < 0 && errno == EINTR);
    if (got == 1 && word == RESTORED) {
        _exit(0);
    }
    if (restoreState(display, DefaultRootWindow(display), saved)) {
        say("display guard: the program ended without restoring the display mode; restored it\n");
    }
    XCloseDisplay(display);
    _exit(0);
}

bool waitReady(int socket) {
    pollfd wait{socket, POLLIN, 0};
    int ready;
    do {
        ready = poll(&wait, 1, READY_TIMEOUT_MS);
    } while (ready < 0 && errno == EINTR);
    char word = 0;
    return ready == 1 && read(socket, &word, 1) == 1 && word == READY;
}

}  // namespace

DisplayGuard::~DisplayGuard() {
    // Without the word the guard checks the display and restores what
    // differs; nothing here waits for it.
    if (socket_ >= 0) {
        close(socket_);
    }
    if (pid_ > 0) {
        waitpid(pid_, nullptr, WNOHANG);
    }
}

bool DisplayGuard::start(const char* displayName) {
    if (active()) {
        return true;
    }
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        return false;
    }
    // The guard runs nothing of the program's but its own code, and before
    // the program has any GL context: the only other thread then is SDL's
    // timer, which holds no lock the guard takes.
    const pid_t pid = fork();
    if (pid < 0) {
        close(ends[0]);
        close(ends[1]);
        return false;
    }
    if (pid == 0) {
        guard(ends[1], displayName);
    }
    close(ends[1]);
    if (!waitReady(ends[0])) {
        close(ends[0]);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return false;
    }
    pid_ = pid;
    socket_ = ends[0];
    return true;
}

void DisplayGuard::dismiss() {
    if (!active()) {
        return;
    }
    const ssize_t sent = write(socket_, &RESTORED, 1);
    (void)sent;
    close(socket_);
    socket_ = -1;
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

}  // namespace platform
