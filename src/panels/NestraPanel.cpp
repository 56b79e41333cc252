/*
 * Builds the Nestra key page's descriptor from a list of thirty common key types, extended by
 * seven Nestra-only types, wrapped by TextKeyDescriptor and laid out in eight columns. The
 * descriptor is made once on first request. It is then handed, with the new-key text settings, to
 * the CTextKeyPage base. CommonTypes is public so another keypad's list can start from the same
 * thirty items.
 */
#include "panels/NestraPanel.h"

using namespace fw;
using namespace model;

namespace panels {

namespace {

// Button colour carried only by the eight level-enable types that CommonTypes generates.
const KeyColour kLevelEnableColour{0, 0, 128};

ClassicPageDescriptor MakeNestraDescriptor()
{
    using K = KeyClass;
    // Appending codes 32 to 38 to the thirty common items gives 37 types, the same count and codes
    // as nestra::KeyItems.
    std::vector<ClassicKeyType> types = CNestraPanel::CommonTypes();
    types.insert(types.end(), {
                                  {"Undo Take", 32, "Undo\nTake", "UNDO\r\nTAKE", K::None},
                                  {"Destination Scroll", 33, "Dest\nscroll", "", K::DestinationScroll},
                                  {"Source Scroll", 34, "Srce\nscroll", "", K::SourceScroll},
                                  {"Source Key", 35, "", "", K::Source},
                                  {"Destination Key", 36, "", "", K::Destination},
                                  {"Salvo Key", 37, "Salvo", "SALVO", K::Salvo},
                                  {"Enable Key", 38, "Ena\n-ble", "ENBLE", K::None},
                              });
    ClassicPageDescriptor d =
        TextKeyDescriptor("Nestra", std::move(types), CNestraPanel::kKeys, CNestraPanel::kKind, 39, 7);
    d.columns = 8;
    return d;
}

} // namespace

std::vector<ClassicKeyType> CNestraPanel::CommonTypes()
{
    using K = KeyClass;
    std::vector<ClassicKeyType> types = {
        {"Not used ", 0, "", "", K::None},
        {"Destination Mode", 1, "Dest\nMode", "DEST\r\nMODE", K::None},
    };
    // Generates codes 2 to 9 from levels 1 to 8. For n = 3 the item reads "Level 3 enable", with
    // code 4 and "Lvl 3" as both caption and legend.
    for (int n = 1; n <= 8; ++n) {
        const std::string short_ = "Lvl " + std::to_string(n);
        types.push_back({"Level " + std::to_string(n) + " enable", n + 1, short_, short_, K::None, kLevelEnableColour});
    }
    // Codes 24 and 26 are skipped, so this list ends at item 29 with code 31, and the caller's
    // codes continue from 32.
    types.insert(types.end(), {
                                  {"Preset clear+add string", 10, "", "", K::String},
                                  {"Preset, clear+add string or add character", 11, "", "", K::StringCharacter},
                                  {"Clear Preset", 12, "Clear", "CLEAR", K::None},
                                  {"Take Preset", 13, "Take", "TAKE", K::None},
                                  {"Next Destination", 14, "Next\nDest", "NEXT\r\nDEST", K::None},
                                  {"Previous Destination", 15, "Prev\nDest", "PREV\r\nDEST", K::None},
                                  {"Current Source/Preset toggle mode", 16, "Srce\nTog", "SRCE\r\nTOG", K::None},
                                  {"Panel Lock", 17, "Lock", "LOCK", K::PanelLock},
                                  {"Chop Source", 18, "Chop", "CHOP", K::None},
                                  {"Next source", 19, "Next\nSrce", "NEXT\r\nSRCE", K::None},
                                  {"Previous source", 20, "Prev\nSrce", "PREV\r\nSRCE", K::None},
                                  {"Next Source/Destination", 21, "Next", "NEXT", K::None},
                                  {"Previous Source/Destination", 22, "Prev", "PREV", K::None},
                                  {"Name Table Index Mode", 23, "By\nNum", "NAME\r\nNUM", K::None},
                                  {"Destination Lock", 25, "Dest\nLock", "DEST\r\nLOCK", K::PanelLock},
                                  {"System Destination Lock", 27, "Sys\nLock", "SYS\r\nLOCK", K::None},
                                  {"Dumb Panel", 28, "Dumb", "DUMB", K::None},
                                  {"Preset append string", 29, "", "", K::String},
                                  {"Preset delete last character", 30, "DEL", "DEL", K::None},
                                  {"Destination Take", 31, "Dest\nTake", "DEST\r\nTAKE", K::None},
                              });
    return types;
}

const ClassicPageDescriptor& CNestraPanel::NestraDescriptor()
{
    // A function-local static, built on the first call and shared by every page after that.
    static const ClassicPageDescriptor descriptor = MakeNestraDescriptor();
    return descriptor;
}

// The new-key text settings repeat the values nestra::InitNewPanel passes to SetNewKeyTexts.
CNestraPanel::CNestraPanel(CDaventorDoc* doc)
    : CTextKeyPage(doc, NestraDescriptor(), {"--------", {45, 36, 37, 38, 28, 29, 30, 20, 21, 22}, {15, 23}, true})
{
}

} // namespace panels
