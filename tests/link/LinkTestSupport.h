#pragma once
// Helpers of the link tests: a throw-away profile file, a pseudo-terminal pair standing in for a serial line,
// and a recorder of port notices.

#include "link/ports/PortNotify.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace linktest {

// Points the program's profile at a fresh file for the lifetime of the object.
class TempProfile
{
public:
    TempProfile();
    ~TempProfile();
    void Write(const std::string& key, const std::string& value, const std::string& section = "Communications");
    void Write(const std::string& key, int value, const std::string& section = "Communications");
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_dir;
    std::filesystem::path m_path;
    std::string m_previous;
    bool m_hadPrevious = false;
};

// A pseudo-terminal: the test holds the master side, the port under test opens the slave device.
class Pty
{
public:
    Pty();
    ~Pty();
    bool Ok() const { return m_master >= 0; }
    int Master() const { return m_master; }
    const std::string& SlavePath() const { return m_slavePath; }
    // Writes all bytes to the master side.
    bool Send(const std::string& bytes);
    // Reads from the master side until `count` bytes came or the time is up.
    std::string Receive(size_t count, int timeoutMs);

private:
    int m_master = -1;
    int m_slaveHold = -1; // keeps the line open between the port's close and reopen
    std::string m_slavePath;
};

// Collects port notices from any thread.
class NoticeRecorder
{
public:
    links::PortNotify Callback();
    std::vector<std::tuple<unsigned, unsigned, int>> Notices() const;
    int Count(unsigned message) const;
    bool WaitFor(unsigned message, int count, int timeoutMs) const;

private:
    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    std::vector<std::tuple<unsigned, unsigned, int>> m_notices;
};

// A loopback TCP port on which nothing listens.
int UnusedPort();

// Milliseconds spent by `body`.
template <typename F> long long ElapsedMs(F&& body)
{
    auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

} // namespace linktest
