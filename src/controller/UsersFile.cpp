/*
 * Writes users.ini and schedule.ini into a folder through the setup file writer: open the file,
 * make the stamp, write the sections, then finish with that stamp. The users file numbers the
 * groups in list order as Group1 onward, with priority and bar bitmaps. It then writes one
 * UserList line mapping each of 256 user ids to its 1-based group number, or 0 for no group. The
 * schedule file numbers each event and writes its dates, day mask, time and action.
 */
#include "controller/UsersFile.h"

#include "controller/SetupFileWriter.h"
#include "model/DaventorDoc.h"

#include <algorithm>
#include <array>
#include <ctime>

using namespace fw;
using namespace model;
using namespace util;

namespace controller {

using controller::setupfiles::Format;

namespace {

constexpr int kUserIds = 256;
constexpr int kDestinationBarEntries = 1728;

// Each number packs 8 consecutive entries, the first in bit 0; empty when no entry is barred.
std::string BarText(const std::vector<uint8_t>& table, int entries)
{
    bool any = false;
    std::string text;
    // For example, with 10 entries and entries 0 and 9 barred, the result is "1,2,"; entries past
    // the table's size count as not barred.
    for (int first = 0; first < entries; first += 8) {
        int packed = 0;
        for (int bit = 0; bit < 8 && first + bit < entries; ++bit) {
            const size_t i = static_cast<size_t>(first + bit);
            if (i < table.size() && table[i]) packed |= 1 << bit;
        }
        any = any || packed != 0;
        text += Format("%d,", packed);
    }
    return any ? text : std::string();
}

std::string DateText(int64_t seconds)
{
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    // Day/month/year in local time; a fixed text is returned when the conversion fails.
    if (!localtime_r(&t, &local)) return "01/01/1970";
    char text[32];
    const size_t n = std::strftime(text, sizeof text, "%d/%m/%Y", &local);
    return std::string(text, n);
}

} // namespace

std::string GetTimeText(const CScheduleEvent& event)
{
    return Format("%02d:%02d:%02d:%02d", event.m_hours, event.m_minutes, event.m_seconds, event.m_frames);
}

std::string GetActionText(const CScheduleEvent& event)
{
    // Type 0 is a salvo, shown 1-based.
    if (event.m_eventType == 0) return Format("[SALVO%d]", event.m_salvo + 1);
    static constexpr const char* kLetters = "VABCDEFGHIJKLMNOP";
    std::string letters;
    // Only the low eight level bits are read, giving letters V to G.
    for (int bit = 0; bit < 8; ++bit)
        if (event.m_levels & (1 << bit)) letters += kLetters[bit];
    return Format("[%s%d,%d]", letters.c_str(), event.m_destination + 1, event.m_source + 1);
}

bool WriteUsersIni(const CDaventorDoc& doc, const std::string& folder,
                   const controller::setupfiles::StampSource& stamps)
{
    return WriteUsersIni(doc.ScUsers(), folder, stamps);
}

bool WriteUsersIni(const ScUserList& users, const std::string& folder,
                   const controller::setupfiles::StampSource& stamps)
{
    const std::string path = folder + "/users.ini";
    fw::TextFileWriter file;
    if (!controller::setupfiles::OpenSetupFile(file, path)) return false;
    const std::string stamp = controller::setupfiles::MakeStamp(stamps);

    std::vector<const CScUser*> groups;
    // A group's number in the file is its position among the groups plus one.
    for (const auto& user : users)
        if (user->m_flags & CScUser::kFlagGroup) groups.push_back(user.get());

    file.WriteString("; Ordel V1.00 Users.ini file\n\n");
    file.WriteString(Format("[General]\nGroup Count=%d\n\n", static_cast<int>(groups.size())));

    // Zero means the id is in no group; if two groups share a name, the later group's number is
    // kept.
    std::array<int, kUserIds> groupOfId{};
    for (size_t g = 0; g < groups.size(); ++g) {
        const CScUser& group = *groups[g];
        file.WriteString(Format("[Group%d]\n", static_cast<int>(g) + 1) + "Name=" + group.m_name + "\n" +
                         Format("Priority=%d\nUseBitMap=1\n", group.m_priority));
        // Source bars span CScUser::kBarSize entries and destination bars 1728; each line is left
        // out when nothing is barred.
        const std::string sources = BarText(group.m_sourceBar, CScUser::kBarSize);
        if (!sources.empty()) file.WriteString("Source Bar=" + sources + "\n");
        const std::string destinations = BarText(group.m_destinationBar, kDestinationBarEntries);
        if (!destinations.empty()) file.WriteString("Destination Bar=" + destinations + "\n");
        file.WriteString("\n");
        for (const auto& user : users)
            if (!(user->m_flags & CScUser::kFlagGroup) && user->m_group == group.m_name)
                groupOfId[user->m_id] = static_cast<int>(g) + 1;
    }

    std::string list = Format("[Users]\nUserList1=%d", groupOfId[0]);
    // Every id from 0 to 255 is written, in id order.
    for (int id = 1; id < kUserIds; ++id)
        list += Format(",%d", groupOfId[static_cast<size_t>(id)]);
    file.WriteString(list + "\n");
    return controller::setupfiles::FinishSetupFile(file, stamp);
}

bool WriteScheduleIni(const CDaventorDoc& doc, const std::string& folder,
                      const controller::setupfiles::StampSource& stamps)
{
    const std::string path = folder + "/schedule.ini";
    fw::TextFileWriter file;
    if (!controller::setupfiles::OpenSetupFile(file, path)) return false;
    const std::string stamp = controller::setupfiles::MakeStamp(stamps);

    file.WriteString("[General]\nVideoStandard=PAL\nReload Time=00:00:20:00\n");
    file.WriteString("\n[Events]\n");
    int number = 0;
    for (const auto& event : doc.ScheduleEvents()) {
        // Events are numbered from 1 in document order.
        file.WriteString(Format("%d=", ++number) + DateText(event->m_startDate) + "," + DateText(event->m_endDate) +
                         Format(",%d,", event->m_dayMask) + GetTimeText(*event) + "," + GetActionText(*event) + "\n");
    }
    file.WriteString("\n");
    return controller::setupfiles::FinishSetupFile(file, stamp);
}

} // namespace controller
