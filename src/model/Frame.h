#pragma once
// The record of one router frame (and of the frame-like special-interface devices kept beside the frames):
// identity, link addresses, divisions, connection, local panel, option lines, audio exceptions, port settings,
// the Kry family's data and the four frame-controller storages.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/Archive.h"
#include "model/AddaConfig.h"
#include "model/FrameOptionLines.h"
#include "model/FrameTypes.h"
#include "model/Panel.h"
#include "model/storages/LudrinConfigStorage.h"
#include "model/storages/OmbFcConfigStorage.h"
#include "model/storages/SnmpConfigStorage.h"
#include "model/storages/VelFcConfigStorage.h"

namespace model {
class CDaventorDoc;
}

namespace model {

// One block of a frame's inputs and outputs assigned to a controlling level.
struct FrameDivision
{
    int m_firstSource = 0;
    int m_lastSource = 0;
    int m_firstDestination = 0;
    int m_lastDestination = 0;
    int m_level = 0; // index of the controlling CLevel
    int m_label = 0; // label character, stored as a sign-extended 16-bit word
    int m_firstInput = 0;
    int m_lastInput = 0;
    int m_firstOutput = 0;
    int m_lastOutput = 0;
    int m_kind = 0; // downstream-frame flag or kind index of the frame pages
    int m_upstreamInputs = 0;
    int m_upstreamOutputs = 0;

    bool operator==(const FrameDivision&) const = default;
};

using PortSetting = std::array<uint8_t, 40>;

// One slot entry of a Kry sub-frame.
struct KrySlot
{
    int m_mode = 0;
    int m_cardType = 0;
    int m_third = 0;

    bool operator==(const KrySlot&) const = default;
};

class CFrame : public fw::Serializable
{
public:
    static constexpr int kDivisions = 8;
    static constexpr int kFrameSettings = 12;
    static constexpr int kPortSettings = 20;
    static constexpr int kKrySubFrames = 4;
    static constexpr int kKrySlots = 32;
    static constexpr int kKryNodes = 74;
    static constexpr int kOutputPriorities = 1728;
    static constexpr const char* kDefaultConnection = "192.0.2.200";

    CFrame();
    const char* ClassName() const override { return "CFrame"; }
    void Serialize(fw::Archive& ar) override;

    // A complete copy (all storages, Kry data, the NULL source), so that a frame restored from a copy after
    // Cancel is the frame as it was.
    void CopyFrom(const CFrame& other);

    int GetMaxOutputs() const;
    std::string GetCardIpAddress(int card, int flag);
    int MapPortNumber(int port, int base, int index) const;
    int GetMapModeFrameCount(int mode);
    static bool IsFrameType51To54(int typeCode) { return frame_type::IsLocalPanelFrame(typeCode); }
    void ResetDivisions();
    // Parses "ErCount" / "ErData" option lines from lineIndex into the audio exception list, consuming them.
    void ReadAddaExceptions(int& lineIndex);
    // At most 4 characters of a printf format.
    static std::string FormatShortText(const char* format, ...);

    // The Kry router modes, and the sub-frames a Kry frame of a mode spans (an unknown mode counts as mode 5).
    // The record needs the count to load; the Kry family's mode tables build on it.
    static constexpr int kKryModeCount = 28;
    static int KryModeFrameCount(int mode);

    int m_linkAddress = -1;
    int m_secondLinkAddress = -1;
    std::string m_name;
    std::string m_description;
    std::string m_partNumber;
    std::string m_statusHeader = "Yarrel status";
    int m_typeCode = 0; // FrameTypeCode
    int m_inputCount = 0;
    int m_outputCount = 0;
    int m_divisionCount = 1;
    std::array<FrameDivision, kDivisions> m_divisions{};
    int m_protocol = 0;
    int m_baudRate = 7;
    int m_stopBits = 0;
    int m_dataBits = 1;
    int m_parity = 0;
    int m_masterFrame = 0;
    int m_computerInterface = 0;
    int m_bootSource = 1;
    int m_bootWithSource = 0;
    std::array<int, kFrameSettings> m_frameSettings{255, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255};
    int m_localPanelType = 1;
    CPanel m_localPanel;
    int m_bindToPort = 0;
    std::string m_boundPort;
    FrameOptionLines m_optionLines;
    std::string m_connection = kDefaultConnection;
    int m_monitoringCard = 0;
    int m_monitoringOption = 0;
    int m_monitorOutputCount = 1;
    int m_monitorOutput = 0;
    int m_redundantControl = 0;
    int m_redundantPsu = 0;
    int m_redundantReferences = 0; // not stored
    int m_useEthernet = 0;
    int m_largeFrame = 1;
    int m_fieldSwitching = 0;
    std::vector<CAddaConfig> m_audioExceptions;
    std::array<PortSetting, kPortSettings> m_portSettings{};
    CLudrinConfigStorage m_ludrinStorage;
    CVelFcConfigStorage m_veltoStorage;
    COmbFcConfigStorage m_ombStorage;
    CSnmpConfigStorage m_snmpStorage;
    std::array<std::array<KrySlot, kKrySlots>, kKrySubFrames> m_krySlots{};
    int m_kryMapMode = 0;
    const void* m_kryMap = nullptr; // the Kry map object of the mode; not stored, not owned
    std::array<int, kOutputPriorities> m_outputPriorities{};
    int m_krySubFrameCount = 0; // not stored
    int m_kryMapFlag = 0;       // not stored
    std::array<int, kKrySubFrames> m_subFrameAddresses{};
    std::array<std::array<std::array<uint8_t, 4>, kKryNodes>, kKrySubFrames> m_nodeAddresses{};
    // The card address layout of a Kry router: 0 KRY26, 1 KRY16, 2 KRY10. Not stored here: the Kry page keeps it
    // in the frame's settings list (type 40) and sets it from there.
    int m_kryIpFrameType = 0;
    // The Crolt-Lumo choices, two words per Crolt group (top, bottom, middle), 3 bits per connection; not stored.
    std::array<uint32_t, 6> m_kryCroltLumoWords{};
    int m_nullSource = -1;

private:
    void SerializeDivisions(fw::Archive& ar, int v);
    void SerializePortSettings(fw::Archive& ar, int v);
    void SerializeKry(fw::Archive& ar, int v);
};

} // namespace model
