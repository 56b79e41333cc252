/*
 * Draws key legend sheets for control panels on a PrintDevice. PrintLegend handles classic panels
 * and hands E-series panels to PrintEPanelLegends. Each sheet starts with a three-line heading,
 * followed by key cells with cut or crop marks. Each cell holds its key's legend, centred, in one
 * of the five colours of LegendSettings. The colour, and on some models the default text of an
 * unnamed key, come from the key's type code through LegendText or EDefaultName and EColour. Sizes
 * in 1/300 inch are scaled by the device's DPI.
 */
#include "compile/print/PanelLegend.h"

#include "framework/Profile.h"
#include "model/DaventorDoc.h"
#include "model/Panel.h"
#include "model/PanelTypes.h"
#include "util/Legends.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <vector>

using namespace fw;
using namespace model;
using namespace util;

namespace compile::print {
namespace {

bool IsOneOf(const std::string& s, std::initializer_list<const char*> list)
{
    return std::any_of(list.begin(), list.end(), [&](const char* m) { return s == m; });
}

bool IsNameModel(const std::string& model)
{
    // Models whose unnamed keys print the name of what they select, and whose keys are coloured by
    // function.
    return IsOneOf(model, {"Kemrow", "Dorrin", "Morvel", "Olbrin", "Ivrel", "IvrelE"});
}

bool IsFramedModel(const std::string& model)
{
    return IsOneOf(model, {"CalvitA", "Brenik", "BrenikA"});
}

bool In(int code, std::initializer_list<int> list)
{
    return std::find(list.begin(), list.end(), code) != list.end();
}

// The lines of a legend, split at line feeds, without control characters (and, unless keepHigh, without the
// bytes above 127).
std::vector<std::string> SplitLines(const std::string& text, bool keepHigh = false)
{
    // Starting with one empty line means empty text gives a single empty line, and a trailing line
    // feed gives an empty last line.
    std::vector<std::string> lines(1);
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n')
            lines.emplace_back();
        else if (u >= ' ' && (u <= 127 || keepHigh))
            lines.back() += c;
    }
    return lines;
}

// The three heading lines of a sheet at (left, y), in the printing font.
void PrintHeading(const CPanel& panel, PrintDevice& device, int left, int y, int lineHeight)
{
    char line[512];
    std::snprintf(line, sizeof line, "%s PANEL LEGENDS", panel.model.c_str());
    device.DrawText(left, y, line);
    std::snprintf(line, sizeof line, "NAME : %s, HEMLIN ADDRESS : 0x%x", panel.name.c_str(), panel.address);
    device.DrawText(left, y + lineHeight, line);
    std::snprintf(line, sizeof line, "DESC : %s", panel.description.c_str());
    device.DrawText(left, y + 2 * lineHeight, line);
}

// Lines centred in a cell of w by h at (x, y): vertically as a block, each horizontally unless wider than the cell.
void PrintCellLines(PrintDevice& device, const std::vector<std::string>& lines, int x, int y, int w, int h,
                    int lineHeight, int spacing, uint32_t colour)
{
    const int e = static_cast<int>(lines.size());
    // Example: 3 lines, lineHeight 40, spacing 5 give block 130. In a cell of height 175 the first
    // line starts at y + 22.
    const int block = e * lineHeight + (e - 1) * spacing;
    int ty = h - block > 0 ? y + (h - block) / 2 : y;
    device.SetTextColor(colour);
    for (const std::string& l : lines) {
        const int width = device.TextWidth(l);
        // Text wider than the cell starts at the cell's left edge and may run past it.
        device.DrawText(width < w ? x + (w - width) / 2 : x, ty, l);
        ty += lineHeight + spacing;
    }
    // The caller's later text prints black again.
    device.SetTextColor(MakeRgb(0, 0, 0));
}

// What an E-series key prints when its legend is empty: the printed name of the source, destination or level its
// value names (without the sub-panel bits), or nothing.
std::string EDefaultName(const CPanel& panel, const CDaventorDoc& doc, int key)
{
    const auto k = static_cast<size_t>(key);
    // A key past the end of the panel's lists counts as code 0 and prints nothing.
    const int code = k < panel.keyType.size() ? panel.keyType[k] : 0;
    const int value = (k < panel.keyValue.size() ? panel.keyValue[k] : 0) & 0x1FFF;
    if (code == 10 && value < static_cast<int>(doc.Sources().size()))
        return doc.Sources()[static_cast<size_t>(value)]->m_printedLegend;
    if (code == 11 && value < static_cast<int>(doc.Destinations().size()))
        return doc.Destinations()[static_cast<size_t>(value)]->m_printedLegend;
    // Only level numbers 0 to 7 are looked up.
    if (code == 12 && value < 8)
        if (const CLevel* level = doc.GetLevel(value)) return level->m_printedLegend;
    return {};
}

LegendColour EColour(int type, int code)
{
    // On other types, and for codes not listed here, the key prints in the default colour.
    if (type == panel_type::kIvrelE || panel_type::IsBrenikFamilyE(type)) {
        if (code == 10) return kSourceColour;
        if (code == 11) return kDestinationColour;
        if (code == 12) return kLevelColour;
        if (code == 1) return kLockColour;
    } else if (type == panel_type::kMorvelE) {
        if (code == 10) return kSourceColour;
        if (code == 29) return kDestinationColour;
        if (code == 1) return kLockColour;
    }
    return kDefaultColour;
}

} // namespace

