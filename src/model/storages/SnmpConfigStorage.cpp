/*
 * Keeps SNMP slot records for up to 6 frames of 100 slots plus 32 device entries, streams them
 * through an fw::Archive and writes them as a Tosk object tree. Both Serialize and WriteTosk clamp
 * the frame and slot counts to the table size before walking the slot table. Every new or reloaded
 * slot takes its community words from the profile through UnsetCommunity.
 */
#include "model/storages/SnmpConfigStorage.h"

#include <algorithm>

#include "framework/Profile.h"
#include "model/RecordHelpers.h"
#include "util/tosk/ToskObject.h"

using namespace fw;
using namespace util;

namespace model {

const char* CSnmpConfigStorage::UnsetCommunity()
{
    // Community words are never built into the program: the placeholder a new slot carries is a setting.
    static thread_local std::string word;
    // The profile is read on every call into a per-thread buffer, so the pointer stays valid only
    // until the next call on the same thread; the callers here copy it into strings at once.
    word = fw::Profile::Default().GetString("SNMP", "Unset Community", "NONE");
    return word.c_str();
}

CSnmpConfigStorage::CSnmpConfigStorage()
{
    SnmpSlot slot;
    slot.m_rCommunity = slot.m_wCommunity = UnsetCommunity();
    // The table always holds kMaxFrames * kMaxSlots slots, 600, whatever the counts say.
    m_slots.assign(kMaxFrames * kMaxSlots, slot);
}

namespace {

// Field order is the stream layout; the device entry below has the same fields without the card
// number.
void SerializeSlot(fw::Archive& ar, SnmpSlot& s)
{
    model::records::Text(ar, s.m_cardType);
    model::records::Long(ar, s.m_cardNumber);
    model::records::Text(ar, s.m_cardIpAddM);
    model::records::Text(ar, s.m_cardIpAddR);
    model::records::Text(ar, s.m_rCommunity);
    model::records::Text(ar, s.m_wCommunity);
}

void SerializeDevice(fw::Archive& ar, SnmpDeviceEntry& d)
{
    model::records::Text(ar, d.m_cardType);
    model::records::Text(ar, d.m_cardIpAddM);
    model::records::Text(ar, d.m_cardIpAddR);
    model::records::Text(ar, d.m_rCommunity);
    model::records::Text(ar, d.m_wCommunity);
}

// Keeps counts within 0 to max, so -3 gives 0 and 250 slots gives 100.
int Limit(int value, int max)
{
    return std::clamp(value, 0, max);
}

} // namespace

void CSnmpConfigStorage::Serialize(fw::Archive& ar)
{
    int schema = kSchema;
    int frames = 0;
    int slots = 0;
    if (ar.IsStoring()) {
        // The clamped counts are what is written, so a count above the table reads back as the
        // table size.
        frames = Limit(m_frameCount, kMaxFrames);
        slots = Limit(m_slotCount, kMaxSlots);
        ar.WriteWord(kSchema);
        ar.WriteLong(frames);
        ar.WriteLong(slots);
    } else {
        schema = ar.ReadWord();
        // The raw counts are kept in the members while the clamped ones drive the loop, and the
        // table is rebuilt so slots outside the counts return to defaults.
        m_frameCount = ar.ReadLong();
        m_slotCount = ar.ReadLong();
        frames = Limit(m_frameCount, kMaxFrames);
        slots = Limit(m_slotCount, kMaxSlots);
        SnmpSlot slot;
        slot.m_rCommunity = slot.m_wCommunity = UnsetCommunity();
        m_slots.assign(kMaxFrames * kMaxSlots, slot);
    }
    // Slots go frame by frame: with 2 frames of 3 slots the records are Slot(0,0) to Slot(0,2),
    // then Slot(1,0) to Slot(1,2).
    for (int f = 0; f < frames; ++f)
        for (int s = 0; s < slots; ++s)
            SerializeSlot(ar, Slot(f, s));
    // A schema 1 stream has no device entries, and loading it leaves m_devices as they were.
    if (schema >= 2)
        for (SnmpDeviceEntry& d : m_devices)
            SerializeDevice(ar, d);
}

bool CSnmpConfigStorage::WriteTosk(CToskObject* parent, std::string* /*buffer*/, const CSnmpConfigStorage& storage)
{
    // The parent is dereferenced at once, so it must not be null.
    CToskObject* known = parent->AddObject("KnownFrames");
    CToskObject* config = known->AddObject("SnmpConfig");
    // The attributes carry the raw counts, while the loops use the clamped ones.
    config->AddIntAttribute("FrameCount", storage.m_frameCount);
    config->AddIntAttribute("SlotCount", storage.m_slotCount);
    const int frames = Limit(storage.m_frameCount, kMaxFrames);
    const int slots = Limit(storage.m_slotCount, kMaxSlots);
    for (int f = 0; f < frames; ++f) {
        CToskObject* sub = config->AddIndexedObject("SubFrame", f);
        for (int s = 0; s < slots; ++s) {
            const SnmpSlot& slot = storage.Slot(f, s);
            CToskObject* o = sub->AddIndexedObject("Slot", s);
            o->AddTextAttribute("CardType", slot.m_cardType);
            o->AddIntAttribute("CardNumber", slot.m_cardNumber);
            o->AddTextAttribute("CardIPAddM", slot.m_cardIpAddM);
            o->AddTextAttribute("CardIPAddR", slot.m_cardIpAddR);
            o->AddTextAttribute("RCommunity", slot.m_rCommunity);
            o->AddTextAttribute("WCommunity", slot.m_wCommunity);
        }
    }
    // All 32 device entries are written, whatever their content.
    for (int i = 0; i < kDeviceEntries; ++i) {
        const SnmpDeviceEntry& d = storage.m_devices[static_cast<size_t>(i)];
        CToskObject* o = config->AddIndexedObject("SnmpEntry", i);
        o->AddTextAttribute("CardType", d.m_cardType);
        o->AddTextAttribute("CardIPAddM", d.m_cardIpAddM);
        o->AddTextAttribute("CardIPAddR", d.m_cardIpAddR);
        o->AddTextAttribute("RCommunity", d.m_rCommunity);
        o->AddTextAttribute("WCommunity", d.m_wCommunity);
    }
    return true;
}

} // namespace model
