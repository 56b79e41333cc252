// The named commands of the controller link.
#include "link/controller/ScInterface.h"

#include "framework/Prompt.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <thread>

using namespace fw;

namespace links {

namespace {

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool EqualNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && Upper(a) == Upper(b);
}

std::string TrimRight(std::string text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

// A name that goes into a command line must stay one field of one line.
bool IsSafeName(const std::string& name)
{
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
}

std::vector<std::string> SplitFields(const std::string& text, char separator = ',')
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        auto at = text.find(separator, start);
        fields.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return fields;
}

// A decimal field of a reply: `empty` when it holds no digits, clamped into int range.
long long ParseField(const std::string& field, long long empty)
{
    size_t i = 0;
    while (i < field.size() && std::isspace(static_cast<unsigned char>(field[i])))
        ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '-' || field[i] == '+')) negative = field[i++] == '-';
    if (i >= field.size() || !std::isdigit(static_cast<unsigned char>(field[i]))) return empty;
    long long value = 0;
    for (; i < field.size() && std::isdigit(static_cast<unsigned char>(field[i])); ++i)
        value = std::min<long long>(value * 10 + (field[i] - '0'), static_cast<long long>(INT_MAX) + 1);
    return negative ? -value : value;
}

} // namespace

bool CScInterface::SameSetupName(const std::string& a, const std::string& b)
{
    return EqualNoCase(a, b);
}

bool CScInterface::SetRouteUpdates(bool on)
{
    if (!LinkOpen()) {
        SetStatus("Could not open connection");
        return false;
    }
    m_progress->SetCaptionText("Turning %s Route Updates...", on ? "On" : "Off");
    FlushInput();
    // A command the line did not take has no answer to wait for; the status says why it did not go.
    if (!SendString(on ? ".&UPDATES,ON\r" : ".&UPDATES,OFF\r")) return false;
    // Once the line has taken OFF, the controller may act on it, answered or not. ON counts only once answered:
    // a line that went away after taking it may never have delivered it.
    if (!on) m_routeUpdatesOff = true;
    const bool answered = ReadAckPastOtherLines(1500);
    if (on && answered) m_routeUpdatesOff = false;
    return answered;
}

bool CScInterface::CommitServer()
{
    if (!LinkOpen()) {
        SetStatus("Could not open connection");
        return false;
    }
    FlushInput();
    if (!SendString(".&COMMIT\r")) {
        FailedToSend("Failed to Commit Server File");
        return false;
    }
    if (ReadAckWithProgress(3000)) return true;
    SetStatus("Failed to Commit Server File");
    return false;
}

bool CScInterface::StopSchedule()
{
    if (!PollController()) return false;
    FlushInput();
    if (!SendString(".&STOPSCHED\r")) {
        FailedToSend("Unexpected response.");
        return false;
    }
    if (ReadAck(200)) return true;
    SetStatus("Unexpected response.");
    return false;
}

bool CScInterface::StartSchedule()
{
    if (!PollController()) return false;
    FlushInput();
    if (!SendString(".&STARTSCHED\r")) {
        FailedToSend("Unexpected response.");
        return false;
    }
    if (ReadAck(200)) return true;
    SetStatus("Unexpected response.");
    return false;
}

std::string CScInterface::GetScheduleState()
{
    if (!PollController()) return "UNKNOWN";
    FlushInput();
    if (!SendString(".&SCHEDACTIVE\r")) return "UNKNOWN";
    std::string reply;
    ReadReply(reply, 200);
    if (reply == ".&SCHEDACTIVE,YES\r") return "YES";
    if (reply == ".&SCHEDACTIVE,NO\r") return "NO";
    if (reply == ".&SCHEDACTIVE,OFF\r") return "OFF";
    return "UNKNOWN";
}

std::string CScInterface::GetSoftwareVersion()
{
    std::string version;
    if (!SendServerCommand("SOFTVER", &version, "", 500)) version.clear();
    m_softwareVersion = version;
    return version;
}

