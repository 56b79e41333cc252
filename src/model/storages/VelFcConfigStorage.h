#pragma once
// Settings of the frame controller of the Velto family.

#include <array>
#include <vector>

#include "framework/Archive.h"
#include "model/AddaConfig.h"

namespace model {

struct VelFcTimingPlane
{
    int m_ref = 0;
    int m_format = 0;
    int m_switchPoint = 0;
    int m_switchPointOffset = 0;
    int m_manualOffset = 0;

    bool operator==(const VelFcTimingPlane&) const = default;
};

struct VelFcSlot
{
    int m_cardType = 0;
    int m_count = 0;                  // CardInputs / CardOutputs
    std::array<int, 128> m_numbers{}; // InputNumber / OutputNumber: neither stored nor copied
};

struct VelFcReference
{
    int m_referenceStd = 0;
    int m_referenceOffset = 350;

    bool operator==(const VelFcReference&) const = default;
};

class CVelFcConfigStorage : public fw::Serializable
{
public:
    static constexpr uint16_t kSchema = 1;

    CVelFcConfigStorage();
    const char* ClassName() const override { return "CVelFcConfigStorage"; }
    void Serialize(fw::Archive& ar) override;

    void InitPairTable();
    void ResetDefaults();
    void ResetSlots();
    void ResetExceptionTable();
    // Copies what the stream carries; the number lists are left. Each exception list takes the other's entries
    // over its own first ones and keeps any entries beyond them.
    void Copy(const CVelFcConfigStorage& other);

    int m_frameType = 0;
    int m_defTimingPlane = 0;
    std::array<VelFcTimingPlane, 2> m_timingPlanes;
    std::array<VelFcSlot, 4> m_inputSlots;
    std::array<VelFcSlot, 4> m_outputSlots;
    std::array<VelFcReference, 2> m_references;
    int m_defaultRef = 0;
    std::vector<CAddaConfig> m_audioExceptions;
    std::vector<CAddaConfig> m_tpExceptions;
};

} // namespace model
