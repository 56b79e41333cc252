/*
 * Renders an LCD panel's key tables as the text sections of its panel file, in one of two layouts
 * chosen by the software version text. The plain layout writes the use and number of every used
 * slot, a table of page names, and each legend with its slot. The packed layout first works out
 * how many primary and sub-menu pages the menu keys need. It copies only those slot areas into
 * contiguous tables and writes runs of equal or evenly stepped values as single items. It then
 * lists each distinct legend once, with a map back to its slots. Both layouts read keyType,
 * keyValue, keyValue2 and keyLegend through At, and neither changes the panel.
 */
#include "controller/LcdKeySections.h"

#include "controller/SetupFileWriter.h"
#include "model/Panel.h"
#include "model/PanelTypes.h"
#include "model/RecordHelpers.h"

#include <algorithm>
#include <vector>

using namespace fw;
using namespace model;
using namespace util;

namespace controller {

using controller::setupfiles::Format;

namespace {

constexpr int kSlots = CPanel::kKeySlots;
// The colours are read from keyValue2 entries 200 to 219.
constexpr int kColourEntry = 200;
constexpr int kColours = 20;
constexpr int kLineLimit = 160;

// A negative or past-the-end index gives T{}, so short tables read as zeros or empty legends.
template <typename T> T At(const std::vector<T>& table, int index)
{
    return index >= 0 && static_cast<size_t>(index) < table.size() ? table[static_cast<size_t>(index)] : T{};
}

int ColourNumber(int code)
{
    // Maps the eight listed codes to 1-8; any other code is written as 0.
    switch (code) {
    case 3:
        return 1;
    case 12:
        return 2;
    case 15:
        return 3;
    case 51:
        return 4;
    case 63:
        return 5;
    case 204:
        return 6;
    case 207:
        return 7;
    case 255:
        return 8;
    default:
        return 0;
    }
}

// The key colours line; a 13th colour of 0 takes the 12th's value. The record itself is left as it is.
std::string KeyColoursLine(const CPanel& p)
{
    std::string text = "\nkey colours=";
    for (int i = 0; i < kColours; ++i) {
        int code = At(p.keyValue2, kColourEntry + i);
        if (i == 12 && code == 0) code = At(p.keyValue2, kColourEntry + 11);
        text += Format("%d,", ColourNumber(code));
    }
    return text;
}

// The legend of a key as one display line, safe between the list's commas.
std::string Flattened(const std::string& legend)
{
    return model::records::FlattenButtonText(legend);
}

// Writes items on numbered lines, starting a new line once more than 160 characters were counted.
class CountedLines
{
public:
    CountedLines(std::string& out, const char* key) : m_out(out), m_key(key) {}
    void Item(const std::string& text, int weight)
    {
        // A new numbered line starts before the item once the count has passed 160, so a line can
        // overrun by one item. The weights are fixed estimates per item, not text lengths.
        if (m_number == 0 || m_count > kLineLimit) {
            m_out += Format("\n%s%d=", m_key, ++m_number);
            m_count = 0;
        }
        m_out += text;
        m_count += weight;
    }

private:
    std::string& m_out;
    const char* m_key;
    int m_number = 0;
    int m_count = 0;
};

struct Run
{
    int count = 1;
    int step = 0;
};

// The run that starts at slot g and ends at the last used slot `last`: equal values, or values that each exceed
// their predecessor by the same step. A stepped run of n slots counts n - 1 when `shortStepped` (the key use form).
Run RunAt(const std::vector<int>& values, int g, int last, bool shortStepped)
{
    // The default count of 1 and step of 0 stand for a single slot when g is already the last used
    // slot.
    Run run;
    if (g + 1 > last) return run;
    run.step = values[static_cast<size_t>(g + 1)] - values[static_cast<size_t>(g)];
    int n = 2;
    // Extends while each difference matches the first. Example: values 5,6,7,8 from g = 0 with
    // last = 3 give step 1 and n = 4; in the key-use form the count is 3, so the slot holding 8
    // starts the next item.
    while (g + n <= last && values[static_cast<size_t>(g + n)] - values[static_cast<size_t>(g + n - 1)] == run.step)
        ++n;
    run.count = run.step != 0 && shortStepped ? n - 1 : n;
    return run;
}

std::string RunText(int first, const Run& run)
{
    // An equal run of five zeros gives "+0+5,"; a run starting at 5 with count 3 and step 1 gives
    // "+5+3+1,".
    return run.step == 0 ? Format("+%d+%d,", first, run.count) : Format("+%d+%d+%d,", first, run.count, run.step);
}

} // namespace

bool UsesPackedLcdKeySections(const std::string& softwareVersion)
{
    // Compares character by character, so "1.2" counts as at or after "1.16" because '2' sorts
    // after '1'.
    return softwareVersion.compare("1.16") >= 0;
}

int LcdMenuKeyCount(int type)
{
    if (type == panel_type::kTamsel || type == panel_type::kTamselE) return 16;
    if (type == panel_type::kHollin || type == panel_type::kHollinE) return 48;
    return 32;
}

int PackedLcdLastPrimaryPage(int primarySlots, int kindOneMenuKeys, int highestOpenedPage)
{
    // Example: 24 primary slots with 3 kind-1 keys hold 8 pages; when a key opens page 5, the
    // result stays 8.
    return std::max(kindOneMenuKeys > 0 ? primarySlots / kindOneMenuKeys : 0, highestOpenedPage);
}

std::string LcdKeySections(const CPanel& panel, const std::string& softwareVersion)
{
    return UsesPackedLcdKeySections(softwareVersion) ? PackedLcdKeySections(panel) : PlainLcdKeySections(panel);
}

std::string PackedLcdKeySections(const CPanel& p)
{
    // n1 and n2 count the menu keys of kind 1 and kind 2; each such key takes one slot per primary
    // or sub-menu page.
    const int K = LcdMenuKeyCount(p.typeCode);
    int n1 = 0, n2 = 0;
    for (int i = 0; i < K; ++i) {
        n1 += At(p.keyValue2, i) == 1 ? 1 : 0;
        n2 += At(p.keyValue2, i) == 2 ? 1 : 0;
    }
    std::string text = KeyColoursLine(p);

    int menuKeys = 0;
    for (int i = 0; i < K; ++i)
        if (At(p.keyValue2, i) != 0) menuKeys = i + 1;
    for (int i = 0; i < menuKeys; ++i) {
        if (i % 16 == 0) text += Format("\nmenu keys%d=", i / 16 + 1);
        text += Format("%d,", At(p.keyValue2, i));
    }

    // Pages in use: the menu pages that keys select (a page range for functions 6 and 8, counted from the lowest
    // page of an unnamed kind-1 menu key) and the sub-menu pages.
    int used = 0;
    // used is one past the last slot with a nonzero use, across all slots, before any packing.
    for (int k = 0; k < kSlots; ++k)
        if (At(p.keyType, k) != 0) used = k + 1;
    int lowestMenuPage = -1;
    // Stays -1 when no unnamed kind-1 key has use 14, and then uses 6 and 8 add no pages.
    for (int k = 0; k < K; ++k)
        if (At(p.keyType, k) == 14 && At(p.keyValue2, k) == 1 && At(p.keyLegend, k).empty() &&
            (lowestMenuPage < 0 || At(p.keyValue, k) < lowestMenuPage))
            lowestMenuPage = At(p.keyValue, k);
    int pages = 0, subPages = 0;
    for (int k = 0; k < used; ++k) {
        const int use = At(p.keyType, k), number = At(p.keyValue, k);
        if (use == 14)
            pages = std::max(pages, number);
        else if ((use == 6 || use == 8) && lowestMenuPage >= 0 && number > 0)
            pages = std::max(pages, lowestMenuPage + number - 1);
        else if (use == 9)
            subPages = std::max(subPages, number);
    }
    // The primary pages take the first half of the slots after the menu keys, the sub-menu pages the second.
    const int half = (kSlots - K) / 2;
    // The secondary area holds subPages × n2 slots, capped at half. The primary area of pages × n1
    // slots is capped only after growing below.
    int B = std::min(subPages * n2, half);
    int W = pages * n1;
    // Keys on pages that no key opens yet (a new panel's return keys, a page prepared before its menu key) are
    // still the panel's keys: each area grows by whole pages until it holds its last key, so that the file read
    // back gives every key again.
    int heldPrimary = 0, heldSecondary = 0;
    for (int k = 0; k < half; ++k) {
        if (At(p.keyType, K + k) != 0) heldPrimary = k + 1;
        if (At(p.keyType, K + half + k) != 0) heldSecondary = k + 1;
    }
    // Example: held 7, 3 keys per page, 1 page and 3 slots give 3 pages and 9 slots. With no keys
    // per page, the slots just reach the held key and the page count is left alone.
    auto holdKeys = [](int held, int keysPerPage, int& pageCount, int& slots) {
        if (held <= slots) return;
        if (keysPerPage > 0) {
            pageCount = std::max(pageCount, (held + keysPerPage - 1) / keysPerPage);
            slots = pageCount * keysPerPage;
        } else {
            slots = held;
        }
    };
    holdKeys(heldPrimary, n1, pages, W);
    holdKeys(heldSecondary, n2, subPages, B);
    // Growing to hold keys can pass the area's half, so the cap is applied again.
    B = std::min(B, half);
    // Without a kind-1 menu key the primary area cannot grow to meet the secondary one.
    while (n1 > 0 && W < B) {
        // Whole pages are added until the primary area is at least as long as the secondary one.
        // Example: n1 = 2, W = 4 and B = 7 give W = 8 with two more pages.
        W += n1;
        ++pages;
    }
    // The cap keeps the primary area from reading into the secondary area's source slots at K +
    // half.
    W = std::min(W, half);

    // The packed tables, one slot longer so that the slot after the last used one always exists.
    std::vector<int> use(kSlots + 1, 0), number(kSlots + 1, 0);
    std::vector<std::string> legend(kSlots + 1);
    int slot = 0;
    // Copies count slots starting at from onto the next packed position; afterwards slot equals K
    // + W + B.
    auto take = [&](int from, int count) {
        for (int i = 0; i < count; ++i, ++slot) {
            use[static_cast<size_t>(slot)] = At(p.keyType, from + i);
            number[static_cast<size_t>(slot)] = At(p.keyValue, from + i);
            legend[static_cast<size_t>(slot)] = At(p.keyLegend, from + i);
        }
    };
    // The secondary area is packed directly after the W primary slots instead of at its source
    // position K + half.
    take(0, K);
    take(K, W);
    take(K + half, B);

    // The page count above may ask for more primary pages than the cut area holds; the names follow the pages the
    // file carries, as the reader counts them.
    int highestOpened = 0;
    // Only function-14 keys that were copied into the packed tables count here.
    for (int k = 0; k < slot; ++k)
        if (use[static_cast<size_t>(k)] == 14) highestOpened = std::max(highestOpened, number[static_cast<size_t>(k)]);
    pages = PackedLcdLastPrimaryPage(W, n1, highestOpened);

    // The unpacked used count plus one, while the maximum counts the menu keys and two
    // primary-sized areas.
    text += Format("\nvirtual buttons=%d", used + 1);
    text += Format("\nvirtual max=%d", K + 2 * W);

    // L is one past the last used packed slot. The loops run to g <= L, so the empty slot after it
    // is written too; the extra table slot keeps index L valid when L equals kSlots.
    int L = 0;
    for (int k = 0; k < kSlots; ++k)
        if (use[static_cast<size_t>(k)] != 0) L = k + 1;

    {
        CountedLines lines(text, "key use");
        for (int g = 0; g <= L;) {
            // Runs are limited to the last used slot. A run of three or more is one item of weight
            // 6; otherwise a value weighs 3 and an empty "," weighs 2.
            const Run run = RunAt(use, g, L - 1, true);
            if (run.count >= 3) {
                lines.Item(RunText(use[static_cast<size_t>(g)], run), 6);
                g += run.count;
            } else {
                const int value = use[static_cast<size_t>(g)];
                lines.Item(value != 0 ? Format("%d,", value) : std::string(","), value != 0 ? 3 : 2);
                ++g;
            }
        }
    }
    {
        CountedLines lines(text, "key number");
        for (int g = 0; g <= L;) {
            // The numbers of unused slots are cleared in the local copy so that they neither break
            // runs nor reach the file.
            if (use[static_cast<size_t>(g)] == 0) number[static_cast<size_t>(g)] = 0;
            const Run run = RunAt(number, g, L - 1, false);
            // 0xFFFF is written as 0 and any other number plus one: number 4 appears as 5. A run's
            // step is unchanged by the shift.
            const int shown = number[static_cast<size_t>(g)] == 0xFFFF ? 0 : number[static_cast<size_t>(g)] + 1;
            if (run.count >= 3) {
                lines.Item(RunText(shown, run), 6);
                g += run.count;
            } else {
                const bool keyed = use[static_cast<size_t>(g)] != 0;
                lines.Item(keyed ? Format("%d,", shown) : std::string(","), keyed ? 3 : 2);
                ++g;
            }
        }
    }

    // The legend list: the page names, the sub-menu page names, then every other legend once.
    const int subFirst = pages + 1;
    // Page names sit at positions 0 to pages and sub-menu names from subFirst on. Example: 3 pages
    // and 2 sub-pages give subFirst 4 and reserve 8 positions, less when kSlots is smaller.
    const int reserved = std::min(kSlots, subFirst + std::max(pages, subPages) + 1);
    std::vector<std::string> names(static_cast<size_t>(reserved));
    // Returns null for a negative page, a page past its count, or a position past the reserved
    // ones.
    auto nameAt = [&](int function, int page) -> std::string* {
        const int position = function == 14 ? page : subFirst + page;
        if (page < 0 || position >= reserved || (function == 14 && page > pages) || (function == 9 && page > subPages))
            return nullptr;
        return &names[static_cast<size_t>(position)];
    };
    // The first legend found for a page becomes its name; later keys of that page keep their own
    // legends.
    for (int k = 0; k < slot; ++k) {
        const int f = use[static_cast<size_t>(k)];
        if ((f != 14 && f != 9) || legend[static_cast<size_t>(k)].empty()) continue;
        if (std::string* name = nameAt(f, number[static_cast<size_t>(k)]); name && name->empty())
            *name = legend[static_cast<size_t>(k)];
    }
    // legendNumber holds the 1-based position of each slot's legend in names, or 0 when the slot
    // has none.
    std::vector<int> legendNumber(static_cast<size_t>(slot), 0);
    for (int k = 0; k < slot; ++k) {
        const std::string& l = legend[static_cast<size_t>(k)];
        if (l.empty()) continue;
        const int f = use[static_cast<size_t>(k)];
        // A page key whose legend is already its page's name needs no map entry.
        if (f == 14 || f == 9)
            if (const std::string* name = nameAt(f, number[static_cast<size_t>(k)]); name && *name == l) continue;
        // A legend equal to any existing name, page names included, reuses that position. New
        // legends are appended until names reaches kSlots; after that a legend gets 0 and is left
        // out.
        const auto found = std::find(names.begin(), names.end(), l);
        if (found != names.end())
            legendNumber[static_cast<size_t>(k)] = static_cast<int>(found - names.begin()) + 1;
        else if (names.size() < static_cast<size_t>(kSlots)) {
            names.push_back(l);
            legendNumber[static_cast<size_t>(k)] = static_cast<int>(names.size());
        }
    }
    // Unnamed pages get a numbered placeholder, such as "&MENU& 01" for page 0 and "&MENU S01" for
    // sub-menu page 0.
    if (pages != 0)
        for (int page = 0; page <= pages && page < reserved; ++page)
            if (names[static_cast<size_t>(page)].empty())
                names[static_cast<size_t>(page)] = Format("&MENU& %02d", page + 1);
    if (subPages != 0)
        for (int page = 0; page <= subPages && subFirst + page < reserved; ++page)
            if (names[static_cast<size_t>(subFirst + page)].empty())
                names[static_cast<size_t>(subFirst + page)] = Format("&MENU S%02d", page + 1);

    // Trailing empty names are dropped while empty names between them are written as empty items,
    // ten to a line.
    size_t lastName = 0;
    for (size_t i = 0; i < names.size(); ++i)
        if (!names[i].empty()) lastName = i + 1;
    for (size_t i = 0; i < lastName; ++i) {
        if (i % 10 == 0) text += Format("\nkey legend%d=", static_cast<int>(i / 10) + 1);
        text += Flattened(names[i]) + ",";
    }

    int lastNumbered = 0;
    for (int k = 0; k < slot; ++k)
        if (legendNumber[static_cast<size_t>(k)] != 0) lastNumbered = k + 1;
    std::vector<bool> met(names.size() + 1, false);
    int line = 0, count = 0;
    // Each legend number is written once, at its first slot, followed by every 0-based slot
    // holding it and ",x,". Example: number 7 on slots 2 and 5 gives "7,2,5,x,".
    for (int k = 0; k < lastNumbered; ++k) {
        if (line == 0 || count > kLineLimit) {
            text += Format("\nlegmap%d=", ++line);
            count = 0;
        }
        const int n = legendNumber[static_cast<size_t>(k)];
        if (n == 0 || met[static_cast<size_t>(n)]) continue;
        met[static_cast<size_t>(n)] = true;
        text += Format("%d", n);
        for (int j = k; j < slot; ++j)
            if (legendNumber[static_cast<size_t>(j)] == n) {
                text += Format(",%d", j);
                count += 3;
            }
        text += ",x,";
        count += 5;
    }
    return text;
}

std::string PlainLcdKeySections(const CPanel& p)
{
    // In the plain form, virtual buttons is the used count itself and the maximum is every slot.
    std::string text = KeyColoursLine(p);
    int used = 0;
    for (int k = 0; k < kSlots; ++k)
        if (At(p.keyType, k) != 0) used = k + 1;
    text += Format("\nvirtual buttons=%d\nvirtual max=%d", used, kSlots);
    text += KeyUseAndNumberLines(p, used, true) + "\n";

    // Only kHollin panels list 48 entries here; all others list 32, zeros included.
    const int menuEntries = p.typeCode == panel_type::kHollin ? 48 : 32;
    for (int i = 0; i < menuEntries; ++i) {
        if (i % 16 == 0) text += Format("\nmenu keys%d=", i / 16 + 1);
        text += Format("%d,", At(p.keyValue2, i));
    }

    int n1 = 0, n2 = 0;
    // The kind counts here always look at the first 48 entries.
    for (int i = 0; i < 48; ++i) {
        n1 += At(p.keyValue2, i) == 1 ? 1 : 0;
        n2 += At(p.keyValue2, i) == 2 ? 1 : 0;
    }
    const int K = menuEntries;
    int g = 0, h = 0;
    // g primary page names and h sub-menu page names are reserved. Example: if 96 slots followed
    // the menu keys with n1 = 4 and no kind-2 key, g would be 25.
    if (n2 == 0) {
        g = n1 == 0 ? 16 : (kSlots - K) / n1 + 1;
    } else {
        h = ((kSlots - K) / 2) / n2 + 1;
        g = n1 == 0 ? 16 : ((kSlots - K) / 2) / n1 + 1;
    }
    std::vector<std::pair<int, std::string>> table;
    // Gives the 1-based number and flattened legend of the lowest named slot with that function
    // and page, or (0, "") so the page still keeps its place.
    auto firstNamed = [&](int function, int page) {
        for (int k = 0; k < kSlots; ++k)
            if (At(p.keyType, k) == function && At(p.keyValue, k) == page && !At(p.keyLegend, k).empty())
                return std::make_pair(k + 1, Flattened(At(p.keyLegend, k)));
        return std::make_pair(0, std::string());
    };
    for (int page = 0; page < g && static_cast<int>(table.size()) < kSlots; ++page)
        table.push_back(firstNamed(14, page));
    for (int page = 0; page < h && static_cast<int>(table.size()) < kSlots; ++page)
        table.push_back(firstNamed(9, page));
    // Then every slot's legend is appended, repeats included, until the table reaches kSlots
    // entries.
    for (int k = 0; k < kSlots && static_cast<int>(table.size()) < kSlots; ++k)
        if (!At(p.keyLegend, k).empty()) table.emplace_back(k + 1, Flattened(At(p.keyLegend, k)));

    // Trailing empty entries are dropped. Legends go five to a line and slot numbers ten to a
    // line, over the same entries.
    size_t last = 0;
    for (size_t i = 0; i < table.size(); ++i)
        if (!table[i].second.empty()) last = i + 1;
    for (size_t i = 0; i < last; ++i) {
        if (i % 5 == 0) text += Format("\nkey legend%d=", static_cast<int>(i / 5) + 1);
        text += table[i].second + ",";
    }
    for (size_t i = 0; i < last; ++i) {
        if (i % 10 == 0) text += Format("\nlegend key%d=", static_cast<int>(i / 10) + 1);
        text += Format("%d,", table[i].first);
    }
    return text;
}

std::string KeyUseAndNumberLines(const CPanel& p, int used, bool withNumbers)
{
    std::string text;
    // A key count that is a multiple of 20, 0 included, gives lines of 20; any other gives 16.
    const int group = p.keyCount % 20 == 0 ? 20 : 16;
    for (int k = 0; k < used; ++k) {
        if (k % group == 0) text += Format("\nkey use%d=", k / group + 1);
        const int use = At(p.keyType, k);
        // Uses outside 0-1024 are written as 0.
        text += Format("%d,", use < 0 || use > 1024 ? 0 : use);
    }
    if (!withNumbers) return text;
    for (int k = 0; k < used; ++k) {
        if (k % group == 0) text += Format("\nkey number%d=", k / group + 1);
        const int number = At(p.keyValue, k);
        text += Format("%d,", number == 0xFFFF ? 0 : number + 1);
    }
    return text;
}

} // namespace controller
