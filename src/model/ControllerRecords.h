#pragma once
// The system controller's records kept in the document: ports, users and schedule events, and the scheduler
// timings.

#include "framework/Archive.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace model {

class CScPort : public fw::Serializable
{
public:
    static constexpr int kMaxLines = 300;

    const char* ClassName() const override { return "CScPort"; }
    void Serialize(fw::Archive& ar) override;
    void CopyFrom(const CScPort& other) { *this = other; }

    // Stores the definition line and takes the name from the text before its first comma.
    void SetLine(const std::string& line);
    std::string GetLine() const { return m_line; }
    // Second comma-separated field; "UNKNOWN" below two commas.
    std::string GetProtocol() const;
    // Third field as a decimal number (0 when missing).
    int GetPortIndex() const;

    std::string m_line;
    std::string m_name;
    std::vector<std::string> m_settingsLines; // at most kMaxLines; its size is the line count
};

class CScUser : public fw::Serializable
{
public:
    static constexpr int kBarSize = 2310;
    static constexpr int kStoredDestinationBars = 1728;
    enum : uint32_t
    {
        kFlagGroup = 0x01,
        kFlagProtocol = 0x08,
        kFlagPanel = 0x40
    };

    const char* ClassName() const override { return "CScUser"; }
    void Serialize(fw::Archive& ar) override;
    // Everything but the run-time member list and parent link.
    void CopyFrom(const CScUser& other);

    std::vector<CScUser*> m_members; // run-time list of the users dialog, not stored
    CScUser* m_parent = nullptr;     // run-time link set by CDaventorDoc::UpdateDefaultUsers, not stored
    std::string m_group;             // the parent (group) name
    std::string m_name;
    uint32_t m_flags = 0;
    uint8_t m_id = 0;
    int32_t m_priority = 0; // the user's number; for panel users the panel's link address
    std::vector<uint8_t> m_sourceBar = std::vector<uint8_t>(kBarSize, 0);
    std::vector<uint8_t> m_destinationBar = std::vector<uint8_t>(kBarSize, 0);
};

// The controller users of a document, or a working copy of them.
using ScUserList = std::vector<std::unique_ptr<CScUser>>;
// The user whose id equals `id` (low 8 bits), else the one whose id equals `fallback` (unless it is -1), else null.
CScUser* FindScUserById(const ScUserList& users, int id, int fallback);
// The user with that name, else null (always null for an empty name).
CScUser* FindScUserByName(const ScUserList& users, const std::string& name);

class CScheduleEvent : public fw::Serializable
{
public:
    const char* ClassName() const override { return "CScheduleEvent"; }
    void Serialize(fw::Archive& ar) override;
    void CopyFrom(const CScheduleEvent& other) { *this = other; }

    int32_t m_eventType = 0; // 0 salvo, other route
    int32_t m_salvo = 0;
    int32_t m_destination = 0;
    int32_t m_source = 0;
    int32_t m_levels = 0;
    int32_t m_hours = 0;
    int32_t m_minutes = 0;
    int32_t m_seconds = 0;
    int32_t m_frames = 0;
    int64_t m_startDate = 0; // seconds since 1970
    int64_t m_endDate = 0;
    int32_t m_dayMask = 0;
    int32_t m_spare = 0;
};

struct CSchedulerSettings
{
    int32_t EarlyTime = 30;
    int32_t LateTime = 10;
    int32_t ProcessDelay = 160;
    int32_t TimeChangeWindow = 60;
};

// The framework's time form: DWORD 0x8000000A then the 64-bit time; a bare 32-bit time is accepted on reading.
void WriteArchiveTime(fw::Archive& ar, int64_t seconds);
int64_t ReadArchiveTime(fw::Archive& ar);

} // namespace model
