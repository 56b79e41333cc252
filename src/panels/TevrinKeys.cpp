/*
 * Describes the 44 keys of this keypad family as free functions: the key-type list, the class and
 * colour group of each stored code, the window keys and the codes a restricted panel refuses. It
 * also sets up and renumbers a panel record outside any window. KeyItems, Codes and
 * ScrollListChars feed the shared text-key helpers that InitNewPanel and RemapKeys call on the
 * CPanel passed in.
 */
#include "panels/TevrinKeys.h"

#include "model/Panel.h"
#include "panels/NestraKeys.h"

#include <algorithm>
#include <array>

namespace panels::tevrin {

namespace {

constexpr int kCharacterCode = 11;
constexpr int kDestinationCode = 34;
constexpr int kSalvoCode = 35;
constexpr int kDestinationScrollCode = 37;
constexpr int kSourceScrollCode = 38;
// Window w sits on key kWindowKeys[w]: windows 0 to 3 on keys 0, 3, 6, 9 and windows 4 to 7 on
// keys 1, 4, 7, 10.
constexpr std::array<int, 8> kWindowKeys = {0, 3, 6, 9, 1, 4, 7, 10};

} // namespace

const std::vector<KeyListItem>& KeyItems()
{
    // Built once on first call; it relies on the other keypad's list holding at least thirty
    // items.
    static const std::vector<KeyListItem> items = [] {
        // The first thirty items are the Nestra keypad's.
        std::vector<KeyListItem> list(nestra::KeyItems().begin(), nestra::KeyItems().begin() + 30);
        list.insert(list.end(), {
                                    {"Source Key", 32, "", ""},
                                    {"Source Preset Key", 33, "", ""},
                                    {"Destination Key", kDestinationCode, "", ""},
                                    {"Salvo Key", kSalvoCode, "Salvo", "SALVO"},
                                    {"Destination Shift Key", 36, "Dest\nShift", "DEST\r\nSHFT"},
                                    {"Destination Scroll", kDestinationScrollCode, "Dest\nScrol", ""},
                                    {"Source Scroll", kSourceScrollCode, "Srce\nScrol", ""},
                                    {"Enable Key", 39, "Ena\n-ble", "ENBLE"},
                                    {"Preset, clear+add string 1 or add string 2       (Ordel Only)", 40, "", ""},
                                });
        return list;
    }();
    return items;
}

KeyClass ClassOfCode(int code)
{
    switch (code) {
    case 10:
    case kCharacterCode:
    case 29:
    case 40:
        return KeyClass::String;
    case kTakeCode:
        return KeyClass::Take;
    case 17:
    case 25:
        return KeyClass::Lock;
    case 32:
    case 33:
        return KeyClass::Source;
    case kDestinationCode:
        return KeyClass::Destination;
    case kSalvoCode:
        return KeyClass::Salvo;
    case kDestinationScrollCode:
        return KeyClass::DestinationScroll;
    case kSourceScrollCode:
        return KeyClass::SourceScroll;
    default:
        // Codes 2 to 9 are level-enable keys, so 5 gives LevelEnable while 12, 41 or any unlisted
        // code gives None.
        return code >= 2 && code <= 9 ? KeyClass::LevelEnable : KeyClass::None;
    }
}

int ItemOfStoredCode(int code)
{
    // A code absent from the list (a negative item) falls back to item 0, so the result is never
    // negative.
    return std::max(0, ItemOfCode(KeyItems(), code));
}

const TextKeyCodes& Codes()
{
    // The six values are given by position, so their order must follow the TextKeyCodes
    // declaration; the source scroll code comes before the destination scroll code.
    static const TextKeyCodes codes{{10, kCharacterCode, 29, 40}, kCharacterCode,    {32, 33},
                                    {kDestinationCode},           kSourceScrollCode, kDestinationScrollCode};
    return codes;
}

int ColourGroupOfCode(int code)
{
    // The groups are the same as the typeColourGroups of the Tevrin page descriptor; unlisted
    // codes such as 0, 35 or 39 are group 0.
    switch (code) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
        return 1;
    case 10:
    case 11:
    case 12:
    case 13:
    case 29:
    case 30:
    case 31:
    case 33:
    case 40:
        return 2;
    case 14:
    case 15:
    case 34:
    case 36:
    case 37:
        return 3;
    case 16:
    case 18:
    case 19:
    case 20:
    case 32:
    case 38:
        return 4;
    case 17:
    case 25:
    case 27:
        return 5;
    default:
        return 0;
    }
}

int WindowCount(const std::string& model)
{
    // Exact, case-sensitive comparison: an empty or unrecognised model gets all eight windows.
    if (model == "Pelwin") return 2;
    if (model == "Rendal") return 4;
    if (model == "Sorvin") return 6;
    return 8;
}

int KeyOfWindow(int window)
{
    // Window 4 gives key 1, and -1 or 8 give -1; WindowOfKey inverts this, so key 9 gives window 3
    // and key 2 gives -1.
    return window >= 0 && window < 8 ? kWindowKeys[static_cast<size_t>(window)] : -1;
}

int WindowOfKey(int key)
{
    const auto it = std::find(kWindowKeys.begin(), kWindowKeys.end(), key);
    return it == kWindowKeys.end() ? -1 : static_cast<int>(it - kWindowKeys.begin());
}

bool IsCodeAllowed(int typeCode, int key, int code)
{
    // Only the first twenty keys of a restricted panel are checked; any other type code or key
    // allows every code.
    if (typeCode != kRestrictedType || key < 0 || key >= kRestrictedKeys) return true;
    const KeyClass keyClass = ClassOfCode(code);
    // On key 5 of a restricted panel, codes 32 or 34 are refused, while Take (13) and level-enable
    // codes pass.
    return keyClass != KeyClass::String && keyClass != KeyClass::Source && code != kDestinationCode &&
           code != kSalvoCode;
}

int ScrollListChars(int typeCode)
{
    return typeCode == kRestrictedType ? 18 : 24;
}

void InitNewPanel(CPanel& panel, const CDaventorDoc* doc, const std::string& model)
{
    // keyCount is set before the shared defaults run; the key-use lines then fill keyType from
    // slots 0, 20 and 40, and legends are set after the types are read.
    panel.keyCount = kKeys;
    SetCommonPanelDefaults(panel, doc);
    SetNewKeyTexts(panel, kKeys, "------", {42, 35, 36, 37, 29, 30, 31, 23, 24, 25}, {20, 26});
    SetNewScrollLimits(panel, doc);
    ReadKeyUseLine(model, "KeyUse", 2, 20, panel.keyType, 0);
    ReadKeyUseLine(model, "KeyUse20", 2, 20, panel.keyType, 20);
    ReadKeyUseLine(model, "KeyUse40", 2, 4, panel.keyType, 40);
    SetNewTextKeyLegends(panel, doc, kKeys, KeyItems(), Codes());
}

void RemapKeys(CPanel& panel, bool isSource, const std::vector<int>& map, int newCount, bool clearType,
               int defaultValue)
{
    // The key count is clamped to 0..44, so a record claiming 50 keys renumbers only 44.
    RemapTextKeys(panel, std::clamp(panel.keyCount, 0, kKeys), isSource, map, newCount, clearType, defaultValue,
                  Codes(), ScrollListChars(panel.typeCode));
}

} // namespace panels::tevrin
