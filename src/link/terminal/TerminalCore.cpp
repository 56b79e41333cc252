/*
 * Supplies the clock, stamp formatting, log writing, clear-screen detection, hex display lines and
 * protocol list of the terminal, none of it tied to the window. CTerminalLog::Write drives the
 * main path: it asks its stamper which stamps precede the chunk, writes the stamps and then the
 * chunk, and on every 101st chunk across all logs checks the file size. When the file has grown
 * past the limit, it closes the file and opens a fresh one at RotationPath. The stamp functions
 * take a std::tm from the clock, so a test clock fixes every stamp.
 */
#include "link/terminal/TerminalCore.h"

#include "framework/Profile.h"
#include "link/options/CommsProfile.h"

#include <atomic>
#include <chrono>

using namespace fw;

namespace links::terminal {
namespace {

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

std::string MonthName(int month)
{
    // tm_mon counts from 0, so 2 gives "March"; a month outside 0 to 11 yields an empty name
    // rather than reading past the table.
    return month >= 0 && month < 12 ? kMonths[month] : "";
}

// One counter for every log in the program, not one per log; ResetChunkCounter sets it back to
// zero.
std::atomic<int> g_chunkCounter{0};

} // namespace

int64_t SystemClock::NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::tm SystemClock::ToLocal(int64_t seconds)
{
    std::tm t{};
    const std::time_t value = static_cast<std::time_t>(seconds);
    localtime_r(&value, &t);
    return t;
}

StampSettings LoadStampSettings(fw::Profile& profile)
{
    StampSettings s;
    s.stampChar =
        profile.GetInt(links::comms::kSection, links::comms::kTimeStampChar, links::comms::kDefaultTimeStampChar);
    s.delta =
        profile.GetInt(links::comms::kSection, links::comms::kTimeStampDelta, links::comms::kDefaultTimeStampDelta);
    s.limitLogLength =
        profile.GetInt(links::comms::kSection, links::comms::kLimitLogLength, links::comms::kDefaultLimitLogLength);
    s.standard = profile.GetInt(links::comms::kSection, links::comms::kStandard, links::comms::kDefaultStandard);
    return s;
}

std::string DateStamp(const std::tm& t)
{
    char text[64];
    std::snprintf(text, sizeof text, "<%02d %s %04d>", t.tm_mday, MonthName(t.tm_mon).c_str(), t.tm_year + 1900);
    return text;
}

std::string TimeStamp(const std::tm& t)
{
    char text[32];
    std::snprintf(text, sizeof text, "<%02d:%02d:%02d>", t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

std::string FrameStamp(const std::tm& t, int milliseconds, int standard)
{
    // At 25 the frame is milliseconds / 40, so 999 ms gives frame 24; otherwise 999 * 10 / 333
    // gives 30.
    const int frame = standard == 25 ? milliseconds / 40 : milliseconds * 10 / 333;
    char text[32];
    std::snprintf(text, sizeof text, "<%02d:%02d:%02d:%02d>", t.tm_hour, t.tm_min, t.tm_sec, frame);
    return text;
}

std::string RotationName(const std::tm& t)
{
    char text[32];
    // Day without padding, first three letters of the month, two-digit year, then a dot and the
    // two-digit hour.
    std::snprintf(text, sizeof text, "%d%s%02d.%02d", t.tm_mday, MonthName(t.tm_mon).substr(0, 3).c_str(),
                  t.tm_year % 100, t.tm_hour);
    return text;
}

CTerminalStamper::CTerminalStamper(IClock& clock, const StampSettings& settings) : m_clock(clock), m_settings(settings)
{
    // The gap to now starts equal to delta, and StampsFor needs a gap greater than delta, so the
    // first time stamp comes once the clock's second has moved on.
    m_lastStamp = m_clock.NowMs() / 1000 - m_settings.delta;
}

std::string CTerminalStamper::StampsFor(const std::string& chunk)
{
    std::string stamps;
    if (m_settings.delta == -1) return stamps;
    for (size_t i = 0; i < chunk.size(); ++i) {
        // Only the low 8 bits of stampChar are compared with each byte.
        if (m_settings.stampChar != 0 && static_cast<uint8_t>(chunk[i]) != (m_settings.stampChar & 0xFF)) continue;
        const int64_t nowMs = m_clock.NowMs();
        const int64_t now = nowMs / 1000;
        // With delta 1, only a chunk's first byte gets a frame stamp. Because m_lastStamp becomes
        // now, later bytes of the same chunk take the else branch and stamp only if more than a
        // second has passed.
        if (m_settings.delta == 1 && i == 0) {
            stamps += FrameStamp(m_clock.ToLocal(now), static_cast<int>(nowMs % 1000), m_settings.standard);
            m_lastStamp = now;
        } else if (now - m_lastStamp > static_cast<int64_t>(m_settings.delta)) {
            const std::tm local = m_clock.ToLocal(now);
            // A date stamp goes before the time stamp only when the day of the month differs from
            // the previous stamp's.
            if (local.tm_mday != m_clock.ToLocal(m_lastStamp).tm_mday) stamps += DateStamp(local);
            stamps += TimeStamp(local);
            m_lastStamp = now;
        }
    }
    return stamps;
}

CTerminalLog::CTerminalLog(IClock& clock, const StampSettings& settings)
    : m_clock(clock), m_settings(settings), m_stamper(clock, settings)
{
}

CTerminalLog::~CTerminalLog()
{
    Close();
}

bool CTerminalLog::Open(const std::filesystem::path& path)
{
    Close();
    // m_path changes only when the file opens, so a failed Open leaves the old path and no open
    // file.
    m_file = std::fopen(path.c_str(), "w+b");
    if (m_file) m_path = path;
    return m_file != nullptr;
}

void CTerminalLog::Close()
{
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
}

void CTerminalLog::ResetChunkCounter()
{
    g_chunkCounter = 0;
}

std::filesystem::path CTerminalLog::RotationPath() const
{
    const std::filesystem::path folder = m_path.parent_path();
    const std::string name = RotationName(m_clock.ToLocal(m_clock.NowMs() / 1000));
    std::filesystem::path candidate = folder / name;
    std::error_code error;
    for (int n = 2; std::filesystem::exists(candidate, error) && n < 1000; ++n)
        candidate = folder / (name + "_" + std::to_string(n));
    return candidate;
}

bool CTerminalLog::Write(const std::string& chunk)
{
    if (!m_file) return false;
    const std::string stamps = m_stamper.StampsFor(chunk);
    std::fwrite(stamps.data(), 1, stamps.size(), m_file);
    std::fwrite(chunk.data(), 1, chunk.size(), m_file);
    // Flushing puts the bytes on disk, so file_size below counts this chunk.
    std::fflush(m_file);
    if (m_settings.limitLogLength == 0) return true;
    // The pre-increment lets 100 chunks pass; the 101st goes on to the size check and resets the
    // counter.
    if (++g_chunkCounter <= kChunksPerLengthCheck) return true;
    g_chunkCounter = 0;
    std::error_code error;
    const auto size = std::filesystem::file_size(m_path, error);
    // A size that cannot be read, or a log without a folder, keeps writing to the same file.
    if (error || static_cast<int64_t>(size) <= kRotateBytes || !m_path.has_parent_path()) return true;
    const std::filesystem::path next = RotationPath();
    Close();
    // When the rotated file cannot be created, the log stays closed and every later Write returns
    // false.
    return Open(next);
}

bool CClearScreenDetector::Feed(uint8_t byte)
{
    switch (m_state) {
    case 0:
        m_state = byte == 27 ? 1 : 0;
        return false;
    case 1:
        m_state = byte == '[' ? 2 : 0;
        return false;
    case 2:
        m_state = byte == '2' ? 3 : 0;
        return false;
    default:
        m_state = 0;
        return byte == 'J';
    }
}

std::string CHexLineFormatter::Format(uint8_t byte, bool& lineEnded)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text{kDigits[byte >> 4], kDigits[byte & 0x0F]};
    // The 21st byte ends the line with '\r' in place of the blank and restarts the count.
    lineEnded = ++m_count >= kBytesPerLine;
    if (lineEnded) m_count = 0;
    text += lineEnded ? '\r' : ' ';
    return text;
}

std::vector<std::string> BuildProtocolList(fw::Profile& profile)
{
    std::vector<std::string> entries;
    for (int i = 0; i < 100; ++i) {
        const std::string section = profile.GetString("Protocols", std::to_string(i), "EMPTY");
        // A key whose value is literally "EMPTY" ends the list just as a missing key does.
        if (section == "EMPTY") break;
        const std::string name = profile.GetString(section, "Name", "EMPTY");
        if (name == "EMPTY") continue;
        entries.push_back("-" + std::to_string(i + 1) + "  " + name);
    }
    entries.push_back(kDatamanEntry);
    return entries;
}

} // namespace links::terminal
