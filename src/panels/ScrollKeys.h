#pragma once
// What the keypads with preset-string keys, scroll keys, scroll limits and a preview bus share (the Nestra and
// Tevrin families): the caption and legend of a string key, the defaults of a new panel's key texts and
// characters, and the renumbering of the scroll limits and the preview bus.

#include "panels/ClassicDefaults.h"

#include <string>
#include <utility>
#include <vector>

class CDaventorDoc;
class CPanel;

namespace panels {

// The preview bus value that stands for the panel's current destination; it names no row and is never renumbered.
inline constexpr int kPreviewBusCurrent = 255;

// A string key's caption: the first four characters of its text; `character` (when not 0) on a second line.
std::string StringKeyCaption(const std::string& text, char character);
// A string key's legend: its text, without a leading '-' when the text is longer than that; `character` (when
// not 0) after a CR LF.
std::string StringKeyLegend(const std::string& text, char character);

// A new panel's texts and characters: every key gets `text` and the character '-', the keypad keys their digit
// (`keypad` lists the keys of the digits 0 to 9 in order); the "SRC-" and "DST-" texts go to the given keys when
// the profile's company is the panels' maker.
void SetNewKeyTexts(CPanel& panel, int keys, const std::string& text, const std::vector<int>& keypad,
                    std::pair<int, int> sourceAndDestinationTextKeys);
// Preview bus none and the scroll limits over the whole tables.
void SetNewScrollLimits(CPanel& panel, const CDaventorDoc* doc);

// After a reorder: the scroll limits of the renumbered table (a minimum that maps to no row becomes 0, a maximum
// that maps below 1 becomes the new minimum plus the old span, and no maximum passes the new table's end) and,
// for destinations, the preview bus (a removed destination takes the default value).
void RemapScrollLimits(CPanel& panel, bool isSource, const std::vector<int>& map, int newCount, int defaultValue);

// The codes of a string, scroll and preview keypad's lists whose keys the shared rules act on.
struct TextKeyCodes
{
    std::vector<int> strings;      // preset-string keys
    int characterCode = 11;        // the string key that also carries a character
    std::vector<int> sources;      // keys whose second value is a source row
    std::vector<int> destinations; // keys whose second value is a destination row
    int sourceScroll = -1;
    int destinationScroll = -1;
};

// The legends of a new panel's keys: a level-enable key (codes 2 to 9 for levels 1 to 8) takes its level's name
// on two lines of 4, or becomes "Not used" when the level is not defined; a string key the legend of its text;
// every other key the legend of its code's item.
void SetNewTextKeyLegends(CPanel& panel, const CDaventorDoc* doc, int keys, const std::vector<KeyListItem>& items,
                          const TextKeyCodes& codes);

// Renumbers the scroll limits, the preview bus and the keys: a source or destination key whose row was removed
// becomes "Not used" with parameter 0 (whatever clearType says); scroll lists are renumbered over
// `scrollChars` characters.
void RemapTextKeys(CPanel& panel, int keys, bool isSource, const std::vector<int>& map, int newCount, bool clearType,
                   int defaultValue, const TextKeyCodes& codes, int scrollChars);

} // namespace panels
