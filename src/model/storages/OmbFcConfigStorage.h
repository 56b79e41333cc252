/*
 * Declares the value records for timing planes, card slots and controller addresses, each with
 * defaulted equality, and the storage that holds them in fixed arrays. Slots are kept as one flat
 * array of subframes by slots and reached through Slot().
 */
#pragma once
// Settings of the frame controller of the Omb family.

#include <array>
#include <string>

#include "framework/Archive.h"

namespace model {

struct OmbTimingPlane
{
    int m_ref = 0;
    int m_format = 0;
    int m_switchPoint = 0;
    int m_offset = 0;

    bool operator==(const OmbTimingPlane&) const = default;
};

struct OmbSlot
{
    int m_cardType = 0;
    int m_cardNumber = 0;
    int m_cardInputs = 0;
    int m_cardOutputs = 0;
    // Slot addresses default to the short dotted form, while the controller addresses below use
    // the zero-padded one.
    std::string m_cardIpAddM = "0.0.0.0";
    std::string m_cardIpAddR = "0.0.0.0";

    bool operator==(const OmbSlot&) const = default;
};

struct OmbController
{
    std::string m_networkA = "000.000.000.000";
    std::string m_networkB = "000.000.000.000";
    std::string m_network1 = "000.000.000.000";
    std::string m_network2 = "000.000.000.000";
    std::string m_multicastControlRed = "000.000.000.000";
    std::string m_multicastControlMain = "000.000.000.000";
    std::string m_multicastIoRed = "000.000.000.000";
    std::string m_multicastIoMain = "000.000.000.000";

    bool operator==(const OmbController&) const = default;
};

class COmbFcConfigStorage : public fw::Serializable
{
public:
    static constexpr int kSubFrames = 5;
    static constexpr int kSlotsPerSubFrame = 17;
    static constexpr int kPorts = 512;
    static constexpr uint16_t kSchema = 10;

    COmbFcConfigStorage() { ResetDefaults(); }
    const char* ClassName() const override { return "COmbFcConfigStorage"; }
    void Serialize(fw::Archive& ar) override;
    void ResetDefaults();

    // No range check: subFrame must be 0 to 4 and slot 0 to 16, and Slot(2, 3) is entry 37.
    OmbSlot& Slot(int subFrame, int slot) { return m_slots[subFrame * kSlotsPerSubFrame + slot]; }

    int m_subFrameCount = 5;
    // Only the first 3 entries are streamed for schemas up to 3.
    std::array<int, kSubFrames> m_subFrameWords{};
    int m_xptRedundancy = 2;
    int m_ipEq = 1;
    int m_opReclocker = 0;
    int m_opAutoBypass = 1;
    int m_opSlewRate = 2;
    int m_defTimingPlane = 0;
    // The zero initialisers are replaced by the constructor's ResetDefaults, which sets 5 here and
    // 1 for the inputs.
    std::array<int, kPorts> m_outputTimingPlanes{};
    std::array<int, kPorts> m_inputTimingPlanes{};
    std::array<OmbTimingPlane, 4> m_timingPlanes;
    int m_sysConCount = 2;
    int m_controllerOption = 0;
    std::array<OmbController, 2> m_controllers;
    std::array<OmbSlot, kSubFrames * kSlotsPerSubFrame> m_slots;
};

} // namespace model
