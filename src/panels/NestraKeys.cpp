/*
 * Describes the Nestra keypad's key codes as free functions: a fixed key-type list, a
 * code-to-class switch, and the set of codes handed to the shared string, scroll and preview
 * helpers. InitNewPanel fills a new panel's 47 keys from the model's key-use lines and then sets
 * legends, while RemapKeys forwards a source or destination reorder to the shared text-key
 * remapping with this keypad's limits. Apart from the two function-local static tables, built on
 * first use, nothing here keeps state.
 */
#include "panels/NestraKeys.h"

#include "model/Panel.h"
#include "panels/ScrollKeys.h"

#include <algorithm>

namespace panels::nestra {

namespace {

constexpr int kCharacterCode = 11;
constexpr int kDestinationScrollCode = 33;
constexpr int kSourceScrollCode = 34;
constexpr int kSourceCode = 35;
constexpr int kDestinationCode = 36;
// Passed to RemapTextKeys as its last argument, for the scroll lists.
constexpr int kScrollListChars = 24;

} // namespace

const std::vector<KeyListItem>& KeyItems()
{
    // Codes 24 and 26 have no item, so list position and code part ways after item 23: item 24
    // holds code 25 and the last item, 36, holds code 38.
    static const std::vector<KeyListItem> items = {
        {"Not used ", 0, "", ""},
        {"Destination Mode", 1, "Dest\nMode", "DEST\r\nMODE"},
        {"Level 1 enable", 2, "Lvl 1", "Lvl 1"},
        {"Level 2 enable", 3, "Lvl 2", "Lvl 2"},
        {"Level 3 enable", 4, "Lvl 3", "Lvl 3"},
        {"Level 4 enable", 5, "Lvl 4", "Lvl 4"},
        {"Level 5 enable", 6, "Lvl 5", "Lvl 5"},
        {"Level 6 enable", 7, "Lvl 6", "Lvl 6"},
        {"Level 7 enable", 8, "Lvl 7", "Lvl 7"},
        {"Level 8 enable", 9, "Lvl 8", "Lvl 8"},
        {"Preset clear+add string", 10, "", ""},
        {"Preset, clear+add string or add character", kCharacterCode, "", ""},
        {"Clear Preset", 12, "Clear", "CLEAR"},
        {"Take Preset", 13, "Take", "TAKE"},
        {"Next Destination", 14, "Next\nDest", "NEXT\r\nDEST"},
        {"Previous Destination", 15, "Prev\nDest", "PREV\r\nDEST"},
        {"Current Source/Preset toggle mode", 16, "Srce\nTog", "SRCE\r\nTOG"},
        {"Panel Lock", 17, "Lock", "LOCK"},
        {"Chop Source", 18, "Chop", "CHOP"},
        {"Next source", 19, "Next\nSrce", "NEXT\r\nSRCE"},
        {"Previous source", 20, "Prev\nSrce", "PREV\r\nSRCE"},
        {"Next Source/Destination", 21, "Next", "NEXT"},
        {"Previous Source/Destination", 22, "Prev", "PREV"},
        {"Name Table Index Mode", 23, "By\nNum", "NAME\r\nNUM"},
        {"Destination Lock", 25, "Dest\nLock", "DEST\r\nLOCK"},
        {"System Destination Lock", 27, "Sys\nLock", "SYS\r\nLOCK"},
        {"Dumb Panel", 28, "Dumb", "DUMB"},
        {"Preset append string", 29, "", ""},
        {"Preset delete last character", 30, "DEL", "DEL"},
        {"Destination Take", 31, "Dest\nTake", "DEST\r\nTAKE"},
        {"Undo Take", 32, "Undo\nTake", "UNDO\r\nTAKE"},
        {"Destination Scroll", kDestinationScrollCode, "Dest\nscroll", ""},
        {"Source Scroll", kSourceScrollCode, "Srce\nscroll", ""},
        {"Source Key", kSourceCode, "", ""},
        {"Destination Key", kDestinationCode, "", ""},
        {"Salvo Key", 37, "Salvo", "SALVO"},
        {"Enable Key", 38, "Ena\n-ble", "ENBLE"},
    };
    return items;
}

KeyClass ClassOfCode(int code)
{
    // A code outside the listed cases falls to the range test, so code 5 gives LevelEnable while a
    // code such as 24 or 39 gives None.
    switch (code) {
    case 10:
    case kCharacterCode:
    case 29:
        return KeyClass::String;
    case 17:
    case 25:
        return KeyClass::Lock;
    case kDestinationScrollCode:
        return KeyClass::DestinationScroll;
    case kSourceScrollCode:
        return KeyClass::SourceScroll;
    case kSourceCode:
        return KeyClass::Source;
    case kDestinationCode:
        return KeyClass::Destination;
    case 37:
        return KeyClass::Salvo;
    default:
        return code >= 2 && code <= 9 ? KeyClass::LevelEnable : KeyClass::None;
    }
}

int ItemOfStoredCode(int code)
{
    // A negative result from ItemOfCode, as for a code with no item, becomes item 0, the "Not used
    // " entry.
    return std::max(0, ItemOfCode(KeyItems(), code));
}

const TextKeyCodes& Codes()
{
    // Built once: the three string codes, the character code 11, the single source and destination
    // key codes, then codes 34 and 33 in that order.
    static const TextKeyCodes codes{{10, kCharacterCode, 29}, kCharacterCode,    {kSourceCode},
                                    {kDestinationCode},       kSourceScrollCode, kDestinationScrollCode};
    return codes;
}

void InitNewPanel(CPanel& panel, const CDaventorDoc* doc, const std::string& model)
{
    SetCommonPanelDefaults(panel, doc);
    SetNewKeyTexts(panel, kKeys, "--------", {45, 36, 37, 38, 28, 29, 30, 20, 21, 22}, {15, 23});
    SetNewScrollLimits(panel, doc);
    panel.keyCount = kKeys;
    // The three key-use lines fill slots 0 to 19, 20 to 39 and 40 to 46, which is 47 keys and
    // matches kKeys. The legend step comes after them, so it sees these types.
    ReadKeyUseLine(model, "KeyUse", 2, 20, panel.keyType, 0);
    ReadKeyUseLine(model, "KeyUse20", 2, 20, panel.keyType, 20);
    ReadKeyUseLine(model, "KeyUse40", 2, 7, panel.keyType, 40);
    SetNewTextKeyLegends(panel, doc, kKeys, KeyItems(), Codes());
}

void RemapKeys(CPanel& panel, bool isSource, const std::vector<int>& map, int newCount, bool clearType,
               int defaultValue)
{
    // The stored key count is clamped to 0 to 47, so the remap never covers more than the keypad's
    // keys whatever the record holds.
    RemapTextKeys(panel, std::clamp(panel.keyCount, 0, kKeys), isSource, map, newCount, clearType, defaultValue,
                  Codes(), kScrollListChars);
}

} // namespace panels::nestra
