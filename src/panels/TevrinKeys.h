#pragma once
// The keys of the Tevrin keypad family (44 keys; the Pelwin, Rendal, Sorvin and Tevrin models differ in their
// number of display windows): the key-type list and its colour groups, the window keys, the keys a panel of
// type code 11 may not give the first twenty keys, the defaults of a new panel and the renumbering.

#include "panels/ScrollKeys.h"

#include <string>
#include <vector>

class CDaventorDoc;
class CPanel;

namespace panels::tevrin {

inline constexpr int kKeys = 44;
inline constexpr int kCopyKind = 11;
inline constexpr int kMaxCode = 41;
inline constexpr int kTakeCode = 13;
// Panels of this type code restrict keys 0 to 19 and carry six-entry scroll lists.
inline constexpr int kRestrictedType = 11;
inline constexpr int kRestrictedKeys = 20;

enum class KeyClass
{
    None,
    LevelEnable, // codes 2 to 9: levels 1 to 8
    String,      // 10, 29, 40; 11 also carries a character
    Take,
    Lock,
    Source,
    Destination,
    Salvo,
    DestinationScroll,
    SourceScroll
};

const std::vector<KeyListItem>& KeyItems();
KeyClass ClassOfCode(int code);
int ItemOfStoredCode(int code);
const TextKeyCodes& Codes();
// The colour group (0 to 5) of a code in the key-type list.
int ColourGroupOfCode(int code);

// The windows the model's selector offers: 2 (Pelwin), 4 (Rendal), 6 (Sorvin), 8 (Tevrin and any other model).
int WindowCount(const std::string& model);
// The key of window w (0 to 7) and the window of a key (-1 for a key that is no window key).
int KeyOfWindow(int window);
int WindowOfKey(int key);

// Whether `code` may be given to `key` on a panel of `typeCode`.
bool IsCodeAllowed(int typeCode, int key, int code);
// Scroll list length in characters: 18 (six entries) on a restricted panel, else 24.
int ScrollListChars(int typeCode);

void InitNewPanel(CPanel& panel, const CDaventorDoc* doc, const std::string& model);
void RemapKeys(CPanel& panel, bool isSource, const std::vector<int>& map, int newCount, bool clearType,
               int defaultValue);

} // namespace panels::tevrin
