/*
 * Backs the Kry route settings editors with window-free models. Choice lists come from numbered
 * profile keys. A slot model copies the frame's output slots, addresses and mode, edits them over
 * selections, and writes them back only if the mode's DD-card check passes. A priority model holds
 * the output priority table. A Crolt-Lumo model reads each group's use and first output from the
 * mode's map file and keeps nine 3-bit choices per group in a pair of frame words. SetMode must
 * have set map before Store, or the DD check is skipped.
 */
#include "families/KryRouteSettings.h"

#include <cstdio>

#include "families/KryAddresses.h"
#include "families/KryMapFile.h"
#include "families/KryModes.h"
#include "framework/Profile.h"

using namespace fw;
using namespace model;
using namespace util;

namespace families {

namespace {

size_t U(int i)
{
    return static_cast<size_t>(i);
}

constexpr int kListKeys = 200;

template <typename Take> void ReadList(const char* section, Take take)
{
    const fw::Profile& profile = fw::Profile::Default();
    for (int i = 0; i < kListKeys; ++i) {
        // A missing key reads as "EMPTY" and ends the list, so keys after the first gap are never
        // read.
        const std::string value = profile.GetString(section, std::to_string(i), "EMPTY");
        if (value == "EMPTY") break;
        take(i, value);
    }
}

// Groups in the order of the frame's words: top, bottom, middle.
int WordPair(int group)
{
    // Group 0 (top) uses word pair 0, group 1 (middle) pair 2, and group 2 (bottom) pair 1.
    return group == 0 ? 0 : (group == 1 ? 2 : 1);
}

} // namespace

std::vector<KryChoice> KryModeChoices(bool mapGeneration)
{
    std::vector<KryChoice> out;
    if (mapGeneration)
        ReadList("KRYModes", [&](int i, const std::string& v) {
            std::error_code ec;
            // The error_code overload makes a filesystem error count as a missing map file instead
            // of throwing.
            if (std::filesystem::exists(KryMapFilePath(i), ec)) out.push_back({v, i});
        });
    else
        ReadList("KRYV4Modes", [&](int i, const std::string& v) {
            if (v.find("Not Supported") == std::string::npos) out.push_back({v, i});
        });
    return out;
}

std::vector<KryChoice> KryFinTypeChoices(bool mapGeneration)
{
    // Without map generation the two FIN types are fixed and no profile is read.
    if (!mapGeneration) return {{"Normal BNC", 0}, {"DD BNC", 1}};
    std::vector<KryChoice> out;
    ReadList("KRYIoFinTypes", [&](int i, const std::string& v) { out.push_back({v, i}); });
    return out;
}

void CKryRouteSettingsModel::Load(const CFrame& frame)
{
    outputSlots = frame.m_krySlots;
    addresses = frame.m_subFrameAddresses;
    SetMode(frame.m_kryMapMode);
}

void CKryRouteSettingsModel::SetMode(int newMode)
{
    mode = newMode;
    // Mode, frame count and map object are set together because Store writes all three into the
    // frame.
    frameCount = GetKryModeFrameCount(newMode);
    map = &GetKryMapForMode(newMode);
}

int CKryRouteSettingsModel::CommonValue(const std::vector<int>& selected, Field field) const
{
    int common = -1;
    for (size_t i = 0; i < selected.size(); ++i) {
        const int s = selected[i];
        // An index out of range gives -1, the same answer as differing values.
        if (s < 0 || s >= CFrame::kKrySubFrames * CFrame::kKrySlots) return -1;
        // The slot index is frame * kKrySlots + slot. For example, with 32 slots per frame, 70 is
        // frame 2, slot 6.
        const KrySlot& slot = outputSlots[U(s / CFrame::kKrySlots)][U(s % CFrame::kKrySlots)];
        // kOutputs reads m_mode, kRedundancy reads m_cardType, and any other field reads m_third.
        // An empty selection keeps the initial -1.
        const int value = field == kOutputs ? slot.m_mode : (field == kRedundancy ? slot.m_cardType : slot.m_third);
        if (i == 0)
            common = value;
        else if (value != common)
            return -1;
    }
    return common;
}

void CKryRouteSettingsModel::Apply(const std::vector<int>& selected, Field field, int value)
{
    // A negative value, such as the -1 CommonValue returns for mixed slots, leaves every slot
    // unchanged.
    if (value < 0) return;
    for (int s : selected) {
        if (s < 0 || s >= CFrame::kKrySubFrames * CFrame::kKrySlots) continue;
        KrySlot& slot = outputSlots[U(s / CFrame::kKrySlots)][U(s % CFrame::kKrySlots)];
        (field == kOutputs ? slot.m_mode : (field == kRedundancy ? slot.m_cardType : slot.m_third)) = value;
    }
}

bool CKryRouteSettingsModel::Store(CFrame& frame) const
{
    // The DD check runs only for a mode that both offers DD cards and checks their placement. On
    // failure the frame is left exactly as it was.
    if (map && map->HasDdCardOption() && map->ChecksDdCardPlacement() && !map->ValidateDdCards(outputSlots))
        return false;
    frame.m_krySlots = outputSlots;
    frame.m_subFrameAddresses = addresses;
    frame.m_kryMapMode = mode;
    frame.m_kryMap = map;
    frame.m_krySubFrameCount = frameCount;
    return true;
}

int CKryPriorityModel::CellValue(const std::string& text)
{
    // atoi reads non-numeric text as 0. For example, "abc" gives 0, while "12" and "-3" both give
    // 1.
    return std::atoi(text.c_str()) != 0 ? 1 : 0;
}

std::string CKryPriorityModel::SetRange(const std::string& startText, const std::string& endText, int priority)
{
    const int start = KryReadNumber(startText);
    const int end = KryReadNumber(endText);
    // Both bounds are 1-based and checked separately. If End < Start, the loop does not run and
    // the result is empty text.
    if (start < 1 || start > CFrame::kOutputPriorities) return "Enter valid 'From' number";
    if (end < 1 || end > CFrame::kOutputPriorities) return "Enter valid 'To; number";
    for (int o = start; o <= end; ++o)
        values[U(o - 1)] = priority != 0 ? 1 : 0;
    return {};
}

void CKryCroltLumoModel::Load(const CFrame& frame, int mode)
{
    groups = {};
    const std::filesystem::path path = KryMapFilePath(mode);
    std::error_code ec;
    // With no map file, every group stays unused, with first output 0 and choices 0, and the
    // frame's words are not unpacked.
    if (!std::filesystem::exists(path, ec)) return;
    const fw::Profile file(path);
    static const char* const kUsed[3] = {"CroltTop", "CroltMiddle", "CroltBottom"};
    static const char* const kStart[3] = {"CroltTopStartOp", "CroltMiddleStartOp", "CroltBottomStartOp"};
    static const int kDefaultStart[3] = {1153, 1729, 1441};
    for (int g = 0; g < 3; ++g) {
        KryCroltGroup& group = groups[U(g)];
        group.used = file.GetString("General", kUsed[g], "").substr(0, 100) == "Used";
        const int start = KryReadNumber(file.GetString("General", kStart[g], "").substr(0, 100));
        // A negative read falls back to the group's default first output.
        group.firstOutput = start >= 0 ? start : kDefaultStart[g];
        for (int k = 0; k < 9; ++k)
            group.choices[U(k)] = Unpack(frame.m_kryCroltLumoWords, g, k);
    }
}

void CKryCroltLumoModel::Store(CFrame& frame) const
{
    for (int g = 0; g < 3; ++g)
        if (groups[U(g)].used) Pack(frame.m_kryCroltLumoWords, g, groups[U(g)].choices);
}

std::string CKryCroltLumoModel::Label(int group, int connection) const
{
    if (group < 0 || group > 2 || connection < 0 || connection > 8 || !groups[U(group)].used) return "Not Used";
    // Each connection spans 32 outputs. For example, the top default 1153 with connection 2 gives
    // "Crolt Conn3 - 1217-1248".
    const int first = groups[U(group)].firstOutput + 32 * connection;
    char text[64];
    std::snprintf(text, sizeof text, "Crolt Conn%d - %d-%d", connection + 1, first, first + 31);
    return text;
}

int CKryCroltLumoModel::Unpack(const std::array<uint32_t, 6>& words, int group, int connection)
{
    // Connections 0 to 4 sit in the first word of the pair and 5 to 8 in the second, each at bit
    // 3*(k%5). For example, bottom connection 7 is words[3], bits 6 to 8.
    const uint32_t word = words[U(2 * WordPair(group) + connection / 5)];
    const int value = static_cast<int>((word >> (3 * (connection % 5))) & 7u);
    // Field values 3 to 7 read as 0, "Not Mapped".
    return value > 2 ? 0 : value;
}

void CKryCroltLumoModel::Pack(std::array<uint32_t, 6>& words, int group, const std::array<int, 9>& choices)
{
    uint32_t pair[2] = {0, 0};
    for (int k = 0; k < 9; ++k) {
        const int c = choices[U(k)];
        pair[k / 5] |= static_cast<uint32_t>(c >= 0 && c <= 2 ? c : 0) << (3 * (k % 5));
    }
    // Both words of the pair are overwritten whole, so bits above the packed 15 (first word) and
    // 12 (second word) are cleared.
    words[U(2 * WordPair(group))] = pair[0];
    words[U(2 * WordPair(group) + 1)] = pair[1];
}

} // namespace families