bool CScInterface::ActivateSetup(const std::string& name)
{
    m_activationWentOut = false;
    if (!LinkOpen()) {
        SetStatus("Could not open connection");
        return false;
    }
    if (!IsSafeName(name)) {
        SetStatus("Activate Setup Failed on Acknowledge");
        return false;
    }
    const Exchange exchange(*this);
    m_progress->Show();
    // A poll the line did not take ends the command: nothing was switched off, and the port's reason is the
    // message. A poll that was only not answered leaves the command to go on.
    if (!PollController() && LastWriteFailed()) {
        m_progress->Hide();
        return false;
    }
    bool result = false;
    // A step the line did not take ends the command, but for switching route updates on again; the port's
    // reason is the message.
    if (SetRouteUpdates(false) || !LastWriteFailed()) {
        if (!name.empty()) {
            m_progress->SetCaptionText("Activating Setup '%s'", name.c_str());
            FlushInput();
            if (SendString(".&SETUP," + name + "\r")) {
                m_activationWentOut = true;
                std::string reply;
                int length = ReadWithProgress(reply, 1000);
                auto isWait = [&] { return length >= 7 && reply == ".&WAIT\r"; };
                bool waitSaid = isWait();
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(8000);
                length = ReadWithProgress(reply, 8000);
                // A ".&WAIT" that came after its own wait is not the answer: that follows it, within the same wait.
                if (!waitSaid && isWait()) {
                    waitSaid = true;
                    const int left = MillisecondsLeft(deadline);
                    length = left > 0 ? ReadWithProgress(reply, left) : 0;
                }
                if (!waitSaid) SetStatus("Activate Setup Failed on Wait");
                if (length == 0) ExpectLateAnswer(); // switching route updates on must not take it
                if (length >= 3 && (reply == ".A\r" || reply == ".&SETUPERRORS\r")) {
                    m_activeSetup = Upper(name);
                    result = true;
                } else
                    SetStatus("Activate Setup Failed on Acknowledge");
            }
        }
    }
    NoteRouteUpdatesLeftOff(m_status, !RestoreRouteUpdates());
    m_progress->Hide();
    return result;
}

bool CScInterface::RestoreRouteUpdates()
{
    // Also after a step the line did not take: a line that stalled for a moment takes it again, and the
    // controller must not be left without route updates. The port does not box a second failure of the same
    // exchange.
    const std::string keep = m_status;
    SetRouteUpdates(true);
    // They can only have been left off when a line that switched them off went out and none has switched them
    // on since: a line that stalled before its first route-update line never told the controller anything.
    m_routeUpdatesLeftOff = m_routeUpdatesOff;
    m_status = keep;
    return !m_routeUpdatesLeftOff;
}

bool CScInterface::GetActiveSetup()
{
    if (!PollController()) return false;
    m_progress->SetCaptionString("Getting Active Setup");
    m_activeSetup.clear();
    FlushInput();
    if (!SendString(".&SETUP\r")) {
        FailedToSend("Could not get active setup.");
        return false;
    }
    std::string reply;
    ReadWithProgress(reply, 2000);
    auto comma = reply.find(',');
    if (reply.empty() || comma == std::string::npos || reply.substr(0, comma) != ".&SETUPIS") {
        SetStatus("Could not get active setup.");
        return false;
    }
    m_activeSetup = Upper(TrimRight(reply.substr(comma + 1)));
    return true;
}

bool CScInterface::CheckActiveSetup()
{
    if (!GetActiveSetup()) return false;
    if (SameSetupName(m_activeSetup, m_setupName)) return true;
    SetStatus("Active Setup is %s, while setup %s is being edited", m_activeSetup.c_str(), m_setupName.c_str());
    return false;
}

bool CScInterface::DeleteSetup(const std::string& name)
{
    if (!LinkOpen()) {
        SetStatus("Could not open connection");
        return false;
    }
    if (!IsSafeName(name)) {
        SetStatus("Failed to delete setup");
        return false;
    }
    const Exchange exchange(*this);
    m_progress->Show();
    m_progress->SetCaptionText("Deleting Setup '%s'", name.c_str());
    bool result = false;
    if (!name.empty() && PollController()) {
        // A step the line did not take ends the command, but for switching route updates on again.
        if (SetRouteUpdates(false) || !LastWriteFailed()) {
            FlushInput();
            if (SendString(".&DELSETUP," + name + "\r")) {
                std::string reply;
                const int length = ReadWithProgress(reply, 1000);
                result = length >= 3 && reply == ".A\r";
                if (length == 0) ExpectLateAnswer(); // switching route updates on must not take it
                if (!result) SetStatus("Failed to delete setup");
            }
        }
        NoteRouteUpdatesLeftOff(m_status, !RestoreRouteUpdates());
    }
    m_progress->Hide();
    return result;
}

