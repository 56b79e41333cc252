#pragma once
// The keys of the Olbrin keypad (80 keys acting on the panel, on sub-panel 1 or on sub-panels 2 to 8): its
// key-type list and key classes, the defaults of a new panel and the renumbering after a reorder.

#include "panels/ClassicDefaults.h"

#include <string>
#include <vector>

class CDaventorDoc;
class CPanel;

namespace panels::olbrin {

inline constexpr int kKeys = 80;
inline constexpr int kCopyKind = 16;
inline constexpr int kMaxCode = 58;
// Keys of this code and above act on sub-panels 2 to 8; the page shows its sub-panel selector while any has one.
inline constexpr int kFirstSubPanelCode = 40;

enum class KeyClass
{
    None,
    Source,
    Destination,
    Level,
    Lock,
    LockNumber, // "Panel Lock ": a lock with a number
    Number,
    Salvo
};

// The 44 items of the key-type list in list order.
const std::vector<KeyListItem>& KeyItems();
KeyClass ClassOfCode(int code);
// The item a stored code shows: item 0 for a code without an item, -1 (no selection) for code 58.
int ItemOfStoredCode(int code);
bool NeedsSubPanelSelector(const CPanel& panel);

void InitNewPanel(CPanel& panel, const CDaventorDoc* doc, const std::string& model);
void RemapKeys(CPanel& panel, bool isSource, const std::vector<int>& map, bool clearType, int defaultValue);

} // namespace panels::olbrin
