#pragma once
// A router card holding memory, for the router download tests: block mode (".*" commands with their checks and
// the djb2 verification), legacy 8-byte record writes (".!"), memory reads (".?"), the ".#" download commands
// and the on-line change notices. It serves one loopback TCP connection at a time, or an open descriptor such as
// a pseudo-terminal's master side, and records every command line (raw blocks are recorded as "<raw N>").

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sim {

class RouterCardSim
{
public:
    static constexpr uint32_t kMemorySize = 0x20000;

    struct Script
    {
        bool blockMode = true;         // answers ".*A" with ".A"
        int refuseBlocks = 0;          // how many ".*R" are answered ".ER" before the first ".AR"
        bool silent56 = false;         // never answers ".#56"
        int version = 106;             // answer to ".#00"
        bool extended = true;          // accepts ".#2"
        bool wrongHash = false;        // spoils the verification answer
        int corruptReadAt = -1;        // a memory read of this address answers a changed byte
        bool silentNotices = false;    // never acknowledges ".#4x"
        bool answerPoll = true;        // ".#01"
        bool silentAfterBlock = false; // takes blocks without a word
        int keepWaiting = 0;           // ".*Y" replies (each a moment apart) before every ".AD" and ".AW"
    };

    RouterCardSim();
    ~RouterCardSim();
    RouterCardSim(const RouterCardSim&) = delete;
    RouterCardSim& operator=(const RouterCardSim&) = delete;

    bool Listen(); // 127.0.0.1, any free port
    int Port() const { return m_port; }
    bool ServeFd(int fd); // not owned
    void Stop();

    void SetScript(const Script& script);
    void SetMemory(const std::vector<uint8_t>& bytes);
    std::vector<uint8_t> Memory(uint32_t length) const;
    std::vector<std::string> Lines() const;
    int CountLines(const std::string& prefix) const;
    // For a line the program sends last and waits no answer for: it may still be on its way when the program
    // returns. True once `count` lines start with `prefix`.
    bool WaitForLines(const std::string& prefix, int count, int timeoutMs = 5000) const;
    void ClearLines();
    uint64_t BytesReceived() const { return m_bytesIn.load(); }

private:
    void Run();
    void Feed(const char* data, size_t size, std::vector<std::string>& out);
    std::string Answer(const std::string& line);

    mutable std::mutex m_lock;
    Script m_script;
    std::vector<uint8_t> m_memory;
    std::vector<uint8_t> m_block;
    std::vector<std::string> m_lines;
    std::string m_pending;
    uint32_t m_rawExpected = 0;
    int m_refused = 0;
    bool m_extendedOn = false;

    int m_listenFd = -1;
    int m_clientFd = -1;
    bool m_ownsClient = false;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<uint64_t> m_bytesIn{0};
    std::thread m_thread;
};

} // namespace sim