bool CScInterface::ReloadSchedule()
{
    m_progress->SetCaptionString("Reloading Remote Schedule");
    if (!PollController()) return false;
    FlushInput();
    if (!SendString(".&RELOADSCHED\r")) return false;
    std::string reply;
    ReadWithProgress(reply, 2000);
    // A controller without a schedule to reload answers ".E"; that is not a failure of the reload.
    return reply == ".E\r" || reply == ".A\r";
}

bool CScInterface::SetEventNotify(bool on)
{
    if (!PollController()) return false;
    SendServerCommand(on ? "EVENTNOTIFY,ON" : "EVENTNOTIFY,OFF", nullptr, "EVENTNOTIFY", 500);
    m_port->SetLineNotify(on);
    return true;
}

bool CScInterface::GetEvents(int& count, std::string& text)
{
    count = -1;
    if (!PollController()) return false;
    std::string answer;
    if (!SendServerCommand("EVENTS", &answer, "", 500)) return false;
    if (answer == "NONE") {
        count = 0;
        return false;
    }
    auto fields = SplitFields(answer);
    long long value = ParseField(fields[0], 0);
    count = static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
    text = fields.size() > 1 ? fields[1].substr(0, 99) : std::string();
    return true;
}

std::time_t CScInterface::GetControllerTime(bool query)
{
    if (!query || !PollController()) return m_controllerTime;
    std::string answer;
    if (!SendServerCommand("GETTIME", &answer, "TIME", 500)) return m_controllerTime;
    auto fields = SplitFields(answer);
    if (fields.size() < 5) return m_controllerTime;
    static const std::string months = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
    const std::string month = Upper(fields[3].substr(0, 3));
    const auto position = month.size() == 3 ? months.find(month) : std::string::npos;
    const long long hour = ParseField(fields[0], -1), minute = ParseField(fields[1], -1);
    const long long day = ParseField(fields[2], -1), year = ParseField(fields[4], -1);
    // A time the controller cannot have meant leaves the one read before.
    if (position == std::string::npos || position % 3 != 0 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        day < 1 || day > 31 || year < 1970 || year > 9999)
        return m_controllerTime;
    std::tm when{};
    when.tm_hour = static_cast<int>(hour);
    when.tm_min = static_cast<int>(minute);
    when.tm_sec = 0;
    when.tm_mday = static_cast<int>(day);
    when.tm_mon = static_cast<int>(position / 3);
    when.tm_year = static_cast<int>(year) - 1900;
    when.tm_isdst = -1;
    std::time_t value = std::mktime(&when);
    if (value != static_cast<std::time_t>(-1)) m_controllerTime = value;
    return m_controllerTime;
}

