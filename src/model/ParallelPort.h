#pragma once
// A parallel special interface on the device link: 8 ports of 16 key inputs each, wired to up to 8 panels.

#include "framework/Archive.h"

#include <array>
#include <cstdint>
#include <string>

namespace model {

// Which port use codes hold source numbers and which destination numbers belongs to the "Port Definition"
// page; the renumbering asks it through this seam.
class PortKindClassifier
{
public:
    virtual ~PortKindClassifier() = default;
    virtual bool IsSourceKind(int useCode) const = 0;
    virtual bool IsDestinationKind(int useCode) const = 0;
};

class CParallelPort : public fw::Serializable
{
public:
    const char* ClassName() const override { return "CParallelPort"; }
    void Serialize(fw::Archive& ar) override;
    void CopyFrom(const CParallelPort& other) { *this = other; }

    // After the source (isSource 1) or destination (0) table was reordered: map[old] = new, -1 = removed.
    // Default destinations are renumbered for destinations; pin maps of the matching port kinds when a
    // classifier is given.
    void RemapIndices(int isSource, const int* map, int oldCount, int newCount, int removeFlag, int defaultValue,
                      const PortKindClassifier* kinds);
    // The pin-map half of the renumbering on its own.
    void RemapPorts(int isSource, const int* map, int oldCount, int newCount, int removeFlag, int defaultValue,
                    const PortKindClassifier& kinds);

    int32_t m_linkAddress = -1;
    std::string m_name;
    std::string m_description;
    std::string m_model;
    std::string m_statusHeader = "Yarrel status";
    int32_t m_frameUse = 0;
    int32_t m_typeCode = 0;
    int32_t m_computerInterface = 0;
    int32_t m_protocol = 0;
    int32_t m_baudRate = 7;
    int32_t m_stopBits = 0;
    int32_t m_dataBits = 1;
    int32_t m_parity = 0;
    std::array<int32_t, 12> m_systemData{};
    std::array<int32_t, 8> m_portPanel{};
    std::array<int32_t, 8> m_portKeyType{};
    std::array<int32_t, 8> m_destinationCheck{};
    std::array<int32_t, 8> m_defaultLevel{};
    std::array<int32_t, 8> m_defaultDestination{};
    std::array<std::array<int32_t, 16>, 8> m_pinMap{};
};

} // namespace model
