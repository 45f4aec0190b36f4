/*
 * Runs a private pulseaudio server for tests, with a null sink and a native-protocol socket inside
 * a temporary folder of its own. start makes the folder, builds the child's environment and
 * arguments, then forks and execs. It then waits until the socket appears. stop ends the process
 * and removes the folder; start calls it on failure and the destructor calls it as well.
 */
#include "private_sound_server.h"

#include "support/sanitizers.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace testing_support {

PrivateSoundServer::~PrivateSoundServer()
{
    stop();
}

bool PrivateSoundServer::start()
{
    // mkdtemp replaces the X's in place, so the pattern must be a modifiable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "brel-sound-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return false;
    folder_ = pattern;
    const std::string socket = (folder_ / "native").string();
    const std::string protocol = "module-native-protocol-unix auth-anonymous=1 socket=" + socket;
    // Its configuration, cookie and runtime files stay in the server's own folder; the
    // environment is made before the fork, where only exec may follow.
    std::vector<std::string> environment;
    // Returns true for entries that begin with one of these names; those entries are dropped from
    // the inherited environment.
    const auto setHere = [](const std::string& entry) {
        for (const char* own : {"HOME=", "XDG_RUNTIME_DIR=", "XDG_CONFIG_HOME=", "DISPLAY="})
            if (entry.rfind(own, 0) == 0)
                return true;
        return false;
    };
    for (char** e = environ; *e; ++e)
        if (!setHere(*e))
            environment.push_back(*e);
    // DISPLAY is dropped and not set again, while the other three point at the server's folder.
    for (const char* own : {"HOME=", "XDG_RUNTIME_DIR=", "XDG_CONFIG_HOME="})
        environment.push_back(own + folder_.string());
    // envp and argv point into the strings held by environment and args, so those vectors must
    // stay alive until the exec.
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = {"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                                     "--use-pid-file=no", "-L", "module-null-sink sink_name=silence",
                                     "-L", protocol};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        // The server's standard output and error are sent to /dev/null.
        const int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        execvpe("pulseaudio", argv.data(), envp.data());
        // Reached only when exec failed; 127 is the exit status for that case.
        _exit(127);
    }
    pid_ = pid;
    // Polls every 20 ms until the socket file exists, the child exits, or the deadline passes.
    const auto deadline = std::chrono::steady_clock::now() + testing_support::generous(std::chrono::seconds(10));
    while (std::chrono::steady_clock::now() < deadline) {
        std::error_code ignored;
        if (std::filesystem::exists(socket, ignored))
            return true;
        int status = 0;
        // The server has already exited and been reaped, so pid_ is cleared and stop neither
        // signals nor waits on it.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // On a timeout or an early exit, stop ends any process still running and removes the folder.
    stop();
    return false;
}

void PrivateSoundServer::stop()
{
    // Each step checks its state and then clears it, so a second call, such as the destructor's
    // after an explicit stop, does nothing.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    if (!folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        folder_.clear();
    }
}

} // namespace testing_support
