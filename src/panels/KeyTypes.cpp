/*
 * Maps between the rows of the key type list and the type codes stored in key records, and sorts
 * codes into classes. kRows is the single source: a row's index is its list position and its
 * second field its code, which rises from row to row but skips numbers (row 58 holds code 69).
 * KeyTypeRowOfCode builds the inverse of kRows once, on its first call. Every class predicate
 * accepts either a row or a code, turns a row into its code first, and answers 1 or 0.
 */
#include "panels/KeyTypes.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace panels {

namespace {

// Ninety rows, one per list entry: list name, stored code, caption for a key with no name of its
// own, and auto legend. Codes 58 to 68 and several codes in the sub-panel ranges have no row, so
// KeyTypeRowOfCode can only map them to row 0.
const KeyTypeRow kRows[kKeyTypeRows] = {
    {"Not used", 0, "", ""},
    {"Panel Lock", 1, "Lock", "LOCK"},
    {"Last Menu", 2, "Last\nMenu", ""},
    {"Record Snapshot of Matrix", 3, "Take\nSnap", ""},
    {"Play Snapshot of Matrix", 4, "Play\nSnap", ""},
    {"Input Number Mode", 5, "By\nNum", ""},
    {"Menu Shift                                    (Not Tamsel)", 6, "Menu\nSft", ""},
    {"Menu Shift Up                              (Not Tamsel)", 7, "M Sft\nUp", ""},
    {"Menu Offset                                  (Not Tamsel)", 8, "Menu\nOff", ""},
    {"Seconday Menu                            (Ordel Only)", 9, "Sec\nMenu", "MENU"},
    {"Source", 10, "", ""},
    {"Destination", 11, "", ""},
    {"Level", 12, "", ""},
    {"Multi Lock", 13, "", ""},
    {"Menu", 14, "Menu", "MENU"},
    {"Source shift", 15, "Src\nSft", ""},
    {"Destination Shift", 16, "Dst\nSft", ""},
    {"Destination Source display", 17, "Src\nDisp", ""},
    {"Current Destinations Source", 18, "C.Src\nDisp", ""},
    {"Current Destination display", 19, "C.Dst\nDisp", ""},
    {"System Salvo", 20, "Salvo", "SALV"},
    {"Soft Destination", 21, "", ""},
    {"Enable", 22, "Ena", "ENAB"},
    {"Married Level", 23, "Marr\nLvl", ""},
    {"Source Offset", 24, "Src\nOff", ""},
    {"Destination Offset", 25, "Dst\nOff", ""},
    {"Source Preset", 26, "", ""},
    {"Learn Mode", 27, "Prog\nMode", ""},
    {"Soft Source Preset", 28, "", ""},
    {"Take Preset", 29, "Take", ""},
    {"Take Level Preset", 30, "Lev\nTake", ""},
    {"Preset Source Display", 31, "Pres\nDisp", ""},
    {"Soft Source", 32, "", ""},
    {"Preset clear+add string", 33, "", ""},
    {"Preset, clear+add row 1 or append row 2", 34, "", ""},
    {"Clear Preset", 35, "Clear", ""},
    {"Preset append string", 36, "", ""},
    {"Preset delete last character", 37, "Del", ""},
    {"Destination Take", 38, "Dest\nTake", ""},
    {"Preset Name Display", 39, "Name\nDisp", ""},
    {"Preset, clear+add row 1 or clear+add row 2 ", 40, "", ""},
    {"Level Source Display & Enable", 41, "", ""},
    {"Source Trace Display", 42, "Src\nTrace", ""},
    {"Source Shift Up", 43, "S Sft\nUp", ""},
    {"Destination Shift Up", 44, "D Sft\nUp", ""},
    {"Level 8, 3 Source Key", 45, "", ""},
    {"Level 8, 4 Source Key", 46, "", ""},
    {"Previous Destination", 47, "Prev\nDest", ""},
    {"Next Destination", 48, "Next\nDest", ""},
    {"Previous Source", 49, "Prev\nSrce", ""},
    {"Next Source", 50, "Next\nSrce", ""},
    {"Previous Preset Source", 51, "Prev\nP.Srce", ""},
    {"Next Preset Source", 52, "Next\nP.Srce", ""},
    {"Output Monitor Destination 1", 53, "O/P\nMon.", ""},
    {"Take Preset with Status Display", 54, "Take\nDisp", ""},
    {"Destination Key with Status Display", 55, "Dest\nDisp", ""},
    {"Cur/Dst Take Preset with Status", 56, "C.Dst\nPTake", ""},
    {"Non-Latching Source            (Non Ordel Only)", 57, "", ""},
    {"Subpanel 2 Take Preset", 69, "Take\n2", ""},
    {"Subpanel 2 Take Level Preset", 70, "Lev\nTake", ""},
    {"Subpanel 2 Soft Source", 72, "", ""},
    {"Subpanel 2 Source", 73, "", ""},
    {"Subpanel 2 Destination", 74, "", ""},
    {"Subpanel 2 Lock", 75, "", ""},
    {"Subpanel 2 Dest + Status            (Ordel Only)", 76, "Dest\nDisp2", ""},
    {"Subpanel 3 Source", 80, "", ""},
    {"Subpanel 3 Destination", 81, "Take\n3", ""},
    {"Subpanel 3 Take Preset", 82, "", ""},
    {"Subpanel 3 Lock", 85, "", ""},
    {"Subpanel 4 Source", 90, "", ""},
    {"Subpanel 4 Destination", 91, "Take\n4", ""},
    {"Subpanel 4 Take Preset", 92, "", ""},
    {"Subpanel 4 Lock", 95, "", ""},
    {"Subpanel 5 Source", 100, "", ""},
    {"Subpanel 5 Destination", 101, "Take\n5", ""},
    {"Subpanel 5 Take Preset", 102, "", ""},
    {"Subpanel 5 Lock", 105, "", ""},
    {"Subpanel 6 Source", 110, "", ""},
    {"Subpanel 6 Destination", 111, "Take\n6", ""},
    {"Subpanel 6 Take Preset", 112, "", ""},
    {"Subpanel 6 Lock", 115, "", ""},
    {"Subpanel 7 Source", 120, "", ""},
    {"Subpanel 7 Destination", 121, "Take\n7", ""},
    {"Subpanel 7 Take Preset", 122, "", ""},
    {"Subpanel 7 Lock", 125, "", ""},
    {"Subpanel 8 Source", 130, "", ""},
    {"Subpanel 8 Destination", 131, "Take\n8", ""},
    {"Subpanel 8 Take Preset", 132, "", ""},
    {"Subpanel 8 Lock", 135, "", ""},
    {"Output Monitor Destination 2     (E Panels Only)", 136, "", ""}};

// Turns the predicates' input into a code. A row outside the table becomes code 0, which no class
// contains, so every predicate answers 0 for it. Example: row 61 gives code 73, a source, while
// code 61 itself is in no class.
int CodeOf(int type, bool isRow)
{
    return isRow ? KeyTypeCodeOfRow(type) : type;
}

// Linear search of a short literal list.
bool In(int code, std::initializer_list<int> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

} // namespace

// A row outside 0 to 89 is replaced by row 0, so the caller gets the "Not used" entry instead of
// reading past the table.
const KeyTypeRow& KeyTypeTable(int row)
{
    return kRows[row >= 0 && row < kKeyTypeRows ? row : 0];
}

int KeyTypeCodeOfRow(int row)
{
    return row >= 0 && row < kKeyTypeRows ? kRows[row].code : 0;
}

// Built on first use by writing each row's index under its code. Codes with no row keep the zero
// from value-initialisation and so map to row 0, which is the same answer as a code outside 0 to
// 142.
int KeyTypeRowOfCode(int code)
{
    static const std::array<int, kMaxKeyTypeCode + 1> rows = [] {
        std::array<int, kMaxKeyTypeCode + 1> inverse{};
        for (int row = 0; row < kKeyTypeRows; ++row)
            inverse[static_cast<size_t>(kRows[row].code)] = row;
        return inverse;
    }();
    return code >= 0 && code <= kMaxKeyTypeCode ? rows[static_cast<size_t>(code)] : 0;
}

int IsSourceKeyType(int type, bool isRow)
{
    return In(CodeOf(type, isRow), {10, 26, 28, 32, 45, 46, 57, 72, 73, 80, 90, 100, 110, 120, 130});
}

int IsDestinationKeyType(int type, bool isRow)
{
    const int code = CodeOf(type, isRow);
    // Codes 137 to 142 have no row, so this range only matters when a code is passed; given a row,
    // only row 89 (code 136) reaches it.
    return (code >= 136 && code <= 142) || In(code, {11, 17, 21, 53, 54, 55, 74, 76, 81, 91, 101, 111, 121, 131});
}

int IsLevelKeyType(int type, bool isRow)
{
    return In(CodeOf(type, isRow), {12, 30, 41, 70});
}

int IsLockKeyType(int type, bool isRow)
{
    // Holds the panel lock (code 1), multi lock and each sub-panel lock; IsPanelLockKeyType
    // singles out code 1.
    return In(CodeOf(type, isRow), {1, 13, 75, 85, 95, 105, 115, 125, 135});
}

int IsPanelLockKeyType(int type, bool isRow)
{
    return CodeOf(type, isRow) == 1;
}

int IsNumberKeyType(int type, bool isRow)
{
    return In(CodeOf(type, isRow), {6, 8, 15, 16, 23, 24, 25, 29});
}

// Codes 47 to 52 are contiguous, so a range test serves instead of a list.
int IsEndStopKeyType(int type, bool isRow)
{
    const int code = CodeOf(type, isRow);
    return code >= 47 && code <= 52;
}

int IsPresetTextKeyType(int type, bool isRow)
{
    return In(CodeOf(type, isRow), {33, 34, 36, 40});
}

} // namespace panels
