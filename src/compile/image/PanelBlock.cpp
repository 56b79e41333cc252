// Classic panel blocks of the controller image.

#include "compile/image/ImageBlocks.h"
#include "compile/image/ImageWriter.h"

#include "framework/Profile.h"
#include "model/DaventorDoc.h"
#include "model/Panel.h"
#include "model/PanelTypes.h"
#include "util/FieldReader.h"
#include "util/Legends.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

using namespace fw;
using namespace model;
using namespace util;

namespace compile {

namespace {

// LcdColours reads twenty entries from here, 200 to 219. The thirteenth-colour fallback runs only
// when keyValue2 holds more than 219 entries.
constexpr int kLcdColourEntry = 200; // LCD colour 1 lives in key value 200

// A bounds-checked view of the panel's per-key lists. An index outside a list reads as 0 or an
// empty string, so the block writers can walk fixed key counts such as 256 or 512 whatever the
// record holds.
struct Keys
{
    const CPanel& p;
    int Type(int i) const { return At(p.keyType, i); }
    int Param(int i) const { return At(p.keyValue, i); }
    int Value(int i) const { return At(p.keyValue2, i); }
    const std::string& Legend(int i) const { return AtText(p.keyText, i); }
    const std::string& Lcd(int i) const { return AtText(p.keyLegend, i); }

    // A negative or past-the-end index gives 0; At(v, 300) on a 256-entry list gives 0.
    static int At(const std::vector<int>& v, int i)
    {
        return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : 0;
    }
    static const std::string& AtText(const std::vector<std::string>& v, int i)
    {
        // A function-local static, so the reference returned for an out-of-range index stays valid
        // after the call.
        static const std::string empty;
        return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : empty;
    }
};

// An exact, case-sensitive match of the whole model string against the list.
bool ModelIn(const std::string& model, std::initializer_list<std::string_view> names)
{
    return std::find(names.begin(), names.end(), std::string_view(model)) != names.end();
}

std::string ProfileValue(const std::string& model, const char* key, const char* def)
{
    // The per-model setting, or def when it is absent. Write compares these results as strings,
    // character by character, not as numbers.
    return fw::Profile::Default().GetString(model, key, def);
}

std::string FlattenedField(const std::string& text, int width)
{
    std::string flat = text;
    FlattenButtonText(flat);
    // Cuts or pads to exactly width characters; width 10 turns "CAM1" into "CAM1" followed by six
    // spaces.
    flat.resize(static_cast<size_t>(width), ' ');
    return flat;
}

// Writes one classic panel block; Write picks the layout from the model string and calls the field
// helpers in that layout's order. The layout is positional, so reordering calls changes the image.
// Every byte goes through m_out, so after an overflow no further bytes land. ClampScrolls and
// LcdColours write back into the panel record as well as the image.
class ClassicBlock
{
public:
    // m_keys keeps a reference to the panel, so the block must not outlive it. m_wide is fixed
    // once, from router generation 7.
    ClassicBlock(CDaventorDoc& doc, CPanel& panel, ImageWriter& out)
        : m_doc(doc), m_panel(panel), m_out(out), m_keys{panel}, m_wide(doc.GetRouterVersion() >= 7.0f)
    {
    }

