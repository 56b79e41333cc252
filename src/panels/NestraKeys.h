#pragma once
// The keys of the Nestra keypad (47 keys with a numeric keypad, string keys, scroll keys and a preview bus): its
// key-type list and key classes, the defaults of a new panel and the renumbering after a reorder.

#include "panels/ScrollKeys.h"

#include <string>
#include <vector>

class CDaventorDoc;
class CPanel;

namespace panels::nestra {

inline constexpr int kKeys = 47;
inline constexpr int kCopyKind = 12;
inline constexpr int kMaxCode = 39;

enum class KeyClass
{
    None,
    LevelEnable, // codes 2 to 9: levels 1 to 8
    String,      // 10 and 29; 11 also carries a character
    Lock,
    DestinationScroll,
    SourceScroll,
    Source,
    Destination,
    Salvo
};

// The 37 items of the key-type list in list order; the caption and legend are those of the item's code.
const std::vector<KeyListItem>& KeyItems();
KeyClass ClassOfCode(int code);
int ItemOfStoredCode(int code);
// The codes the shared string, scroll and preview rules act on.
const TextKeyCodes& Codes();

void InitNewPanel(CPanel& panel, const CDaventorDoc* doc, const std::string& model);
// Scroll limits, preview bus, source and destination keys (a removed row clears its key whatever clearType
// says) and scroll lists.
void RemapKeys(CPanel& panel, bool isSource, const std::vector<int>& map, int newCount, bool clearType,
               int defaultValue);

} // namespace panels::nestra
