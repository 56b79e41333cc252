#pragma once
// SNMP device tables of the frame controllers that are managed over SNMP.

#include <array>
#include <string>
#include <vector>

#include "framework/Archive.h"

namespace util {
class CToskObject;
}

namespace model {

struct SnmpSlot
{
    std::string m_cardType = "NONE";
    int m_cardNumber = 0;
    std::string m_cardIpAddM = "0.0.0.0";
    std::string m_cardIpAddR = "0.0.0.0";
    std::string m_rCommunity;
    std::string m_wCommunity;

    bool operator==(const SnmpSlot&) const = default;
};

struct SnmpDeviceEntry
{
    std::string m_cardType;
    std::string m_cardIpAddM;
    std::string m_cardIpAddR;
    std::string m_rCommunity;
    std::string m_wCommunity;

    bool operator==(const SnmpDeviceEntry&) const = default;
};

class CSnmpConfigStorage : public fw::Serializable
{
public:
    static constexpr int kMaxFrames = 6;
    static constexpr int kMaxSlots = 100;
    static constexpr int kDeviceEntries = 32;
    static constexpr uint16_t kSchema = 2;

    CSnmpConfigStorage();
    const char* ClassName() const override { return "CSnmpConfigStorage"; }
    void Serialize(fw::Archive& ar) override;

    // The community word a slot carries when none is set.
    static const char* UnsetCommunity();

    // Adds "KnownFrames" / "SnmpConfig" with the tables under the parent. The text buffer is not used.
    static bool WriteTosk(util::CToskObject* parent, std::string* buffer, const CSnmpConfigStorage& storage);

    SnmpSlot& Slot(int frame, int slot) { return m_slots[frame * kMaxSlots + slot]; }
    const SnmpSlot& Slot(int frame, int slot) const { return m_slots[frame * kMaxSlots + slot]; }

    int m_frameCount = 0;
    int m_slotCount = 0;
    std::vector<SnmpSlot> m_slots; // kMaxFrames x kMaxSlots, sub-frame by sub-frame
    std::array<SnmpDeviceEntry, kDeviceEntries> m_devices;
};

} // namespace model
