#pragma once
// What the classic key pages share when they fill a new panel from its model's profile section and when they
// renumber key references after the source or destination table was reordered. Works on the record alone, so
// a page calls it with or without its window.

#include <string>
#include <vector>

class CDaventorDoc;
class CPanel;

namespace panels {

// Reads up to `fields` type codes written as "%<width>d,%<width>d,..." into types[first...]: a field takes
// at most `width` characters (a sign counts), and reading stops at the first field that does not match, so the
// slots after it keep their contents. Slots past the end of `types` are never written.
void ReadKeyUseCodes(const std::string& line, int width, int fields, std::vector<int>& types, int first);

// The "KeyUse" line `key` of the model's section read as above; false, with nothing read, when the line is
// missing or reads "EMPTY".
bool ReadKeyUseLine(const std::string& model, const std::string& key, int width, int fields, std::vector<int>& types,
                    int first);

// Level n (0 to 7) is defined in the document.
bool IsLevelInUse(const CDaventorDoc* doc, int n);
// Bit n set for each defined level n.
int UsedLevelMask(const CDaventorDoc* doc);
int SourceCount(const CDaventorDoc* doc);
int DestinationCount(const CDaventorDoc* doc);

// The defaults every classic page gives a new panel: sub-panel (or window) n gets destination n while the
// document has it, every entry the mask of the defined levels, and the joystick port its defaults.
void SetCommonPanelDefaults(CPanel& panel, const CDaventorDoc* doc);

// The "Default"/"Company" profile value names the maker whose panels carry the "SRC-" and "DST-" key texts.
bool IsHelmorCompany();

// The new row of `value` after a reorder; false when the map has no entry for it (such a value names no row of
// the old table and is left as it is).
bool MapRow(const std::vector<int>& map, int value, int& mapped);

// One item of a page's own key-type list: the list text, the type code the record stores, the caption a key of
// the item shows when nothing better is known ("\n" breaks the line) and the legend a new key gets.
struct KeyListItem
{
    const char* text;
    int code;
    const char* caption;
    const char* legend;
};

// The item of a code in a list; -1 when no item has it.
int ItemOfCode(const std::vector<KeyListItem>& items, int code);
// The caption and legend of a code's item; empty for a code without an item.
const char* CaptionOfCode(const std::vector<KeyListItem>& items, int code);
const char* LegendOfCode(const std::vector<KeyListItem>& items, int code);

// Renumbers one key's value after a reorder: a value the map has no entry for is left alone; a removed row gives
// the default value and, with clearType, makes the key "Not used".
void RemapKeyValue(int& type, int& value, const std::vector<int>& map, bool clearType, int defaultValue);

} // namespace panels
