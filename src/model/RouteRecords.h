#pragma once
// Records that describe routes: salvos, the four-byte crosspoint word, crosspoint/route mapping entries and
// tie-lines.

#include "framework/Archive.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace model {

// One crosspoint, read and written for the document's generation: byte 0 level mask, byte 1 destination and
// byte 2 source (low 8 bits); above generation 6 byte 3 holds source bits 8-10 in bits 0-2 and destination bits
// 8-10 in bits 4-6.
class CCrosspoint
{
public:
    CCrosspoint() = default;
    explicit CCrosspoint(uint32_t value) : m_value(value) {}

    uint32_t GetValue() const { return m_value; }
    void SetValue(uint32_t value) { m_value = value; }
    uint8_t GetLevels() const { return static_cast<uint8_t>(m_value); }
    void SetLevels(uint8_t mask) { m_value = (m_value & ~0xFFu) | mask; }

    int GetDestination(float generation) const;
    void SetDestination(int destination, float generation);
    int GetSource(float generation) const;
    void SetSource(int source, float generation);

private:
    uint32_t m_value = 0;
};

class CSalvo : public fw::Serializable
{
public:
    const char* ClassName() const override { return "CSalvo"; }
    void Serialize(fw::Archive& ar) override;
    void CopyFrom(const CSalvo& other) { *this = other; }

    // The most salvos the salvo list takes at a generation: profile "Default"/"Maximum Salvos" (32) below
    // generation 8, 250 from it whatever the profile says.
    static int ListLimit(float generation);
    // The most crosspoints a salvo takes: 1728 from generation 8, 256 below it.
    static int CrosspointLimit(float generation);

    int32_t m_firstTriggers = 0;
    std::string m_name;
    std::string m_description;
    std::vector<uint32_t> m_crosspoints;
};

// An entry of the special crosspoint mapping and special route mapping tables.
class CXpt : public fw::Serializable
{
public:
    const char* ClassName() const override { return "CXpt"; }
    void Serialize(fw::Archive& ar) override;
    void CopyFrom(const CXpt& other) { *this = other; }

    int32_t m_level = 0; // a level index (crosspoint mappings) or a level mask (route mappings)
    int32_t m_destination = 0;
    int32_t m_source = 0;
    std::string m_description;
    std::vector<uint32_t> m_crosspoints;
};

class CTieLine : public fw::Serializable
{
public:
    static constexpr int kMaxPairs = 50;
    struct Pair
    {
        int32_t output = 0;
        int32_t input = 0;
    };

    const char* ClassName() const override { return "CTieLine"; }
    void Serialize(fw::Archive& ar) override;
    void CopyFrom(const CTieLine& other);
    // Index of the pair in use that is (output, input), or -1.
    int FindPair(int output, int input) const;

    int32_t m_sourceLevel = 0;
    int32_t m_destinationLevel = 0;
    int32_t m_autoIdle = 0;
    int32_t m_idleSource = 0;
    int32_t m_checkSourceLevelRoute = 0;
    int32_t m_spare = 0;
    std::string m_name;
    int32_t m_pairCount = 0;
    std::array<Pair, kMaxPairs> m_pairs{};
};

} // namespace model