LegendSettings LegendSettings::Load(const fw::Profile& p)
{
    LegendSettings s;
    const char* groups[5] = {"Default", "Source", "Destination", "Level", "Lock"};
    for (int c = 0; c < 5; ++c) {
        // A missing key reads as 0, so an unset group prints black.
        const int r = p.GetInt("Panel Printout", std::string(groups[c]) + " R", 0);
        const int g = p.GetInt("Panel Printout", std::string(groups[c]) + " G", 0);
        const int b = p.GetInt("Panel Printout", std::string(groups[c]) + " B", 0);
        // A component outside 0-255, a negative one included, prints black rather than a colour of its low bits.
        const auto outOfRange = [](int v) { return v < 0 || v > 255; };
        s.colours[static_cast<size_t>(c)] =
            outOfRange(r) || outOfRange(g) || outOfRange(b) ? MakeRgb(0, 0, 0) : MakeRgb(r, g, b);
    }
    s.interRowSpacing = p.GetInt("Panel Printout", "Inter Row Spacing", 0);
    return s;
}

bool GetKeySize(const std::string& model, KeySize& size)
{
    // Fields are width, height, mark length and first-row indent. Example: a 175 by 175 key with
    // 7-unit marks is about 0.58 inch square.
    if (IsOneOf(model, {"Jastel", "Lurrin", "Nestra", "Pelwin", "Rendal", "Sorvin", "Tevrin", "JastelA", "LurrinA"}))
        size = {175, 175, 7, 0};
    else if (IsNameModel(model))
        size = {152, 152, 7, 0};
    else if (model == "CalvitA")
        size = {236, 134, 0, 36};
    else if (model == "Brenik" || model == "BrenikA")
        size = {203, 134, 0, 0};
    else
        return false;
    return true;
}

