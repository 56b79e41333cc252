#pragma once
// The keys of the Morvel keypad (40 keys under eight display windows): its key-type list, the defaults of a new
// panel and the renumbering of its keys and preview destinations. The page shows and edits these; they work on
// the record alone.

#include "panels/ClassicDefaults.h"

#include <string>
#include <vector>

class CDaventorDoc;
class CPanel;

namespace panels::morvel {

inline constexpr int kKeys = 40;
inline constexpr int kCopyKind = 9;
inline constexpr int kMaxCode = 28;
inline constexpr int kSalvoCode = 28;

enum class KeyClass
{
    None,
    Take,
    Lock,
    Source,
    Salvo
};

// The 23 items of the key-type list in list order.
const std::vector<KeyListItem>& KeyItems();
KeyClass ClassOfCode(int code);
// The item a stored code shows: item 0 for a code without an item.
int ItemOfStoredCode(int code);

void InitNewPanel(CPanel& panel, const CDaventorDoc* doc, const std::string& model);
// Destinations renumber the preview destinations, sources the source keys; values the map has no entry for
// stay as they are.
void RemapKeys(CPanel& panel, bool isSource, const std::vector<int>& map, bool clearType, int defaultValue);

} // namespace panels::morvel
