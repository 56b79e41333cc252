/*
 * Checks that the path exists with stat, starts xdg-open on it with posix_spawnp, then polls the
 * child without blocking until the report window ends. An exit within that window becomes a
 * message, empty for exit code 0. A child still running at the deadline counts as success and is
 * handed to a detached thread that waits for it, so it does not stay a zombie.
 */
#include "framework/DesktopViewer.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace fw {

namespace {

// With the 20 ms poll step, the child's state is checked about 100 times before it is left
// running.
constexpr auto kReportWindow = std::chrono::seconds(2);
constexpr auto kPollStep = std::chrono::milliseconds(20);

// xdg-open's documented exit codes.
std::string ExitReason(int code)
{
    switch (code) {
    case 1:
        return "xdg-open did not understand its command line";
    case 2:
        return "the file does not exist";
    case 3:
        return "no application to open it was found (xdg-open: a required tool is missing)";
    case 4:
        return "the application that should open it failed";
    default:
        return "xdg-open ended with exit code " + std::to_string(code);
    }
}

} // namespace

std::string OpenWithDefaultViewer(const std::string& path)
{
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) != 0) return std::strerror(errno);

    std::string program = "xdg-open";
    std::string argument = path;
    // posix_spawnp takes non-const char pointers, so argv points into local copies that must
    // outlive the spawn call.
    std::vector<char*> argv{program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ); error != 0)
        return "xdg-open could not be started: " + std::string(std::strerror(error));

    // Some desktops keep xdg-open running for as long as the viewer is open: wait only long enough to hear of a
    // failure, then leave the child to a thread that collects it.
    const auto deadline = std::chrono::steady_clock::now() + kReportWindow;
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            // Exit code 0 gives the empty string; for example, code 2 maps through ExitReason to
            // "the file does not exist".
            if (WIFEXITED(status)) return WEXITSTATUS(status) == 0 ? std::string() : ExitReason(WEXITSTATUS(status));
            return "xdg-open was stopped by signal " + std::to_string(WTERMSIG(status));
        }
        // A result of 0 means the child is still running; EINTR is retried on the next pass.
        if (done < 0 && errno != EINTR) return "xdg-open could not be watched: " + std::string(std::strerror(errno));
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(kPollStep);
    }
    std::thread([pid] {
        int status = 0;
        // Only EINTR is retried; any other waitpid error ends the thread.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return {};
}

} // namespace fw