std::string LegendText(const CPanel& panel, const CDaventorDoc& doc, int key, LegendColour& colour)
{
    // Colour is reset first, so every path returns a valid index, even for a key beyond the lists.
    colour = kDefaultColour;
    const auto k = static_cast<size_t>(key);
    std::string text = k < panel.keyLegend.size() ? panel.keyLegend[k] : std::string();
    // Other models print only the stored legend, in the default colour.
    if (!IsNameModel(panel.model)) return text;
    const int code = k < panel.keyType.size() ? panel.keyType[k] : 0;
    // A missing value is -1, which blocks the default-name lookup.
    const int param = k < panel.keyValue.size() ? panel.keyValue[k] : -1;
    enum
    {
        None,
        Src,
        Dst,
        Lvl
    } kind = None;
    // Morvel has a type-code map of its own; all other name models share the map below.
    if (panel.model == "Morvel") {
        if (code == 1 || code == 2)
            kind = Dst;
        else if (code >= 10 && code <= 18)
            kind = Src;
        else if (code == 3)
            colour = kLockColour;
    } else {
        if (In(code, {3, 11, 25, 41, 51, 53}))
            kind = Dst;
        else if (In(code, {7, 10, 15, 26, 40, 50, 52, 54, 55, 56, 57}))
            kind = Src;
        else if (In(code, {6, 12, 23, 42, 49}))
            kind = Lvl;
        else if (In(code, {1, 13, 43}))
            colour = kLockColour;
    }
    if (kind == Dst)
        colour = kDestinationColour;
    else if (kind == Src)
        colour = kSourceColour;
    else if (kind == Lvl)
        colour = kLevelColour;
    // A stored legend wins; only an empty legend on a key that selects something falls back to
    // that thing's printed name.
    if (!text.empty() || kind == None || param < 0) return text;
    if (kind == Dst && param < static_cast<int>(doc.Destinations().size()))
        return doc.Destinations()[static_cast<size_t>(param)]->m_printedLegend;
    if (kind == Src && param < static_cast<int>(doc.Sources().size()))
        return doc.Sources()[static_cast<size_t>(param)]->m_printedLegend;
    if (kind == Lvl && param < 8)
        if (const CLevel* level = doc.GetLevel(param)) return level->m_printedLegend;
    return {};
}

void PrintEPanelLegends(const CPanel& panel, const CDaventorDoc& doc, const LegendSettings& settings,
                        PrintDevice& device, const Rect& drawRect, Rect& position)
{
    const int cell = CPanel::ELegendCellSize(panel.typeCode);
    // Cell and mark lengths are in 1/300 inch. Example: a 300 cell at 600 dpi becomes 600 device
    // units.
    const int w = cell * device.DpiX() / 300, h = cell * device.DpiY() / 300, g = 7 * device.DpiX() / 300;
    // On these types an empty legend stays empty instead of taking the default name.
    const bool legendsOnly = panel.typeCode == panel_type::kTevrinE || panel.typeCode == panel_type::kJastelE ||
                             panel.typeCode == panel_type::kNestraE;

    device.SetTextColor(MakeRgb(0, 0, 0));
    device.SelectFont(Font::Printing);
    const int lh = device.LineHeight();
    PrintHeading(panel, device, position.left, position.top, lh);
    device.SelectFont(Font::PanelPrinting);
    const int lh2 = device.LineHeight();

    int x = position.left, y = position.top;
    // The panel's own advance places the cells and calls back with each key and its cell's
    // top-left corner. It leaves x, y at the next free position, so the view and the printout
    // break pages alike.
    panel.AdvanceELegendPosition(
        device.DpiX(), device.DpiY(), lh, drawRect.left, drawRect.right, x, y, [&](int key, int cx, int cy) {
            // Cut marks at each corner, pointing away from the cell along its edges.
            device.DrawLine(cx, cy, cx - g, cy);
            device.DrawLine(cx, cy, cx, cy - g);
            device.DrawLine(cx + w, cy, cx + w + g, cy);
            device.DrawLine(cx + w, cy, cx + w, cy - g);
            device.DrawLine(cx, cy + h, cx - g, cy + h);
            device.DrawLine(cx, cy + h, cx, cy + h + g);
            device.DrawLine(cx + w, cy + h, cx + w + g, cy + h);
            device.DrawLine(cx + w, cy + h, cx + w, cy + h + g);

            const auto k = static_cast<size_t>(key);
            std::string text = k < panel.keyLegend.size() ? panel.keyLegend[k] : std::string();
            if (legendsOnly || !text.empty())
                SplitNameAtBreak(text);
            else
                text = EDefaultName(panel, doc, key);
            const int code = k < panel.keyType.size() ? panel.keyType[k] : 0;
            // keepHigh keeps bytes above 127, which SplitNameAtBreak or the printed names may
            // hold.
            PrintCellLines(device, SplitLines(text, true), cx, cy, w, h, lh2, settings.interRowSpacing,
                           settings.colours[EColour(panel.typeCode, code)]);
        });
    position.left = drawRect.left;
    position.top = y;
}

