#pragma once
// A loopback peer that plays a system controller, a router card or a generation-10 target for the link tests.
// It listens on 127.0.0.1 (port 0 picks a free one, so tests need no root) or serves an open file descriptor
// (the master side of a pseudo-terminal), splits what it receives into command lines, records every line and
// answers from a handler table keyed by command prefix (the longest registered prefix wins).
//
//     sim::SimPeer controller(sim::Role::Controller);
//     controller.Configure([](sim::SimState& s) { s.activeSetup = "SITE"; });
//     controller.SetReply(".&FOO", {".&FOO,1\r"});
//     controller.SetHandler(".&BAR,", [](const std::string& line, sim::SimState&) { return sim::Replies{".A\r"}; });
//     ASSERT_TRUE(controller.Listen());
//     link.ConnectToTargets(false, "127.0.0.1", "", controller.Port());
//
// Faults: stay silent, answer ".E" to everything, put ".&WAIT" before every answer, put a take notice from a panel
// (kTakeNotice, a route change the controller reports unasked) before every answer, send bad sums (handlers that
// send sums ask BadSums()), or drop the connection at the next line; each for every command or for one command
// prefix.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sim {

enum class Role
{
    Controller,
    RouterCard,
    Target
};
enum class Fault
{
    None,
    Silent,
    AnswerError,
    Busy,
    TakeNotice,
    BadSums,
    Drop
};

using Replies = std::vector<std::string>;

// What a controller says unasked when a panel takes source 3 to destination 5 on level A.
inline const std::string kTakeNotice = ".UA5,3\r";

// What the simulated device knows; handlers read and change it under the peer's lock.
struct SimState
{
    std::string activeSetup = "DEFSETUP";
    std::string cardStatus = "MAINCARD";
    std::string side = "LEFT";
    std::string scheduleState = "YES";
    std::string softwareVersion = "V2.10";
    std::string events = "NONE";
    std::string time = "13,45,07,MAR,2024";
    std::string tree = ">SETUPS>DEFSETUP<>SITE<<";
    std::string driveFree = "500";
    std::string driveTotal = "1000";
    std::string greeting;              // sent when a connection opens (".P\r" for a controller that prompts)
    std::vector<std::string> xptLines; // ".&XPTSET,..." lines before ".&XPTSET,DONE"
    // Engineering settings: the ".&<NAME>" answers and the thread report (one line per thread).
    std::string routers = "ON";
    std::string updates = "OFF";
    std::string localAddress = "192.0.2.10";
    std::string remoteAddress = "192.0.2.11";
    std::string trapAddress = "192.0.2.12";
    std::vector<std::string> threads{"MAIN", "PANELS"};
    bool eventNotify = false;
    int firedSalvo = 0;
    bool badSums = false;
};

using Handler = std::function<Replies(const std::string& line, SimState& state)>;

class SimPeer
{
public:
    explicit SimPeer(Role role = Role::Controller);
    ~SimPeer();
    SimPeer(const SimPeer&) = delete;
    SimPeer& operator=(const SimPeer&) = delete;

    // Listens on address:port (a loopback address; port 0: any free port) and serves every connection until
    // stopped.
    bool Listen(int port = 0, const std::string& address = "127.0.0.1");
    int Port() const { return m_port; }
    // Serves an open descriptor (not owned) instead of a socket, e.g. a pseudo-terminal's master side.
    bool ServeFd(int fd);
    void Stop();

    // Handler table. Lines are passed with their carriage return.
    void SetHandler(const std::string& prefix, Handler handler);
    void SetReply(const std::string& prefix, Replies replies);
    void RemoveHandler(const std::string& prefix);
    // The next `count` bytes are raw data, passed whole to `handler` as one line (for block transfers).
    void ExpectRaw(int count, Handler handler);

    // The next `times` answers to lines beginning with the prefix go out `ms` late. The peer answers in order,
    // as a busy controller does: whatever it is asked meanwhile is answered after the late answer.
    void SetDelay(const std::string& prefix, int ms, int times = 1);

    void SetFault(Fault fault, const std::string& prefix = {});
    void ClearFaults();
    bool BadSums(const std::string& line) const;

    void Configure(const std::function<void(SimState&)>& change);
    SimState State() const;

    std::vector<std::string> Lines() const;
    int CountLines(const std::string& prefix) const;
    void ClearLines();
    // Waits (at most timeoutMs) until `count` lines were received.
    bool WaitForLines(size_t count, int timeoutMs) const;
    int Connections() const { return m_connections.load(); }
    // Sends bytes to every open connection unasked.
    void SendRaw(const std::string& bytes);
    // Closes every open connection (the listener stays).
    void DropConnections();

    // Bytes as two letters each ('A' + high nibble, 'A' + low nibble) followed by the 8-bit sum in the same
    // form; `corrupt` spoils the sum.
    static std::string EncodeLetters(const std::vector<uint8_t>& bytes, bool corrupt = false);

private:
    struct Client
    {
        int fd;
        bool owned;
        std::string pending;
    };
    void Run();
    void InstallDefaults();
    void HandleInput(Client& client, const char* data, size_t size, bool& drop);
    Replies Dispatch(const std::string& line, bool& drop);
    void WriteAll(int fd, const std::string& bytes);
    Fault FaultFor(const std::string& line) const;

    Role m_role;
    mutable std::mutex m_lock;
    mutable std::condition_variable m_lineArrived;
    std::map<std::string, Handler> m_handlers;
    std::map<std::string, Fault> m_faults; // "" applies to every command
    struct Delay
    {
        int ms;
        int times;
    };
    std::map<std::string, Delay> m_delays;
    SimState m_state;
    std::vector<std::string> m_lines;
    int m_rawExpected = 0;
    std::string m_raw;
    Handler m_rawHandler;

    int m_listenFd = -1;
    int m_port = 0;
    int m_wakePipe[2] = {-1, -1};
    std::vector<Client> m_clients;
    std::vector<Client> m_newClients;
    bool m_dropAll = false;
    std::string m_unasked;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    std::thread m_thread;
};

} // namespace sim