bool CScInterface::GetSetupTree(std::vector<SetupTreeItem>* tree, bool show)
{
    m_storageLow = 0;
    if (show) m_progress->Show();
    m_progress->SetCaptionString("Fetching Setup List");
    m_storageWarning.clear();
    auto fail = [&] {
        if (LastWriteFailed())
            FailedToSend("Failed to get setup tree");
        else
            SetStatus("Failed to get setup tree");
        if (show) m_progress->Hide();
        return false;
    };
    if (!PollController()) {
        if (show) m_progress->Hide();
        return false;
    }

    std::string reply;
    bool found = false;
    for (int attempt = 0; attempt < 3 && !found; ++attempt) {
        FlushInput();
        if (!SendString(".&GETTREE\r")) return fail();
        if (ReadWithProgress(reply, 2000) == 0) {
            m_progress->SetDetailString("Unable to upload setup tree.");
            return fail();
        }
        if (reply == ".E\r") {
            if (!PollController()) return fail();
            continue;
        }
        // Only a whole line is a tree: a reply cut short would read as a smaller (or empty) tree.
        found = reply.find(".&DIRTREE") != std::string::npos && reply.back() == '\r';
    }
    if (!found) return fail();

    constexpr int kMaxDepth = 199;
    if (tree) tree->clear();
    std::vector<int> itemAtDepth(kMaxDepth + 1, -2); // -2: nothing inserted at that depth yet
    itemAtDepth[0] = -1;                             // the root
    int depth = 0;
    int skipBelow = -1;
    size_t pos = reply.find(',');
    pos = pos == std::string::npos ? reply.size() : pos + 1;
    while (pos < reply.size()) {
        while (pos < reply.size() && (reply[pos] == '<' || reply[pos] == '>'))
            depth += reply[pos++] == '>' ? 1 : -1;
        size_t end = reply.find_first_of("<>", pos);
        if (end == std::string::npos) end = reply.size();
        std::string name = reply.substr(pos, end - pos);
        pos = end;
        if (name.empty() || name[0] == '\r') continue;
        while (!name.empty() && (name.back() == '\r' || name.back() == '\n'))
            name.pop_back();
        // The engineering setup is the controller's own: it and everything below it stay out of the tree.
        if (skipBelow >= 0 && depth > skipBelow) continue;
        skipBelow = -1;
        if (EqualNoCase(name, "ENGSETUP")) {
            skipBelow = depth;
            continue;
        }
        // Names above the top level, deeper than the tree can hold or without a parent are not shown.
        if (depth < 1 || depth > kMaxDepth || itemAtDepth[static_cast<size_t>(depth - 1)] == -2) continue;
        if (tree) {
            SetupTreeItem item;
            item.name = name;
            item.parent = itemAtDepth[static_cast<size_t>(depth - 1)];
            item.image = SameSetupName(name, m_activeSetup) ? 1 : 0;
            tree->push_back(item);
            itemAtDepth[static_cast<size_t>(depth)] = static_cast<int>(tree->size()) - 1;
        } else
            itemAtDepth[static_cast<size_t>(depth)] = 0;
    }

    const int bufferUse = static_cast<int>(reply.size() * 100 / 512);
    int diskUse = 0;
    std::string drive;
    if (SendServerCommand("HARDWARE,DRIVE,C:\\", &drive, "", 500)) {
        auto fields = SplitFields(drive);
        const long long freeSpace = ParseField(fields[0], 0);
        const long long total = fields.size() > 1 ? ParseField(fields[1], 100) : 100;
        // A total of 0 or less says nothing about the disk.
        if (total > 0) {
            double use = static_cast<double>(total - freeSpace) * 100.0 / static_cast<double>(total);
            diskUse = use < 0 ? 0 : (use > 99 ? 99 : static_cast<int>(use));
        }
    }

    char warning[128];
    if (bufferUse > 95) {
        std::snprintf(warning, sizeof warning, "ERROR: Only %d%% buffer free. Delete some setups!", 100 - bufferUse);
        m_storageLow = 1;
    } else if (diskUse > 95) {
        std::snprintf(warning, sizeof warning, "ERROR: Only %d%% disk free. Delete some setups!", 100 - diskUse);
        m_storageLow = 1;
    } else if (bufferUse > 90)
        std::snprintf(warning, sizeof warning, "WARNING: Only %d%% buffer free. Delete some setups!", 100 - bufferUse);
    else if (diskUse > 85)
        std::snprintf(warning, sizeof warning, "WARNING: Only %d%% disk free. Delete some setups!", 100 - diskUse);
    else
        std::snprintf(warning, sizeof warning, "%d%% disk free", 100 - diskUse);
    m_storageWarning = warning;
    if (show) m_progress->Hide();
    return true;
}