void PrintLegend(const CPanel& panel, const CDaventorDoc& doc, const LegendSettings& settings, PrintDevice& device,
                 const Rect& drawRect, Rect& position)
{
    if (panel_type::IsKeyE(panel.typeCode)) {
        PrintEPanelLegends(panel, doc, settings, device, drawRect, position);
        return;
    }
    KeySize size;
    // A model without a key size prints nothing and leaves position unchanged.
    if (!GetKeySize(panel.model, size)) return;
    const int W = size.width * device.DpiX() / 300;
    const int H = size.height * device.DpiY() / 300;
    const int G = size.mark * device.DpiX() / 300;
    const int indent = size.indent * device.DpiX() / 300;
    const bool framed = IsFramedModel(panel.model);
    const bool brenik = panel.model == "Brenik" || panel.model == "BrenikA";

    device.SetTextColor(MakeRgb(0, 0, 0));
    device.SelectFont(Font::Printing);
    const int Lh = device.LineHeight();
    const int s = settings.interRowSpacing;
    const int left = position.left;
    int y = position.top;
    PrintHeading(panel, device, left, y, Lh);
    // Key rows start below the three heading lines and one blank line.
    int T = y + 4 * Lh;

    device.SelectFont(Font::PanelPrinting);
    const int Lk = device.LineHeight();
    // keyCount is clamped to the key slots, so a negative count prints no keys.
    const int keyCount = std::max(0, std::min(panel.keyCount, CPanel::kKeySlots));
    // Brenik sheets print keys 1 to 20 at most and skip key 0.
    const int lastKey = brenik ? std::min(keyCount - 1, 20) : keyCount - 1;
    int i = brenik ? 1 : 0;
    auto mark = [&](int x1, int y1, int x2, int y2) {
        // A zero-length mark, as when G is 0, draws nothing.
        if (x1 != x2 || y1 != y2) device.DrawLine(x1, y1, x2, y2);
    };

    while (i <= lastKey) {
        // Each row starts one key width in from the drawing rectangle's left edge.
        int x = drawRect.left + W;
        if (G > 0) {
            mark(x, T, x, T - G);
            mark(x, T + H, x, T + H + G);
        }
        if (framed) {
            mark(x, T, x + 7, T);
            mark(x, T + H, x + 7, T + H);
            // Only the first row gets the left frame corners and the indent before its first key.
            if (i == 0) {
                mark(x, T, x, T + 7);
                mark(x, T + H, x, T + H - 7);
                x += indent;
            }
        }
        int placed = 0;
        // A key wider than the page still takes one box a row, so the sheet always ends.
        while (i <= lastKey && (placed == 0 || x < drawRect.right - W)) {
            if (G > 0) {
                mark(x, T + H, x - G, T + H);
                mark(x + W + G, T + H, x + W, T + H);
                mark(x + W, T + H, x + W, T + H + G);
                mark(x + W, T - G, x + W, T);
                mark(x + W, T, x + W + G, T);
                mark(x - G, T, x, T);
            }
            LegendColour colour = kDefaultColour;
            const std::vector<std::string> lines = SplitLines(LegendText(panel, doc, i, colour));
            PrintCellLines(device, lines, x, T, W, H, Lk, s, settings.colours[colour]);
            x += W;
            // Brenik leaves a 37-unit gap after key 16.
            if (brenik && i == 16) x += 37;
            ++i;
            ++placed;
        }
        if (framed) {
            // After the last key the frame closes one indent further to the right.
            if (i > lastKey) {
                x += indent;
                mark(x, T + H, x, T + H - 7);
                mark(x, T, x, T + 7);
            }
            mark(x, T + H, x - 7, T + H);
            mark(x, T, x - 7, T);
        }
        // The next row starts a key height plus two text lines lower.
        T += 2 * Lh + H;
    }

    // The pages the view does not draw are laid out by the record's own advance: take its result so that both
    // agree on every page break.
    int ax = position.left, ay = position.top;
    // Position is advanced by the panel's own advance from the original top, not from T.
    panel.AdvanceLegendPosition(device.DpiX(), device.DpiY(), Lh, drawRect.left, drawRect.right, ax, ay);
    position.left = drawRect.left;
    position.top = ay;
}

} // namespace compile::print