    void Write();

private:
    void Head()
    {
        m_out.Field("use and type");
        m_out.Byte(m_panel.frameUse);
        m_out.Byte(m_panel.typeCode);
    }
    // Indexes subpanelLevels without a check, so count must stay within it.
    void Levels(int count)
    {
        m_out.Field("default levels");
        for (int i = 0; i < count; ++i)
            m_out.Byte(m_panel.subpanelLevels[static_cast<size_t>(i)]);
    }
    // Values are written 0-based + 1 unless plusOne is false. Two bytes are used only when the
    // caller asks for wide and the generation is 7 or more.
    void Destinations(int count, bool wide, bool plusOne = true)
    {
        m_out.Field("default destinations");
        for (int i = 0; i < count; ++i)
            m_out.Wide(m_panel.subpanelDestination[static_cast<size_t>(i)] + (plusOne ? 1 : 0), wide && m_wide);
    }
    // first and last are 1-based and inclusive, and key k reads record index k - 1.
    void KeyTypes(int first, int last)
    {
        m_out.Field("key types");
        for (int i = first; i <= last; ++i)
            m_out.Byte(m_keys.Type(i - 1));
    }
    // Key parameter + 1 for keys in use, else 0.
    void KeyParams(int first, int last, bool wide, int dorrinKey = 0)
    {
        m_out.Field("key parameters");
        for (int k = first; k <= last; ++k) {
            // A key of type 0 gives 0 whatever its parameter; a key of type 5 with parameter 3
            // gives 4.
            int v = m_keys.Type(k - 1) != 0 ? m_keys.Param(k - 1) + 1 : 0;
            // When dorrinKey is nonzero, that 1-based key is written as 255; the default 0 matches
            // no key, since first is at least 1.
            if (k == dorrinKey) v = 255;
            m_out.Wide(v, wide && m_wide);
        }
    }
    // The raw second value of each key, one byte each, with no offset.
    void KeyValues(int first, int last)
    {
        m_out.Field("key values");
        for (int k = first; k <= last; ++k)
            m_out.Byte(m_keys.Value(k - 1));
    }
    void KeyTexts(int first, int last, int width)
    {
        m_out.Field("key legends");
        for (int k = first; k <= last; ++k) {
            const int type = m_keys.Type(k - 1);
            const std::string& legend = m_keys.Legend(k - 1);
            // Whether a key holds hex data depends on the model, so a hex key's legend length sets
            // how many bytes this field takes.
            if (IsHexDataKeyType(m_panel.model, type)) {
                // One byte per whole triplet, its low 8 bits (as ReadHexTriplets stores it); written one by one so
                // a listing sees each number whole.
                for (size_t p = 0; p + 3 <= legend.size(); p += 3)
                    m_out.Byte(HexTextToInt(std::string_view(legend).substr(p, 3)));
            } else {
                // Cut or padded with spaces to width, with no terminator.
                m_out.TextField(legend, width);
            }
        }
    }
    // Rewrites the panel's scroll maxima in the record itself, using SavedStepEnd against the
    // document's destination and source counts.
    void ClampScrolls()
    {
        const int destinations = static_cast<int>(m_doc.Destinations().size());
        const int sources = static_cast<int>(m_doc.Sources().size());
        m_panel.destinationScrollMax =
            SavedStepEnd(m_panel.destinationScrollMin, m_panel.destinationScrollMax, destinations);
        m_panel.sourceScrollMax = SavedStepEnd(m_panel.sourceScrollMin, m_panel.sourceScrollMax, sources);
    }
    // Clamps first, so the maxima written are the clamped ones. The four bytes are destination
    // min, destination max, source min and source max, each + 1.
    void ScrollRanges()
    {
        ClampScrolls();
        m_out.Byte(m_panel.destinationScrollMin + 1);
        m_out.Byte(m_panel.destinationScrollMax + 1);
        m_out.Byte(m_panel.sourceScrollMin + 1);
        m_out.Byte(m_panel.sourceScrollMax + 1);
    }
    // Five bytes: the four scroll bounds, then the preview bus.
    void ScrollGroup()
    {
        m_out.Field("scroll group");
        ScrollRanges();
        m_out.Byte(m_panel.previewBus);
    }
    // Mode 2 adds the joystick mode byte first, and mode 1 leaves it out. The destination and
    // every source follow + 1, wide only from generation 7.
    void Joystick(int mode)
    {
        m_out.Field("joystick");
        if (mode == 2) m_out.Byte(m_panel.joystickMode);
        m_out.Byte(m_panel.joystickLevels);
        m_out.Wide(m_panel.joystickDestination + 1, m_wide);
        for (int s : m_panel.joystickSources)
            m_out.Wide(s + 1, m_wide);
    }
    void SystemData()
    {
        m_out.Field("system data bytes");
        m_out.Byte(m_panel.baudRate);
        // Stop and data bits share one byte: stopBits 1 with dataBits 0 gives 2.
        m_out.Byte(m_panel.stopBits * 2 + m_panel.dataBits);
        m_out.Byte(m_panel.parity);
        const int t = m_panel.typeCode;
        // The fourth byte depends on the type. Types with a sleep word get showBreakaway; the
        // others get protocol + 1 when the computer interface is on, for example 3 for protocol 2,
        // and 0 when it is off.
        if (panel_type::HasSleepWord(t))
            m_out.Byte(m_panel.showBreakaway);
        else
            m_out.Byte(m_panel.computerInterface ? m_panel.protocol + 1 : 0);
        for (int w : m_panel.systemDataBytes)
            m_out.Byte(w);
    }
    // Twenty bytes from key values 200 to 219. The fallback that copies entry 211 into 212 runs
    // only when the record holds all twenty entries, and missing entries are written as 0.
    void LcdColours()
    {
        // An unset thirteenth colour takes the twelfth, in the record too.
        if (m_panel.keyValue2.size() > kLcdColourEntry + 19 && m_panel.keyValue2[kLcdColourEntry + 12] == 0)
            m_panel.keyValue2[kLcdColourEntry + 12] = m_panel.keyValue2[kLcdColourEntry + 11];
        m_out.Field("LCD colours");
        for (int i = 0; i < 20; ++i)
            m_out.Byte(m_keys.Value(kLcdColourEntry + i));
    }
    void LcdLegendTable(int entries, int keysScanned, int reserved, bool tamsel);
    void Trailer();

