#include "platform/window/message_box.h"

#include <SDL.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {
MessageBoxHook& hookSlot()
{
    static MessageBoxHook hook;
    return hook;
}

bool boxesSuppressed()
{
    const char* mode = std::getenv("BREL_MESSAGE_BOX");
    return mode != nullptr && std::strcmp(mode, "stderr") == 0;
}

// Shared with the box's process (a page mapped before it is forked): the process tells its
// id here, and reads whether the boxes were dismissed while it was being made.
struct BoxProcess {
    std::atomic<pid_t> pid{0};
    std::atomic<int> dismissed{0};
};
static_assert(std::atomic<pid_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

BoxProcess* boxProcess = nullptr;
volatile std::sig_atomic_t dismissedHere = 0;   // also when no page could be had
volatile std::sig_atomic_t boxOpening = 0;      // a fork now is the box's process
pid_t boxOwner = 0;

// Runs in every child forked while a box is being shown: the display library's box process
// (or the helper program it starts). It must not outlive us, must not answer our stop
// signals with our handlers, and must not open a box after we were told to stop.
void prepareBoxProcess()
{
    if (boxOpening == 0)
        return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != boxOwner)
        _exit(1);   // we were gone before the line above
    for (int signal = 1; signal < NSIG; ++signal) {
        struct sigaction old = {};
        if (signal == SIGKILL || signal == SIGSTOP || sigaction(signal, nullptr, &old) != 0)
            continue;
        if (old.sa_handler != SIG_DFL && old.sa_handler != SIG_IGN)
            std::signal(signal, SIG_DFL);
    }
    if (boxProcess != nullptr) {
        boxProcess->pid.store(getpid());
        if (boxProcess->dismissed.load() != 0)
            _exit(1);
    }
}

void prepareBoxes()
{
    static const bool prepared = [] {
        void* page = mmap(nullptr, sizeof(BoxProcess), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (page != MAP_FAILED)
            boxProcess = new (page) BoxProcess();
        pthread_atfork(nullptr, nullptr, prepareBoxProcess);
        return true;
    }();
    (void)prepared;
}

bool dismissed()
{
    return dismissedHere != 0 || (boxProcess != nullptr && boxProcess->dismissed.load() != 0);
}
} // namespace

void setMessageBoxHook(MessageBoxHook hook)
{
    hookSlot() = std::move(hook);
}

void dismissMessageBoxes()
{
    dismissedHere = 1;
    if (boxProcess == nullptr)
        return;
    boxProcess->dismissed.store(1);
    const pid_t pid = boxProcess->pid.load();
    if (pid <= 0)
        return;
    // Only a child of ours not yet waited for: its id cannot have passed to another process.
    siginfo_t info = {};
    if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0)
        kill(pid, SIGKILL);
}

void showMessageBox(SDL_Window* owner, const std::string& caption, const std::string& text)
{
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    if (hookSlot()) {
        hookSlot()(caption, text);
        return;
    }
    if (boxesSuppressed() || dismissed())
        return;
    prepareBoxes();
    boxOwner = getpid();
    boxOpening = 1;
    // A box that cannot be shown (no display) has already been said on standard error.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), owner);
    boxOpening = 0;
    if (boxProcess != nullptr)
        boxProcess->pid.store(0);
}

} // namespace platform
