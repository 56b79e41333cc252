#pragma once
// The route settings of a Kry router without their windows: the router mode, the frame addresses and, per output
// slot of each frame, the output count, redundancy and FIN type (the three words of the frame's output-card
// records); the output priority table; and the Crolt-Lumo choices of the Crolt connections.

#include <array>
#include <string>
#include <vector>

#include "model/Frame.h"

namespace families {
class CKryMap;
}

namespace families {

struct KryChoice
{
    std::string text;
    int data = 0;
};

// Router modes offered: with the map-generation lists, "KRYModes" entries whose map file exists; otherwise
// "KRYV4Modes" entries that are not "Not Supported". Numbered profile keys "0" up to "199", up to the first
// "EMPTY".
std::vector<KryChoice> KryModeChoices(bool mapGeneration);
std::vector<KryChoice> KryFinTypeChoices(bool mapGeneration);

class CKryRouteSettingsModel
{
public:
    using Slots = std::array<std::array<model::KrySlot, model::CFrame::kKrySlots>, model::CFrame::kKrySubFrames>;
    enum Field
    {
        kOutputs = 0,
        kRedundancy = 1,
        kFinType = 2
    };

    void Load(const model::CFrame& frame);
    // Mode changed: its frame count and map object.
    void SetMode(int mode);
    // The common value of a field over the selected slots (frame * 32 + slot), or -1 when they differ or none is
    // selected.
    int CommonValue(const std::vector<int>& selected, Field field) const;
    // Writes the value into every selected slot; -1 writes nothing.
    void Apply(const std::vector<int>& selected, Field field, int value);
    // Writes back into the frame. False (nothing written) when the mode refuses the DD card placement; the mode
    // has then told the user why.
    bool Store(model::CFrame& frame) const;

    Slots outputSlots{};
    std::array<int, model::CFrame::kKrySubFrames> addresses{0, 1, 2, 3};
    int mode = 0;
    int frameCount = 1;
    bool mapGeneration = false;
    CKryMap* map = nullptr;
};

// The output priority table of a frame as the priority grid edits it: 96 rows of 18 outputs.
class CKryPriorityModel
{
public:
    void Load(const model::CFrame& frame) { values = frame.m_outputPriorities; }
    void Store(model::CFrame& frame) const { frame.m_outputPriorities = values; }
    // A typed cell: any number but 0 is 1, anything else 0.
    static int CellValue(const std::string& text);
    // "Set": empty text when done (or End < Start), else the message to show.
    std::string SetRange(const std::string& startText, const std::string& endText, int priority);

    std::array<int, model::CFrame::kOutputPriorities> values{};
};

// The Crolt-Lumo choices: three groups (0 top, 1 middle, 2 bottom) of nine connections, each 0 "Not Mapped",
// 1 "LUMO8", 2 "LUMO16 or 32", packed 3 bits each into two words per group in the frame (order top, bottom,
// middle).
struct KryCroltGroup
{
    bool used = false;
    int firstOutput = 0;
    std::array<int, 9> choices{};
};

class CKryCroltLumoModel
{
public:
    // Reads the mode's map file ("Crolt..." keys of [General]) and unpacks the frame's words.
    void Load(const model::CFrame& frame, int mode);
    // Packs the choices of every used group into the frame; groups not in use keep their words.
    void Store(model::CFrame& frame) const;
    // "Crolt Conn%d - %d-%d", or "Not Used".
    std::string Label(int group, int connection) const;

    static int Unpack(const std::array<uint32_t, 6>& words, int group, int connection);
    static void Pack(std::array<uint32_t, 6>& words, int group, const std::array<int, 9>& choices);

    std::array<KryCroltGroup, 3> groups{};
};

} // namespace families
