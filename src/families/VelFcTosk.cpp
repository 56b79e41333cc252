/*
 * Turns a Velto frame controller's stored configuration into a Tosk tree under "KnownVeltoConfig".
 * WriteVelFcTosk first runs VelFcStorageProblem and adds nothing when it finds a fault. It then
 * writes the chassis size, references, timing planes, timing-plane exceptions, slot channel
 * numbers, destination map and audio settings, in that order. Channel numbers come once from
 * AssignVelFcChannelNumbers and feed both the slot lists and the destination map. The name lookups
 * turn stored codes into text, giving "unknown" or an empty text for codes outside their tables.
 */
#include "families/VelFcTosk.h"

#include "model/Frame.h"
#include "model/storages/VelFcConfigStorage.h"
#include "util/tosk/ToskObject.h"

#include <algorithm>

using namespace fw;
using namespace model;
using namespace util;

namespace families {

namespace {

// VelFcStorageProblem refuses a slot whose channel count is negative or above this.
constexpr int kMaxChannels = 128;
// The highest exception type with a name; VelFcStorageProblem refuses types above it or below 0.
constexpr int kMaxExceptionType = 15;

// Only the first range of each side is written. A side with no ranges gets no Start or Stop
// attributes.
void AddRanges(CToskObject* node, const CAddaConfig& entry, const char* prefix)
{
    const std::string p = prefix;
    if (!entry.m_inputRanges.empty()) {
        node->AddIntAttribute(p + "InputStart", entry.m_inputRanges.front().m_first);
        node->AddIntAttribute(p + "InputStop", entry.m_inputRanges.front().m_second);
    }
    if (!entry.m_outputRanges.empty()) {
        node->AddIntAttribute(p + "OutputStart", entry.m_outputRanges.front().m_first);
        node->AddIntAttribute(p + "OutputStop", entry.m_outputRanges.front().m_second);
    }
}

} // namespace

const char* VelFcCardTypeName(int code)
{
    // Codes 0 to 6 are input cards and 8 to 14 output cards. Code 7 has no name and, like any code
    // outside 0 to 14, gives "unknown".
    static const char* const kNames[15] = {
        "ip-none", "ip-sv32", "ip-sv-crolt-96", "ip-da32", "ip-da-madi-64", "ip-aa32", "ip-aa-madi-64", nullptr,
        "op-none", "op-sv32", "op-sv-crolt-96", "op-da32", "op-da-madi-64", "op-aa32", "op-aa-madi-64"};
    if (code < 0 || code >= 15 || !kNames[code]) return "unknown";
    return kNames[code];
}

const char* VelFcReferenceStdName(int code)
{
    static const char* const kNames[17] = {"auto",     "625",       "525",       "1080i50",   "1080p25",  "1080i60",
                                           "1080p30",  "1080i5994", "1080p2997", "720p",      "525_1080", "525_720",
                                           "625_1080", "625_720",   "525_1080p", "625_1080p", "user"};
    if (code < 0 || code >= 17) return "unknown";
    return kNames[code];
}

const char* VelFcFrameSizeName(int code)
{
    // Any code other than 0 or 1 gives the empty text.
    if (code == 0) return "4u";
    if (code == 1) return "8u";
    return "";
}

const char* VelFcExceptionTypeName(int type)
{
    static const char* const kNames[kMaxExceptionType + 1] = {
        "IpPriMode",  "IpPriAutoSwap",  "IpPriUseGain",    "IpSecMode",           "IpSecAutoSwap", "IpSecUseGain",
        "IpAutoMute", "IpLeftGain",     "IpRightGain",     "OpSoftSwitchRate",    "OpLeftGain",    "OpRightGain",
        "ClockRate",  "IpLeftPhaseRev", "IpRightPhaseRev", "TimingPlaneException"};
    if (type < 0 || type > kMaxExceptionType) return "unknown";
    return kNames[type];
}

std::string VelFcStorageProblem(const CVelFcConfigStorage& storage)
{
    // Returns the first slot whose count lies outside 0 to 128, numbering the slot from 1.
    auto slotProblem = [](const std::array<VelFcSlot, 4>& slots, const char* side) -> std::string {
        for (size_t i = 0; i < slots.size(); ++i)
            if (slots[i].m_count < 0 || slots[i].m_count > kMaxChannels)
                return std::string(side) + " slot " + std::to_string(i + 1) + " has " +
                       std::to_string(slots[i].m_count) + " channels; a card has at most 128";
        return {};
    };
    // Input slots are checked before output slots, and slots before exceptions; only the first
    // fault found is reported.
    std::string problem = slotProblem(storage.m_inputSlots, "Input");
    if (problem.empty()) problem = slotProblem(storage.m_outputSlots, "Output");
    if (!problem.empty()) return problem;
    // Both exception lists are checked, though only type 0 entries of the timing-plane list are
    // written.
    for (const auto* list : {&storage.m_audioExceptions, &storage.m_tpExceptions})
        for (const CAddaConfig& e : *list)
            if (e.m_type < 0 || e.m_type > kMaxExceptionType)
                return "Exception type " + std::to_string(e.m_type) + " is unknown";
    return {};
}

bool WriteVelFcTosk(CToskObject* root, CToskTextBuffer* /*buffer*/, CFrame* frame)
{
    if (!root || !frame) return false;
    const CVelFcConfigStorage& s = frame->m_veltoStorage;
    // The check runs before anything is added, so a refused storage leaves root untouched.
    if (!VelFcStorageProblem(s).empty()) return false;

    CToskObject* config = root->AddObject("KnownVeltoConfig");
    config->AddObject("GeneralConfig")->AddTextAttribute("FrameType", VelFcFrameSizeName(s.m_frameType));

    CToskObject* refs = config->AddObject("KnownReferences");
    refs->AddIntAttribute("DefaultRef", s.m_defaultRef);
    for (size_t k = 0; k < s.m_references.size(); ++k) {
        CToskObject* ref = refs->AddIndexedObject("Reference", static_cast<int>(k) + 1);
        ref->AddTextAttribute("ReferenceStd", VelFcReferenceStdName(s.m_references[k].m_referenceStd));
        ref->AddIntAttribute("ReferenceOffset", s.m_references[k].m_referenceOffset);
    }

    CToskObject* planes = config->AddObject("KnownTimingPlanes");
    planes->AddIntAttribute("timingPlanes", 2);
    planes->AddIntAttribute("DefTimingPlane", s.m_defTimingPlane);
    for (size_t k = 0; k < s.m_timingPlanes.size(); ++k) {
        const VelFcTimingPlane& tp = s.m_timingPlanes[k];
        CToskObject* plane = planes->AddIndexedObject("TimingPlane", static_cast<int>(k) + 1);
        plane->AddIntAttribute("ref", tp.m_ref);
        plane->AddIntAttribute("format", tp.m_format);
        plane->AddIntAttribute("switchPoint", tp.m_switchPoint);
        plane->AddIntAttribute("switchPointOffset", tp.m_switchPointOffset);
        plane->AddIntAttribute("ManualOffset", tp.m_manualOffset);
    }

    CToskObject* tpExceptions = config->AddObject("KnownTPExceptions");
    int n = 0;
    for (const CAddaConfig& e : s.m_tpExceptions) {
        // Only type 0 entries become TPException nodes, numbered from 1 by written entries alone.
        if (e.m_type != 0) continue;
        CToskObject* node = tpExceptions->AddIndexedObject("TPException", ++n);
        node->AddTextAttribute("TPexceptionType", "TimingPlaneException");
        node->AddIntAttribute("TPexceptionValue", e.m_value);
        AddRanges(node, e, "TPexception");
    }

    // Computed once; both the slot lists and the destination map read it by slot and channel.
    const VelFcChannelNumbers numbers = AssignVelFcChannelNumbers(s);
    CToskObject* slots = config->AddObject("KnownSlotConfig");
    for (size_t k = 0; k < s.m_inputSlots.size(); ++k) {
        const VelFcSlot& slot = s.m_inputSlots[k];
        CToskObject* node = slots->AddIndexedObject("InputSlot", static_cast<int>(k) + 1);
        node->AddTextAttribute("CardType", VelFcCardTypeName(slot.m_cardType));
        node->AddIntAttribute("CardInputs", slot.m_count);
        // One InputNumber child per channel, numbered from 1; after the check the count is at most
        // 128.
        for (int m = 0; m < slot.m_count; ++m)
            node->AddIndexedObject("InputNumber", m + 1)
                ->AddIntAttribute("InputNumber", numbers.m_inputs[k][static_cast<size_t>(m)]);
    }
    for (size_t k = 0; k < s.m_outputSlots.size(); ++k) {
        const VelFcSlot& slot = s.m_outputSlots[k];
        CToskObject* node = slots->AddIndexedObject("OutputSlot", static_cast<int>(k) + 1);
        node->AddTextAttribute("CardType", VelFcCardTypeName(slot.m_cardType));
        node->AddIntAttribute("CardOutputs", slot.m_count);
        for (int m = 0; m < slot.m_count; ++m)
            node->AddIndexedObject("OutputNumber", m + 1)
                ->AddIntAttribute("OutputNumber", numbers.m_outputs[k][static_cast<size_t>(m)]);
    }

    // One entry per output channel, in slot and channel order, even where two channels share an index (video and
    // audio numbers overlap when the audio offset is 0): the frame controller is told of every channel.
    CToskObject* maps = config->AddObject("KnownDestinationMaps");
    for (size_t k = 0; k < s.m_outputSlots.size(); ++k) {
        const VelFcSlot& slot = s.m_outputSlots[k];
        for (int m = 0; m < slot.m_count; ++m) {
            // A destination number is one more than the stored channel number: channel 5 becomes
            // destination 6.
            const int d = numbers.m_outputs[k][static_cast<size_t>(m)] + 1;
            // On card type 10 ("op-sv-crolt-96"), a destination from 129 up takes its index from
            // the frame's MapPortNumber. Every other destination is its own index.
            const int index = (slot.m_cardType == 10 && d >= 129) ? frame->MapPortNumber(d, 129, 4) : d;
            maps->AddIndexedObject("DestIndexNumber", index)->AddIntAttribute("DestinationNumber", d);
        }
    }

    CToskObject* audio = config->AddObject("KnownAudioConfig");
    CToskObject* exceptions = audio->AddObject("KnownExceptions");
    // Numbering restarts at 1 for the audio exceptions.
    n = 0;
    for (const CAddaConfig& e : s.m_audioExceptions) {
        // The type was checked to lie in 0 to 15, so the name is never "unknown" here.
        const char* name = VelFcExceptionTypeName(e.m_type);
        // An entry named "Defaults" is no exception: its value becomes an attribute of
        // KnownAudioConfig, named after its type.
        if (e.m_name == "Defaults") {
            audio->AddIntAttribute(name, e.m_value);
            continue;
        }
        CToskObject* node = exceptions->AddIndexedObject("Exception", ++n);
        node->AddTextAttribute("exceptionType", name);
        node->AddIntAttribute("exceptionValue", e.m_value);
        AddRanges(node, e, "exception");
    }
    return true;
}

} // namespace families