    CDaventorDoc& m_doc;
    // Not const, because ClampScrolls and LcdColours change the record.
    CPanel& m_panel;
    ImageWriter& m_out;
    Keys m_keys;
    bool m_wide;
};

// Builds exactly `entries` legend fields of 10 characters, each paired with a 1-based key
// reference, or 0 for a blank. The fields are written to the image as they are chosen, and the
// references follow as a second field. The table fills in order: group slots for type 14 keys,
// group slots for type 9 keys, the other keys with LCD legends, salvo keys, then blank padding.
void ClassicBlock::LcdLegendTable(int entries, int keysScanned, int reserved, bool tamsel)
{
    m_out.Field("LCD legend table");
    const int e = entries;
    std::vector<int> table;
    table.reserve(static_cast<size_t>(e));
    // Each legend is flattened once to 10 characters; keys with no LCD legend keep an empty
    // string.
    std::vector<std::string> legends(static_cast<size_t>(keysScanned));
    for (int i = 0; i < keysScanned; ++i)
        if (!m_keys.Lcd(i).empty()) legends[static_cast<size_t>(i)] = FlattenedField(m_keys.Lcd(i), 10);
    // A key counts as used when its raw LCD legend is not empty.
    auto used = [&](int i) { return !m_keys.Lcd(i).empty(); };
    auto emit = [&](const std::string& field, int ref) {
        m_out.TextField(field, 10);
        table.push_back(ref);
    };

    // g1 is the number of slots reserved for type 14 groups and g2 for type 9; without a type 9
    // count g2 stays 0.
    int g1 = 16, g2 = 0;
    if (tamsel) {
        int c = 0;
        for (int i = 0; i < 16; ++i)
            c += m_keys.Value(i) == 1;
        // On a Tamsel, 4 keys with value 1 give 240 / 4 + 1 = 61 slots, more than the 60-entry
        // table. groupEntries stops at the table size either way.
        g1 = c != 0 ? 240 / c + 1 : 16;
    } else {
        int c1 = 0, c2 = 0;
        for (int i = 0; i < 48; ++i) {
            c1 += m_keys.Value(i) == 1;
            c2 += m_keys.Value(i) == 2;
        }
        // With reserved 32, room is 480. Three value-1 keys and none of value 2 give g1 = 161.
        // With two value-2 keys, the room is split: g1 = 240 / 3 + 1 = 81 and g2 = 240 / 2 + 1 =
        // 121.
        const int room = 512 - reserved;
        if (c2 == 0) {
            g1 = c1 != 0 ? room / c1 + 1 : 16;
        } else {
            g1 = c1 != 0 ? (room / 2) / c1 + 1 : 16;
            g2 = (room / 2) / c2 + 1;
        }
    }
    // For each group number, the lowest-index used key of that type whose parameter equals the
    // group takes the slot; otherwise the slot is a blank with reference 0. The loop stops once
    // the table is full.
    auto groupEntries = [&](int groups, int keyType) {
        for (int g = 0; g < groups && static_cast<int>(table.size()) < e; ++g) {
            int found = -1;
            for (int i = 0; i < keysScanned && found < 0; ++i)
                if (used(i) && m_keys.Type(i) == keyType && m_keys.Param(i) == g) found = i;
            if (found >= 0)
                emit(legends[static_cast<size_t>(found)], found + 1);
            else
                emit(std::string(10, ' '), 0);
        }
    };
    groupEntries(g1, 14);
    groupEntries(g2, 9);
    // Every other used key is added in index order, unless its group slot already shows the same
    // legend. That also skips the key that filled the slot. A type 9 key's slot is its parameter
    // plus g1.
    for (int i = 0; i < keysScanned && static_cast<int>(table.size()) < e; ++i) {
        if (!used(i)) continue;
        const int type = m_keys.Type(i);
        if (type == 14 || type == 9) {
            const int g = type == 14 ? m_keys.Param(i) : m_keys.Param(i) + g1;
            // The slot is compared only if it was actually filled.
            if (g >= 0 && g < e && g < static_cast<int>(table.size())) {
                const int ref = table[static_cast<size_t>(g)];
                if (ref != 0 && ref < CPanel::kKeySlots && ref - 1 < keysScanned &&
                    legends[static_cast<size_t>(ref - 1)] == legends[static_cast<size_t>(i)])
                    continue;
            }
        }
        emit(legends[static_cast<size_t>(i)], i + 1);
    }
    // Salvo keys (type 20) whose parameter is a valid salvo index add the salvo's name, whether or
    // not the key has an LCD legend.
    const auto& salvos = m_doc.Salvos();
    if (!salvos.empty())
        for (int i = 0; i < keysScanned && static_cast<int>(table.size()) < e; ++i) {
            const int param = m_keys.Param(i);
            if (m_keys.Type(i) == 20 && param >= 0 && param < static_cast<int>(salvos.size()))
                emit(FlattenedField(salvos[static_cast<size_t>(param)]->m_name, 10), i + 1);
        }
    // Padding makes the table exactly `entries` long.
    while (static_cast<int>(table.size()) < e)
        emit(std::string(10, ' '), 0);

    m_out.Field("LCD legend key references");
    // References take two bytes, low first, on every model except Tamsel, when the profile version
    // compares at or above "X.12". The default is "X.12", so an absent version also gives two
    // bytes. A reference of 300 is written as 0x2C then 0x01.
    const bool twoBytes = !tamsel && ProfileValue(m_panel.model, "Version", "X.12") >= "X.12";
    for (int ref : table) {
        m_out.Byte(ref);
        if (twoBytes) m_out.Byte(ref >> 8);
    }
}

// The listed LCD models get four more destinations + 1 and levels, from indexes 4 to 7, then 12
// zero bytes. Other models get a 19-character status text and a zero. Every model then gets its
// name, '@', the address as hex digits, a zero, "PN", the model cut to 100 characters and a
// closing zero.
void ClassicBlock::Trailer()
{
    m_out.Field("trailer");
    if (ModelIn(m_panel.model,
                {"Tamsel", "TamselE", "Garrik", "Elbric-32", "FennowE", "Elbric-24", "HollinE", "Elbric-48"})) {
        for (int i = 4; i < 8; ++i)
            m_out.Byte(m_panel.subpanelDestination[static_cast<size_t>(i)] + 1);
        for (int i = 4; i < 8; ++i)
            m_out.Byte(m_panel.subpanelLevels[static_cast<size_t>(i)]);
        m_out.Fill(0, 12);
    } else {
        m_out.TextField(m_panel.statusText, 19);
        m_out.Byte(0);
    }
    m_out.TextField(m_panel.name, 16);
    m_out.Byte('@');
    char digits[8];
    // The mask leaves at most 0xFF, so %02x always gives two lowercase digits: address 0x12A gives
    // "2a".
    std::snprintf(digits, sizeof digits, "%02x", m_panel.address & 0xFF);
    m_out.Chars(digits);
    m_out.Byte(0);
    m_out.Chars("PN");
    m_out.Chars(std::string_view(m_panel.model).substr(0, 100));
    m_out.Byte(0);
}

// Layouts are chosen by exact model name. A model matching no branch gets only the trailer.
void ClassicBlock::Write()
{
    const std::string& model = m_panel.model;
    const float generation = m_doc.GetRouterVersion();
    if (model == "Tamsel") {
        Head();
        // Frame use 26 selects the LCD layout: four levels and destinations, the colours, values
        // for keys 1 to 16, and a 60-entry legend table scanned over 256 keys.
        const bool lcd = m_panel.frameUse == 26;
        if (lcd) {
            Levels(4);
            Destinations(4, true);
        } else {
            Levels(1);
            Destinations(1, false);
        }
        KeyTypes(1, 256);
        KeyParams(1, 256, true);
        if (lcd) {
            LcdColours();
            KeyValues(1, 16);
            LcdLegendTable(60, 256, 16, true);
        } else {
            // The non-LCD Tamsel lists 256 flattened LCD legends of 8 characters; an empty one is
            // 8 spaces.
            m_out.Field("LCD legends");
            for (int i = 0; i < 256; ++i)
                m_out.TextField(FlattenedField(m_keys.Lcd(i), 8), 8);
        }
        Joystick(2);
        SystemData();
    } else if (model == "BrenikA") {
        Head();
        Levels(1);
        Destinations(1, false);
        KeyTypes(1, 22);
        m_out.Field("key parameters");
        for (int k = 1; k <= 44; ++k)
            m_out.Byte(m_keys.Type((k - 1) % 22) != 0 ? m_keys.Param(k - 1) + 1 : 0);
        Joystick(2);
        SystemData();
    } else if (model == "Brenik") {
        m_out.Field("use and type");
        m_out.Byte(m_panel.frameUse);
        // Five zero bytes sit between frame use and type code in this layout only.
        m_out.Fill(0, 5);
        m_out.Byte(m_panel.typeCode);
        m_out.Byte(m_panel.subpanelLevels[0]);
        // The 22nd key's parameter + 1.
        m_out.Byte(m_keys.Param(21) + 1);
        // Keys 18 to 21 switch the four levels on; keys 2 to 17 carry two flag bits per level.
        auto levelOn = [&](int j) { return m_keys.Param(16 + j) == 1; };
        m_out.Field("default destinations");
        // A level not switched on writes 0 for both its destination and its level.
        for (int i = 1; i <= 4; ++i)
            m_out.Byte(levelOn(i) ? m_panel.subpanelDestination[static_cast<size_t>(i - 1)] + 1 : 0);
        m_out.Field("default levels");
        for (int i = 1; i <= 4; ++i)
            m_out.Byte(levelOn(i) ? m_panel.subpanelLevels[static_cast<size_t>(i - 1)] : 0);
        // Two groups of 64 bytes, for bit 0x10 then 0x20. Each holds four levels of sixteen keys,
        // 1 where the key's parameter has the bit and the level is on.
        for (int bit : {0x10, 0x20}) {
            m_out.Field(bit == 0x10 ? "key flags 0x10" : "key flags 0x20");
            for (int j = 1; j <= 4; ++j)
                for (int i = 1; i <= 16; ++i)
                    m_out.Byte((m_keys.Param(i) & bit) != 0 && levelOn(j) ? 1 : 0);
        }
        // The profile default is "4.01", so an absent version gives mode 2.
        Joystick(ProfileValue(model, "Version", "4.01") > "4.00" ? 2 : 1);
        SystemData();
    } else if (ModelIn(model, {"Kemrow", "Dorrin", "CalvitA", "Olbrin", "Quillan", "Drevis-MCS"})) {
        Head();
        // A string comparison, with "4.00" as the default, so an absent version gives 8 levels and
        // destinations.
        const bool v106 = ProfileValue(model, "Version", "4.00") >= "1.06";
        const int n = v106 ? 8 : 5;
        Levels(n);
        Destinations(n, true);
        const int keys = model == "Olbrin" ? 80 : 40;
        KeyTypes(1, keys);
        KeyParams(1, keys, true, model == "Dorrin" ? 40 : 0);
        Joystick(v106 ? 2 : 1);
        SystemData();
    } else if (ModelIn(model, {"Jastel", "Lurrin"})) {
        Head();
        Levels(5);
        const std::string version = ProfileValue(model, "Version", "4.00");
        // Destinations get + 1 only when the version compares above "3.00"; the default "4.00"
        // does.
        Destinations(5, false, version > "3.00");
        KeyTypes(1, 32);
        // Keys 1 to 32 have types, but only keys 7 to 32 have legends of 6 characters and values.
        KeyTexts(7, 32, 6);
        KeyValues(7, 32);
        ScrollGroup();
        Joystick(version > "4.00" ? 2 : 1);
        SystemData();
    } else if (ModelIn(model, {"JastelA", "LurrinA"})) {
        Head();
        Levels(5);
        Destinations(5, false);
        KeyTypes(1, 36);
        KeyTexts(1, 36, 8);
        KeyValues(1, 36);
        // This scroll group has showBreakaway and the first key's raw parameter between the ranges
        // and the preview bus.
        m_out.Field("scroll group");
        ScrollRanges();
        m_out.Byte(m_panel.showBreakaway);
        m_out.Byte(m_keys.Param(0));
        m_out.Byte(m_panel.previewBus);
        Joystick(2);
        SystemData();
    } else if (ModelIn(model, {"Morvel", "QuillanA"})) {
        Head();
        Levels(8);
        Destinations(8, false);
        KeyTypes(1, 40);
        KeyParams(1, 40, false);
        // Preview levels as stored, then preview destinations + 1, one byte each.
        m_out.Field("preview");
        for (int l : m_panel.previewLevels)
            m_out.Byte(l);
        for (int d : m_panel.previewDestination)
            m_out.Byte(d + 1);
        Joystick(generation >= 5.0f || ProfileValue(model, "Processor", "NEC") == "H8" ? 2 : 1);
        SystemData();
    } else if (ModelIn(model, {"Tevrin", "Pelwin", "Rendal", "Sorvin", "Tremmet"})) {
        Head();
        Levels(8);
        Destinations(8, false);
        KeyTypes(1, 44);
        // TevrinA lists legends of 8 characters for all 44 keys and ends with system data. The
        // other types list 6-character legends for keys 21 to 44 and have no system data.
        if (m_panel.typeCode == panel_type::kTevrinA) {
            KeyTexts(1, 44, 8);
            KeyValues(1, 44);
        } else {
            KeyTexts(21, 44, 6);
            KeyValues(21, 44);
        }
        ScrollGroup();
        Joystick(generation >= 5.0f ? 2 : 1);
        if (m_panel.typeCode == panel_type::kTevrinA) SystemData();
    } else if (model == "Nestra") {
        Head();
        Levels(1);
        Destinations(1, false);
        KeyTypes(1, 47);
        KeyTexts(1, 47, 8);
        KeyValues(1, 47);
        ScrollGroup();
        Joystick(2);
        SystemData();
    } else if (ModelIn(model, {"Garrik", "Elbric-32", "FennowE", "Elbric-24", "Elbric-48", "HollinE"})) {
        Head();
        Levels(4);
        Destinations(4, true);
        KeyTypes(1, 512);
        KeyParams(1, 512, true);
        LcdColours();
        KeyValues(1, 48);
        // The legend table has 120 entries over 512 keys, with 48 reserved for these three models
        // and 32 for the rest.
        const int reserved = ModelIn(model, {"Elbric-48", "HollinE", "FennowE"}) ? 48 : 32;
        LcdLegendTable(120, 512, reserved, false);
        Joystick(2);
        SystemData();
    } else if (model == "Ivrel") {
        Head();
        Levels(8);
        Destinations(8, false);
        KeyTypes(1, 31);
        m_out.Field("key legends");
        // All 31 legends are written as text, with no hex data check.
        for (int i = 0; i < 31; ++i)
            m_out.TextField(m_keys.Legend(i), 8);
        KeyValues(1, 31);
        ScrollGroup();
        Joystick(2);
        SystemData();
    }
    // Every model, matched or not, ends with the trailer.
    Trailer();
}

} // namespace

// Two key type codes per model family carry hex data in their legend text; any other model has
// none.
bool IsHexDataKeyType(const std::string& model, int keyType)
{
    if (ModelIn(model, {"Jastel", "Lurrin", "JastelA", "LurrinA"})) return keyType == 34 || keyType == 35;
    if (ModelIn(model, {"Tevrin", "Pelwin", "Rendal", "Sorvin", "Tremmet"})) return keyType == 37 || keyType == 38;
    if (model == "Nestra") return keyType == 33 || keyType == 34;
    return false;
}

// The panel record may be changed by the scroll clamp and the LCD colour fallback while its block
// is written.
void AppendImageBlock(CDaventorDoc& doc, CPanel& panel, ImageWriter& out)
{
    ClassicBlock(doc, panel, out).Write();
}

} // namespace compile