int CScInterface::SetCrosspoints(std::vector<std::unique_ptr<CCrosspointSet>>& sets, int budgetMs)
{
    constexpr int kMaxSets = 64;
    constexpr int kSize = CCrosspointSet::kSize;
    if (!SendString(".&XPTSET\r")) return 0;
    std::map<int, std::unique_ptr<CCrosspointSet>> working;
    const std::string prefix = ".&XPTSET,";
    std::string reply;
    // Bounded: a controller that never says DONE, or says it slowly, cannot keep us here.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(budgetMs, 0));
    for (int lines = 0; lines < 100000; ++lines) {
        const int left = MillisecondsLeft(deadline);
        if (left == 0) break;
        if (ReadReply(reply, std::min(500, left)) == 0 || reply == ".&XPTSET,DONE\r") break;
        if (reply.compare(0, prefix.size(), prefix) != 0) continue;
        std::string body = reply.substr(prefix.size());
        while (!body.empty() && (body.back() == '\r' || body.back() == '\n'))
            body.pop_back();
        auto fields = SplitFields(body);
        std::vector<long long> values;
        values.reserve(fields.size());
        for (const auto& field : fields)
            values.push_back(ParseField(field, -1));
        while (values.size() < 6)
            values.push_back(-1);
        const long long s = values[0];
        if (s < 0 || s >= kMaxSets) continue;
        auto& set = working[static_cast<int>(s)];
        if (!set) {
            try {
                set = std::make_unique<CCrosspointSet>(static_cast<int>(s));
            } catch (const std::bad_alloc&) {
                working.erase(static_cast<int>(s));
                continue;
            }
        }
        const long long c1 = values[1] - 1, c2 = values[2] - 1, r1 = values[3] - 1, r2 = values[4] - 1;
        const long long k = values[5];
        auto inGrid = [](long long v) { return v >= 0 && v < kSize; };
        if (inGrid(c1) && c1 < set->firstColumn) set->firstColumn = static_cast<int32_t>(c1);
        if (inGrid(c2) && c2 > set->lastColumn) set->lastColumn = static_cast<int32_t>(c2);
        if (inGrid(r1) && r1 < set->firstRow) set->firstRow = static_cast<int32_t>(r1);
        if (inGrid(r2) && r2 > set->lastRow) set->lastRow = static_cast<int32_t>(r2);

        // Values outside the grid are ignored: the cleared block and the set cells stay inside it. Every bound is
        // taken on the wide values, so a row or column only becomes an int once it lies inside the grid.
        const long long startRow = r1 + (k < 0 ? 0 : k);
        const long long rowFrom = std::max<long long>(startRow, 0), rowTo = std::min<long long>(r2, kSize - 1);
        const long long colFrom = std::max<long long>(c1, 0), colTo = std::min<long long>(c2, kSize - 1);
        const bool blockInGrid = rowFrom <= rowTo && colFrom <= colTo && inGrid(rowFrom) && inGrid(rowTo) &&
                                 inGrid(colFrom) && inGrid(colTo);
        try {
            if (blockInGrid)
                set->ClearBlock(static_cast<int>(rowFrom), static_cast<int>(rowTo), static_cast<int>(colFrom),
                                static_cast<int>(colTo));
            for (size_t i = 6; i < values.size(); ++i) {
                const long long row = startRow + static_cast<long long>(i - 6);
                const long long v = values[i];
                if (v >= 1 && v <= kSize && inGrid(row)) set->SetCell(static_cast<int>(row), static_cast<int>(v - 1));
            }
        } catch (const std::bad_alloc&) {
            continue; // the line is skipped, as when its set could not be made
        }
    }
    int count = 0;
    for (auto& [index, set] : working) {
        sets.push_back(std::move(set));
        ++count;
    }
    return count;
}

bool CScInterface::FireSalvoAfterDownload(std::string* notFired)
{
    if (notFired) notFired->clear();
    const int salvo = m_document.salvoToFire;
    if (salvo <= 0 || salvo > m_document.salvoCount) return false;
    char unfired[48];
    std::snprintf(unfired, sizeof unfired, "Salvo %d was not fired: ", salvo);
    // A line that has gone away cannot take the salvo: offering it would only make a Yes that does nothing.
    const std::string lost = LinkOpen() ? m_port->GetLostText() : std::string("Comm port is not open.");
    if (!lost.empty()) {
        if (notFired)
            *notFired = unfired + lost;
        else
            fw::MessageBox(unfired + lost, fw::Buttons::Ok, fw::Icon::Warning);
        return false;
    }
    char question[160];
    std::snprintf(question, sizeof question,
                  "Salvo %d has been requested to be fired following download. Fire Salvo now?", salvo);
    if (fw::MessageBox(question, fw::Buttons::YesNo, fw::Icon::Question) != fw::Answer::Yes) return false;
    m_progress->SetCaptionString("Firing Salvo");
    m_progress->SetDetailString("Waiting for controller...");
    m_progress->SetProgressPos(0);
    m_progress->Show();

    // A line that takes no data ends the attempts; the port's reason says why.
    bool lineTook = true;
    bool answered = false;
    for (int attempt = 0; attempt < 10 && !answered && lineTook; ++attempt) {
        m_progress->SetProgressPos(10 * attempt);
        FlushInput();
        lineTook = SendString(".#01\r");
        answered = lineTook && ReadAck(100);
    }
    m_progress->SetProgressPos(100);
    bool fired = false;
    if (answered) {
        char line[32];
        std::snprintf(line, sizeof line, ".F%d\r", salvo);
        std::string reply;
        for (int attempt = 0; attempt < 3 && !fired && lineTook; ++attempt) {
            FlushInput();
            lineTook = SendString(line);
            fired = lineTook && ReadReply(reply, 100) >= 3 && reply != ".E\r";
        }
    }
    m_progress->Hide();
    if (fired) return true;
    // The status names why the line took no data (the port has boxed a stall once, as for any write).
    if (notFired)
        *notFired = unfired + (lineTook ? std::string("the router did not respond.") : m_status);
    else if (lineTook)
        fw::MessageBox("Router did not respond. Salvos will not be fired", fw::Buttons::Ok, fw::Icon::Warning);
    return false;
}

} // namespace links
