#pragma once
// The system controller's engineering settings: the command each button of the engineering window sends, the
// checks made before sending, and the settings and thread names read from the controller when it opens.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace links {
class CScInterface;
}

namespace controller {

// The controller's log record types, in the order the logging chooser lists them.
struct LogRecordType
{
    const char* name;
    int type;
};
const std::vector<LogRecordType>& LogRecordTypes();

// What the controller reported when the window opened; read is false when it did not answer the poll.
struct EngineeringValues
{
    bool read = false;
    bool routers = false;
    bool updates = false;
    std::string localAddress;
    std::string remoteAddress;
    std::string trapAddress;
    std::string setupName;
    std::vector<std::string> threads;
};

namespace eng {

inline constexpr const char* kInvalidAddress =
    "The TCP/IP address is invalid\nEnter a valid address such as 192.0.2.100";
inline constexpr const char* kOffAirQuestion =
    "Engineering Settings should only be changed when\n\nthe Ordel is OFF-AIR.\n\nContinue?\n";
inline constexpr const char* kUnlockQuestion =
    "Are you sure you wish to UNLOCK all destinations.\nThis operation cannot be undone!";

// ".$<word>,ON" or ".$<word>,OFF" (ROUTERS, UPDATES, LOGHERE).
std::string Switch(const char* word, bool on);
// ".$DOS" when ticked, the single "X" that leaves it when not.
std::string Dos(bool on);
// ".$<word>,a.b.c.d" (LOCALTCPIP, REMOTETCPIP, TRAPTCPIP) for a text of four numbers 0-255 split at ".";
// nothing for any other text.
std::optional<std::string> Address(const char* word, const std::string& text);
// ".$LOGOR,<name>" and ".$DUMP,<name>,99"; nothing for an empty name (no thread chosen).
std::optional<std::string> ThreadLogging(const std::string& name);
std::optional<std::string> ThreadInfo(const std::string& name);
// One ".$LOGPORT,<type>,<0|1>" per listed type bit, lowest first; logHere is set when a selected type was listed.
std::vector<std::string> LogPort(uint32_t listed, uint32_t selected, bool& logHere);
// The thread name of one reply to the thread report, or nothing (no prefix, a COUNT line, an empty name).
std::optional<std::string> ThreadName(const std::string& reply);

// Polls twice, then asks for each setting and the thread names.
EngineeringValues ReadSettings(links::CScInterface& link);
// The active setup's name ("SETUPIS", answered under "SETUP"), or nothing without an answer.
std::optional<std::string> ReadSetupName(links::CScInterface& link);

} // namespace eng

// The terminal's text: what was shown, cut back by its first ten lines once it runs past 22000 characters.
class EngineeringTerminal
{
public:
    static constexpr size_t kLimit = 22000;
    // Appends one character; true when the text was cut back.
    bool Append(char c);
    void Clear() { m_text.clear(); }
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};

} // namespace controller
