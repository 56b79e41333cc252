#pragma once
// The parts of the PC communications terminal that are not the window: the clock behind its time stamps, the
// stamps written into the log before each received chunk, the log file with its rotation, the clear-screen
// sequence, the hexadecimal display lines and the protocol list read from the profile.

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fw {
class Profile;
}

namespace links::terminal {

// Local time for the stamps, behind an interface so that tests can fix it.
class IClock
{
public:
    virtual ~IClock() = default;
    // Milliseconds since the epoch.
    virtual int64_t NowMs() = 0;
    // The local calendar time of a moment in seconds since the epoch.
    virtual std::tm ToLocal(int64_t seconds) = 0;
};
class SystemClock : public IClock
{
public:
    int64_t NowMs() override;
    std::tm ToLocal(int64_t seconds) override;
};

// "Communications" keys of the terminal.
struct StampSettings
{
    int stampChar = 0;      // "TimeStampChar": 0 any byte, else only this byte triggers a stamp
    int delta = -1;         // "TimeStampDelta": -1 none, 1 frame stamp per chunk, else seconds between stamps
    int limitLogLength = 0; // "LimitLogLength": non-zero rotates the log past kRotateBytes
    int standard = 25;      // "Standard": 25 gives 40 ms frames, else 33.3 ms
};
StampSettings LoadStampSettings(fw::Profile& profile);

class CTerminalStamper
{
public:
    // The last stamp starts `delta` seconds before now.
    CTerminalStamper(IClock& clock, const StampSettings& settings);
    // The stamps that precede a received chunk in the log (empty when none is due).
    std::string StampsFor(const std::string& chunk);

private:
    IClock& m_clock;
    StampSettings m_settings;
    int64_t m_lastStamp = 0; // seconds
};

// "<%d %B %Y>", "<%H:%M:%S>", "<hh:mm:ss:ff>" and the rotated log's name "%d%b%y.%H", in the C locale.
std::string DateStamp(const std::tm& t);
std::string TimeStamp(const std::tm& t);
std::string FrameStamp(const std::tm& t, int milliseconds, int standard);
std::string RotationName(const std::tm& t);

inline constexpr int64_t kRotateBytes = 1300000;
inline constexpr int kChunksPerLengthCheck = 100;

// The log of received bytes. Created anew (an existing file is emptied).
class CTerminalLog
{
public:
    CTerminalLog(IClock& clock, const StampSettings& settings);
    ~CTerminalLog();
    bool Open(const std::filesystem::path& path);
    void Close();
    bool IsOpen() const { return m_file != nullptr; }
    const std::filesystem::path& Path() const { return m_path; }

    // Writes the chunk's stamps and bytes, then applies the length rule. False when logging stopped (a rotated
    // log could not be created).
    bool Write(const std::string& chunk);

    // The path a rotation moves to: the current log's folder and the local time's name; a name already taken
    // (a second rotation within the hour) gets "_2", "_3", ... so no earlier log is emptied.
    std::filesystem::path RotationPath() const;

    // The chunk counter shared by every log of the program (the length is checked on every 101st chunk).
    static void ResetChunkCounter();

private:
    IClock& m_clock;
    StampSettings m_settings;
    CTerminalStamper m_stamper;
    std::FILE* m_file = nullptr;
    std::filesystem::path m_path;
};

// ESC "[" "2" "J" in succession clears the display (text mode only).
class CClearScreenDetector
{
public:
    // True when this byte completes the sequence.
    bool Feed(uint8_t byte);
    void Reset() { m_state = 0; }
    int State() const { return m_state; }

private:
    int m_state = 0;
};

// Two upper-case digits and a blank per byte; the 21st byte of a line ends it with a carriage return instead.
class CHexLineFormatter
{
public:
    static constexpr int kBytesPerLine = 21;
    // The text shown for the byte; lineEnded tells that the line broke after it.
    std::string Format(uint8_t byte, bool& lineEnded);
    void Restart() { m_count = 0; }

private:
    int m_count = 0;
};

inline constexpr const char* kDatamanEntry = "Dataman S4 Prom Programmer";
// "Protocols"/"0" to "99" (stopping at the first missing one), each naming a section whose "Name" gives the entry
// "-<i+1>  <name>"; sections without a name are skipped and keep their numbers. The Dataman entry comes last.
std::vector<std::string> BuildProtocolList(fw::Profile& profile);

} // namespace links::terminal
