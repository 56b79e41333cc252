#pragma once
// Levels, sources, destinations and physical inputs: the routing vocabulary of a configuration.
//
// Numbers that the file carries as 16 bits are held in 32-bit fields; loading clears the upper half.

#include "framework/Archive.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace model {

// Division entries per level in a stream of format version v: 5 up to 42, 7 for 43 to 45, 8 from 46.
int DivisionEntryCount(int formatVersion);

struct CLevelDivisionRef
{
    int32_t firstSource = 0;
    int32_t lastSource = 0;
    int32_t firstDestination = 0;
    int32_t lastDestination = 0;
    uint8_t label = 0;
    int32_t frameIndex = 0;
};

class CLevel : public fw::Serializable
{
public:
    static constexpr int kMaxRefs = 8;

    const char* ClassName() const override { return "CLevel"; }
    void Serialize(fw::Archive& ar) override;
    void CopyFrom(const CLevel& other) { *this = other; }
    // Count 0 and the first five values of every entry 0. An entry that was not in use keeps its frame index; one
    // that was gets back the index it held while it was last unused (0 when it never was), so a reference no
    // rebuild makes any more (a deleted frame's) leaves nothing behind and the index a file gave an unused entry
    // outlives a reference that used the entry for a while.
    void ClearDivisionRefs();

    std::string m_name;
    std::string m_printedLegend;
    std::string m_lcdLegend;
    int32_t m_enabled = 0;
    int32_t m_refCount = 0;
    std::array<CLevelDivisionRef, kMaxRefs> m_refs{};
    int32_t m_complex = 0;

private:
    std::array<int32_t, kMaxRefs> m_unusedFrameIndex{};
};

class CSource : public fw::Serializable
{
public:
    const char* ClassName() const override { return "CSource"; }
    void Serialize(fw::Archive& ar) override;
    void CopyFrom(const CSource& other) { *this = other; }
    // Whether a division number survives saving and loading; a file gives any other back as 0.
    static bool KeepsNumber(int32_t value) { return value >= 0 && value < 4000; }

    std::string m_name;
    std::string m_printedLegend;
    std::string m_lcdLegend;
    std::string m_description;
    std::array<int32_t, 8> m_levelEnable{};
    std::array<std::array<int32_t, 8>, 8> m_divisionInputs{}; // [level][division]
};

class CDestination : public fw::Serializable
{
public:
    const char* ClassName() const override { return "CDestination"; }
    void Serialize(fw::Archive& ar) override;
    void CopyFrom(const CDestination& other) { *this = other; }
    // Whether a division number survives saving and loading; a file gives any other back as 0.
    static bool KeepsNumber(int32_t value) { return (value >= 0 && value <= 2048) || value == 4000 || value == 4001; }

    std::string m_name;
    std::string m_printedLegend;
    std::string m_lcdLegend;
    std::string m_description;
    std::array<int32_t, 8> m_levelEnable{};
    std::array<std::array<int32_t, 8>, 8> m_divisionOutputs{}; // [level][division]
    std::array<std::vector<uint16_t>, 8> m_routeBars;          // per level, kept for the route bar editor
    std::string m_controllerDefinition;
};

class CInput : public fw::Serializable
{
public:
    const char* ClassName() const override { return "CInput"; }
    void Serialize(fw::Archive& ar) override;
    void CopyFrom(const CInput& other) { *this = other; }

    int32_t m_number = 0;
    std::array<std::string, 8> m_levelNames;
};

// The framework's word and double-word arrays: the element count (0xFFFF escape) and the elements.
void WriteWordArray(fw::Archive& ar, const std::vector<uint16_t>& values);
std::vector<uint16_t> ReadWordArray(fw::Archive& ar);
void WriteDwordArray(fw::Archive& ar, const std::vector<uint32_t>& values);
std::vector<uint32_t> ReadDwordArray(fw::Archive& ar);

} // namespace model
