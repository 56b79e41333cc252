/*
 * Serialises one E-series panel record into the binary configuration image. Out collects
 * big-endian bytes, and each block gets a tag and a 16-bit length that is filled in once the
 * block's content is written. LayoutOf chooses which of three layouts fills the tail of block 'd'.
 * LCD panels also get their 60 legends from BuildLcdLegends. The image is assembled in full before
 * the capacity check, so on failure the buffer and position are untouched.
 */
#include "epanels/EPanelImage.h"

#include "model/Panel.h"
#include "model/PanelTypes.h"
#include "model/RecordHelpers.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

using namespace fw;
using namespace model;

namespace epanels {

namespace {

enum class Layout
{
    Brenik,
    Jastel,
    Lcd
};

Layout LayoutOf(int type)
{
    if (panel_type::IsBrenikFamilyE(type) || type == panel_type::kMorvelE) return Layout::Brenik;
    if (type == panel_type::kIvrelE || type == panel_type::kTevrinE || type == panel_type::kJastelE ||
        type == panel_type::kNestraE)
        return Layout::Jastel;
    return Layout::Lcd;
}

class Out
{
public:
    // Keeps only the low 8 bits; for example, 0x1234 is written as 0x34.
    void Byte(int v) { m_bytes.push_back(static_cast<uint8_t>(v & 0xFF)); }
    void Word(int v)
    {
        Byte(v >> 8);
        Byte(v);
    }
    void Fill(int count, int v)
    {
        for (int i = 0; i < count; ++i)
            Byte(v);
    }
    // Pads with spaces or cuts to exactly width bytes.
    void Text(const std::string& text, int width)
    {
        for (int i = 0; i < width; ++i)
            Byte(i < static_cast<int>(text.size()) ? static_cast<unsigned char>(text[static_cast<size_t>(i)]) : ' ');
    }
    // Opens a block: tag and a length filled in by EndBlock.
    size_t BeginBlock(char tag)
    {
        Byte(tag);
        Word(0);
        // Returns the offset just past the length field, so the stored length counts only the
        // block's content, not its tag or length.
        return m_bytes.size();
    }
    void EndBlock(size_t start)
    {
        const size_t length = m_bytes.size() - start;
        m_bytes[start - 2] = static_cast<uint8_t>(length >> 8);
        m_bytes[start - 1] = static_cast<uint8_t>(length);
    }
    std::vector<uint8_t> m_bytes;
};

// Returns 0 for a slot outside the vector, so short arrays write zeros.
int Slot(const std::vector<int>& v, int s)
{
    return s >= 0 && s < static_cast<int>(v.size()) ? v[static_cast<size_t>(s)] : 0;
}

struct LcdLegends
{
    std::array<std::string, 60> texts;
    std::array<int, 60> refs{};
    int primary = 0;
    int all = 0;
};

// Legends come in three groups, each cut or padded to 10 characters, up to 60 in all: named
// primary menus, then named secondary menus, then custom key legends. The reference is the 1-based
// menu or slot number. "primary" and "all" record where the first two groups end.
LcdLegends BuildLcdLegends(const CPanel& panel, int keys)
{
    LcdLegends l;
    l.texts.fill(std::string(10, ' '));
    int k1 = 0;
    int k2 = 0;
    for (int k = 0; k < keys; ++k) {
        k1 += Slot(panel.keyValue2, k) == 1;
        k2 += Slot(panel.keyValue2, k) == 2;
    }
    // Caps the menus by how many keys change with each one. For example, 48 primary keys give
    // min(33+1, 34) = 34 menus and 100 give 16. For secondary keys, 100 give min(2+1, 5) = 3.
    const int primaryMenus = k1 == 0 ? 34 : std::min(1584 / k1 + 1, 34);
    const int secondaryMenus = k2 == 0 ? 5 : std::min(208 / k2 + 1, 5);
    int n = 0;
    auto add = [&](const std::string& text, int ref) {
        std::string flat = model::records::FlattenButtonText(text).substr(0, 10);
        flat.resize(10, ' ');
        l.texts[static_cast<size_t>(n)] = flat;
        l.refs[static_cast<size_t>(n)] = ref;
        ++n;
    };
    for (int m = 0; m < primaryMenus && n < 60; ++m)
        if (!panel.menuNames[static_cast<size_t>(m)].empty()) add(panel.menuNames[static_cast<size_t>(m)], m + 1);
    l.primary = n;
    for (int m = 0; m < secondaryMenus && n < 60; ++m)
        if (!panel.secondaryMenuNames[static_cast<size_t>(m)].empty())
            add(panel.secondaryMenuNames[static_cast<size_t>(m)], m + 1);
    l.all = n;
    const int slots = std::min(2048, static_cast<int>(std::min(panel.keyLegend.size(), panel.keyLegendCustom.size())));
    for (int s = 0; s < slots && n < 60; ++s)
        if (panel.keyLegendCustom[static_cast<size_t>(s)] && !panel.keyLegend[static_cast<size_t>(s)].empty())
            add(panel.keyLegend[static_cast<size_t>(s)], s + 1);
    return l;
}

} // namespace

int BuildBinaryImage(CPanel& panel, uint8_t* buffer, int capacity, int& position)
{
    const Layout layout = LayoutOf(panel.typeCode);
    const int keyCount = std::clamp(panel.keyCount, 0, 2048);
    // IvrelE keys beyond 29 are written as zeros whatever its key count says.
    const int limit = panel.typeCode == panel_type::kIvrelE ? 29 : keyCount;
    LcdLegends legends;
    if (layout == Layout::Lcd) legends = BuildLcdLegends(panel, keyCount);

    Out out;
    // Bytes 0 to 11 form the header: frame use, type, total length, four IP bytes, the Ethernet
    // flag, and a zero.
    out.Byte(panel.frameUse);
    out.Byte(panel.typeCode);
    out.Fill(4, 0); // total length, filled in last
    std::array<uint8_t, 4> ip{};
    model::records::TextToIpBytes(panel.ipAddress, ip);
    for (uint8_t b : ip)
        out.Byte(b);
    out.Byte(panel.useEthernet ? 1 : 0);
    out.Byte(0);

    const size_t d = out.BeginBlock('d');
    for (int k = 0; k < 128; ++k)
        out.Byte(layout == Layout::Lcd && k < keyCount ? Slot(panel.keyValue2, k) : 0);
    // LCD types and values cover all 2048 slots, because menus use slots past the key count.
    const int typeLimit = layout == Layout::Lcd ? 2048 : limit;
    for (int s = 0; s < 2048; ++s)
        out.Byte(s < typeLimit ? Slot(panel.keyType, s) : 0);
    for (int s = 0; s < 2048; ++s)
        out.Word(s < typeLimit ? Slot(panel.keyValue, s) : 0);
    for (int i = 0; i < 60; ++i)
        out.Text(layout == Layout::Lcd ? legends.texts[static_cast<size_t>(i)] : std::string(), 10);
    for (int i = 0; i < 60; ++i) { // the one little-endian field of the image
        const int ref = layout == Layout::Lcd ? legends.refs[static_cast<size_t>(i)] : 0;
        out.Byte(ref);
        out.Byte(ref >> 8);
    }
    if (layout == Layout::Brenik) {
        out.Fill(40, 0);
    } else if (layout == Layout::Jastel) {
        out.Fill(4, 0);
        out.Fill(40, 0);
        for (int k = 0; k < 60; ++k)
            out.Text(k < limit && k < static_cast<int>(panel.keyText.size()) ? panel.keyText[static_cast<size_t>(k)]
                                                                             : std::string(),
                     15);
        for (int k = 0; k < 60; ++k)
            out.Byte(k < limit ? Slot(panel.keyValue2, k) : 0);
    } else {
        out.Word(legends.primary);
        out.Word(legends.all);
        // The same change is made by the LCD Tosk writer, and it stays in the record even if the
        // image then does not fit.
        if (panel.lcdColours[11] == 3) panel.lcdColours[11] = 204;
        for (uint8_t c : panel.lcdColours)
            out.Byte(c);
    }
    out.EndBlock(d);

    const size_t e = out.BeginBlock('e');
    for (int i = 0; i < 8; ++i) {
        out.Byte(0);
        // Each sub-panel is a word with a zero high byte, so levels above 255 are cut to 8 bits.
        out.Byte(panel.subpanelLevels[static_cast<size_t>(i)]);
    }
    for (int i = 0; i < 8; ++i) {
        out.Byte(0);
        // Destinations are 1-based in the image.
        out.Byte(panel.subpanelDestination[static_cast<size_t>(i)] + 1);
    }
    out.EndBlock(e);

    const size_t j = out.BeginBlock('j');
    out.Word(panel.displayCount);
    // Every display entry is written, whatever displayCount says, so the block size does not
    // depend on the count.
    for (const EPanelDisplay& display : panel.displays) {
        out.Byte(0);
        out.Byte(display.mode);
        out.Word(display.destination);
    }
    for (const EPanelDisplay& display : panel.displays)
        out.Word(display.level);
    out.EndBlock(j);

    const size_t k = out.BeginBlock('k');
    out.Word(panel.previewBusType);
    out.Word(panel.previewBus);
    out.EndBlock(k);

    const auto total = static_cast<uint32_t>(out.m_bytes.size());
    // The total covers the whole image, including the header, and is stored big-endian at bytes 2
    // to 5.
    for (int i = 0; i < 4; ++i)
        out.m_bytes[static_cast<size_t>(2 + i)] = static_cast<uint8_t>(total >> (24 - 8 * i));
    // Rejects a negative position as well as too little room, and then writes nothing.
    if (position < 0 || capacity - position < static_cast<int>(total)) return -1;
    std::copy(out.m_bytes.begin(), out.m_bytes.end(), buffer + position);
    position += static_cast<int>(total);
    return static_cast<int>(total);
}

} // namespace epanels
