/*
 * Reads and writes the controller's port, user and schedule-event records through the archive, and
 * answers lookups on ports and users. Each Serialize follows a single field order for both storing
 * and loading. On loading, stored counts are checked against the bytes left before they are
 * trusted, and items beyond the fixed sizes are dropped or capped. A port's name is not stored; it
 * is derived from its definition line after loading.
 */
#include "model/ControllerRecords.h"

#include "model/RecordHelpers.h"
#include "util/FieldReader.h"

#include <algorithm>

using namespace fw;
using namespace util;

namespace model {

namespace {
using model::records::Long;
using model::records::Text;
constexpr uint32_t kTimeMarker = 0x8000000A;
} // namespace

void WriteArchiveTime(fw::Archive& ar, int64_t seconds)
{
    ar.WriteDword(kTimeMarker);
    ar.WriteInt64(seconds);
}

int64_t ReadArchiveTime(fw::Archive& ar)
{
    const uint32_t first = ar.ReadDword();
    if (first == kTimeMarker) return ar.ReadInt64();
    return static_cast<int32_t>(first); // a bare 32-bit time of older writers, widened with its sign
}

void CScPort::SetLine(const std::string& line)
{
    // For "IN1,HEMLIN,3" the name is "IN1"; a line without a comma gives an empty name.
    m_line = line;
    const size_t comma = line.find(',');
    m_name = comma == std::string::npos ? std::string() : line.substr(0, comma);
}

std::string CScPort::GetProtocol() const
{
    // For "IN1,HEMLIN,3" this returns "HEMLIN"; "IN1,HEMLIN" has only one comma and gives
    // "UNKNOWN".
    const size_t first = m_line.find(',');
    if (first == std::string::npos) return "UNKNOWN";
    const size_t second = m_line.find(',', first + 1);
    if (second == std::string::npos) return "UNKNOWN";
    return m_line.substr(first + 1, second - first - 1);
}

int CScPort::GetPortIndex() const
{
    const char* cursor = m_line.c_str();
    SkipNextField(cursor, ',');
    SkipNextField(cursor, ',');
    return GetNextIntField(cursor, 0, ',');
}

void CScPort::Serialize(fw::Archive& ar)
{
    Text(ar, m_line);
    if (ar.IsStoring()) {
        // At most kMaxLines lines are written, and the count written is the number actually
        // written.
        const size_t n = std::min<size_t>(m_settingsLines.size(), kMaxLines);
        ar.WriteLong(static_cast<int32_t>(n));
        for (size_t i = 0; i < n; ++i)
            ar.WriteString(m_settingsLines[i]);
        return;
    }
    const uint32_t count = ar.ReadDword();
    // A count larger than the bytes left is refused before the old lines are cleared, so the
    // record keeps its lines when the error is thrown.
    if (count > ar.Remaining()) throw fw::ArchiveError(fw::ArchiveError::Kind::EndOfFile, "Unexpected end of file.");
    m_settingsLines.clear();
    for (uint32_t i = 0; i < count; ++i) {
        std::string line = ar.ReadString();
        if (m_settingsLines.size() < kMaxLines)
            m_settingsLines.push_back(std::move(line));
        else
            m_settingsLines.back() = std::move(line); // lines past the 300th each replace the 300th
    }
    // The name is not stored, so it is rebuilt here from the line just read.
    SetLine(m_line);
}

void CScUser::CopyFrom(const CScUser& other)
{
    m_group = other.m_group;
    m_name = other.m_name;
    m_flags = other.m_flags;
    m_id = other.m_id;
    m_priority = other.m_priority;
    m_sourceBar = other.m_sourceBar;
    m_destinationBar = other.m_destinationBar;
}

void CScUser::Serialize(fw::Archive& ar)
{
    Text(ar, m_group);
    Text(ar, m_name);
    if (ar.IsStoring()) {
        ar.WriteDword(m_flags);
        ar.WriteByte(m_id);
        ar.WriteLong(m_priority);
        // A bar is stored as the indexes of its set entries: a source bar with entries 0 and 5 set
        // writes 2, 0, 5. Destination entries at or past kStoredDestinationBars are not written.
        auto writeBar = [&](const std::vector<uint8_t>& bar, size_t limit) {
            std::vector<uint32_t> indexes;
            for (size_t i = 0; i < std::min(limit, bar.size()); ++i)
                if (bar[i]) indexes.push_back(static_cast<uint32_t>(i));
            ar.WriteDword(static_cast<uint32_t>(indexes.size()));
            for (uint32_t i : indexes)
                ar.WriteDword(i);
        };
        writeBar(m_sourceBar, kBarSize);
        writeBar(m_destinationBar, kStoredDestinationBars);
        return;
    }
    m_flags = ar.ReadDword();
    m_id = ar.ReadByte();
    m_priority = ar.ReadLong();
    auto readBar = [&](std::vector<uint8_t>& bar, uint32_t limit) {
        // Both bars come back with kBarSize entries, whatever was stored.
        bar.assign(kBarSize, 0);
        const uint32_t count = ar.ReadDword();
        // Each index takes four bytes, so a count above a quarter of the bytes left is refused
        // before any index is read.
        if (count > ar.Remaining() / 4)
            throw fw::ArchiveError(fw::ArchiveError::Kind::EndOfFile, "Unexpected end of file.");
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t index = ar.ReadDword();
            // Indexes at or past the limit are read and dropped, which keeps the stream aligned; a
            // destination index of 2000 is lost this way.
            if (index < limit) bar[index] = 1;
        }
    };
    readBar(m_sourceBar, kBarSize);
    readBar(m_destinationBar, kStoredDestinationBars);
}

CScUser* FindScUserById(const ScUserList& users, int id, int fallback)
{
    for (const auto& user : users)
        if (user->m_id == (id & 0xFF)) return user.get();
    if (fallback != -1)
        for (const auto& user : users)
            if (user->m_id == fallback) return user.get();
    return nullptr;
}

CScUser* FindScUserByName(const ScUserList& users, const std::string& name)
{
    if (name.empty()) return nullptr;
    for (const auto& user : users)
        if (user->m_name == name) return user.get();
    return nullptr;
}

void CScheduleEvent::Serialize(fw::Archive& ar)
{
    // The nine 32-bit fields go in this order. Storing and loading share the list, so reordering
    // it changes the stream.
    for (int32_t* f :
         {&m_eventType, &m_salvo, &m_destination, &m_source, &m_levels, &m_hours, &m_minutes, &m_seconds, &m_frames})
        Long(ar, *f);
    if (ar.IsStoring()) {
        // Times are written in the marker form; ReadArchiveTime also reads them back from files
        // that hold the bare 32-bit form.
        WriteArchiveTime(ar, m_startDate);
        WriteArchiveTime(ar, m_endDate);
    } else {
        m_startDate = ReadArchiveTime(ar);
        m_endDate = ReadArchiveTime(ar);
    }
    Long(ar, m_dayMask);
    Long(ar, m_spare);
}

} // namespace model
