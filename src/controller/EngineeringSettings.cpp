/*
 * Builds the text commands the engineering window sends to the system controller, after checking
 * any typed address or chosen thread name. It also reads the controller's current settings and
 * thread names through a CScInterface link. Every function in eng only builds or parses strings,
 * except ReadSettings and ReadSetupName, which talk on the link. ReadSettings asks its further
 * questions only when its poll is answered with ".A\r". EngineeringTerminal keeps the terminal's
 * text and cuts ten lines at a time from the front once the text grows past its limit.
 */
#include "controller/EngineeringSettings.h"

#include "link/controller/ScInterface.h"

#include <cstdio>
#include <cstdlib>

using namespace links;

namespace controller {

const std::vector<LogRecordType>& LogRecordTypes()
{
    static const std::vector<LogRecordType> types{
        {"RECORD_SETUP", 8},      {"RECORD_ROUTING", 9}, {"RECORD_FILEACTIONS", 10}, {"RECORD_INFORMATION", 11},
        {"RECORD_IMPORTANT", 12}, {"RECORD_TCPIP", 13},  {"RECORD_DUALCARD", 14},    {"RECORD_SNMP", 15},
        {"RECORD_TCPCOMMS", 16},  {"RECORD_DEBUG", 30}};
    return types;
}

namespace eng {

std::string Switch(const char* word, bool on)
{
    // For example, Switch("ROUTERS", true) gives ".$ROUTERS,ON".
    return std::string(".$") + word + (on ? ",ON" : ",OFF");
}

std::string Dos(bool on)
{
    return on ? ".$DOS" : "X";
}

std::optional<std::string> Address(const char* word, const std::string& text)
{
    // A part is left at -1 only when the text runs out before four fields, and the range check
    // below then rejects it: "10.0.0" breaks out at the fourth field with parts[3] still -1.
    int parts[4] = {-1, -1, -1, -1};
    size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        if (start > text.size()) break;
        size_t dot = text.find('.', start);
        const std::string field = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // Setting start one past the end marks that the last field has been taken. A text ending
        // in a dot, such as "1.2.3.", leaves an empty fourth field, which is rejected.
        start = dot == std::string::npos ? text.size() + 1 : dot + 1;
        // At most three digits keeps atoi at or below 999, so the 0-255 check decides; signs,
        // spaces and empty fields fail here.
        if (field.empty() || field.size() > 3 || field.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        parts[i] = std::atoi(field.c_str());
    }
    // After four fields, start still inside the text means another dot followed: "1.2.3.4.5" and
    // "1.2.3.4." are both rejected.
    if (start <= text.size()) return std::nullopt; // a fifth field
    for (int part : parts)
        if (part < 0 || part > 255) return std::nullopt;
    char command[64];
    std::snprintf(command, sizeof command, ".$%s,%d.%d.%d.%d", word, parts[0], parts[1], parts[2], parts[3]);
    return std::string(command);
}

std::optional<std::string> ThreadLogging(const std::string& name)
{
    if (name.empty()) return std::nullopt;
    return ".$LOGOR," + name;
}

std::optional<std::string> ThreadInfo(const std::string& name)
{
    if (name.empty()) return std::nullopt;
    return ".$DUMP," + name + ",99";
}

std::vector<std::string> LogPort(uint32_t listed, uint32_t selected, bool& logHere)
{
    std::vector<std::string> commands;
    logHere = false;
    // Emits one command per set bit of listed. Example: listed 0b1100 and selected 0b0100 give
    // ".$LOGPORT,2,1" and ".$LOGPORT,3,0", and logHere is true.
    for (int type = 0; type < 32; ++type) {
        const uint32_t bit = 1u << type;
        if (!(listed & bit)) continue;
        const bool on = (selected & bit) != 0;
        commands.push_back(".$LOGPORT," + std::to_string(type) + (on ? ",1" : ",0"));
        logHere = logHere || on;
    }
    return commands;
}

std::optional<std::string> ThreadName(const std::string& reply)
{
    static const std::string prefix = ".&THREADUSE,";
    const size_t at = reply.find(prefix);
    if (at == std::string::npos) return std::nullopt;
    // The name is the second field after the prefix. Example: ".&THREADUSE,3,Router,12\r" leaves
    // "3,Router,12\r", then "Router,12\r", then the name "Router".
    std::string rest = reply.substr(at + prefix.size());
    if (rest.find("COUNT") != std::string::npos) return std::nullopt;
    const size_t comma = rest.find(',');
    if (comma == std::string::npos) return std::nullopt;
    rest = rest.substr(comma + 1);
    std::string name = rest.substr(0, rest.find_first_of(",\r\n"));
    // Names are capped at 50 characters.
    if (name.size() > 50) name.resize(50);
    if (name.empty()) return std::nullopt;
    return name;
}

std::optional<std::string> ReadSetupName(CScInterface& link)
{
    std::string value;
    // Asks with 500 as the wait passed to the link; an unanswered question gives nothing rather
    // than an empty name.
    if (!link.SendServerCommand("SETUPIS", &value, "SETUP", 500)) return std::nullopt;
    return value;
}

EngineeringValues ReadSettings(CScInterface& link)
{
    EngineeringValues values;
    std::string reply;
    // The poll is sent twice and only the second reply is checked. On any other reply, values.read
    // stays false and every field keeps its default.
    link.SendString(".#01\r");
    link.ReadReply(reply, 50);
    link.SendString(".#01\r");
    link.ReadReply(reply, 50);
    if (reply != ".A\r") return values;
    values.read = true;
    // An unanswered question leaves its target unchanged, so addresses stay empty and routers and
    // updates stay false.
    auto ask = [&link](const char* name, std::string& into) {
        std::string value;
        if (link.SendServerCommand(name, &value, "", 500)) into = value;
    };
    std::string routers, updates;
    ask("ROUTERS", routers);
    ask("UPDATES", updates);
    values.routers = routers == "ON";
    values.updates = updates == "ON";
    ask("LOCALTCPIP", values.localAddress);
    ask("REMOTETCPIP", values.remoteAddress);
    ask("TRAPTCPIP", values.trapAddress);
    if (auto name = ReadSetupName(link)) values.setupName = *name;
    // Discards input still waiting from the setting questions, so that only replies to the thread
    // report are parsed as thread lines.
    link.FlushInput();
    link.SendString(".$THREADUSE,NOSYS\r");
    // Bounded: a controller that keeps talking cannot keep the window from opening.
    for (int lines = 0; lines < 1000 && link.ReadReply(reply, 250) > 0; ++lines)
        if (auto name = ThreadName(reply)) values.threads.push_back(*name);
    return values;
}

} // namespace eng

bool EngineeringTerminal::Append(char c)
{
    // Each character is kept; cutting is considered only when c is '\r'.
    m_text.push_back(c);
    if (c != '\r') return false;
    const size_t lineStart = m_text.size(); // the new current line starts after the carriage return
    if (lineStart <= kLimit) return false;
    // Cut the first ten lines.
    size_t at = 0;
    // Cutting needs ten carriage returns; with fewer lines nothing is cut and false is returned.
    for (int line = 0; line < 10; ++line) {
        size_t next = m_text.find('\r', at);
        if (next == std::string::npos) return false;
        at = next + 1;
    }
    // Erases through the tenth '\r', so the kept text still starts at a line boundary.
    m_text.erase(0, at);
    return true;
}

} // namespace controller
