/*
 * Builds the diagnostics tree from the document's Kestrin and Velto frames. BuildTree picks the
 * frames to show and checks that they share one comms method. For each frame it reads a
 * FrameLayout and adds a router item, then either one frame item or one frame item per existing
 * block of a large frame. AddFrameNode creates a FrameBuilder, which stamps the frame's address,
 * ethernet and demo flags and link onto every item it adds, and then lays out the Velto or Kestrin
 * subtree. With no frame to show, BuildTree can build a demo tree instead.
 */
#include "status/DiagnosticsTree.h"

#include "framework/Prompt.h"
#include "link/controller/ScInterface.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/FrameTypes.h"

#include <algorithm>
#include <cstdio>

using namespace fw;
using namespace links;
using namespace model;
using namespace util;

namespace status::diag {

namespace {

// Ports the frame item keeps for its own TCP link: Velto frames use one, Kestrin frames the other.
constexpr int kVeltoPort = 23;
constexpr int kKestrinPort = 5001;

// Only the low 16 bits reach the format, so an address prints as at most four hex digits.
std::string Hex(const char* format, int value)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, format, value & 0xFFFF);
    return buf;
}

// Gives every item of a frame subtree the frame's address, flags and link, and its row count.
class FrameBuilder
{
public:
    FrameBuilder(int address, bool ethernet, bool demo, CScInterface* link)
        : m_address(address), m_ethernet(ethernet), m_demo(demo), m_link(link)
    {
    }

    // A rows value of -1 keeps the row count the kind's table row asks for. Setup runs before
    // AddChild, so the item already carries the frame's address and link when the parent takes
    // ownership.
    CInfo* Add(CInfo& parent, NodeKind kind, const std::string& label, int image, int rows = -1)
    {
        auto item = std::make_unique<CInfo>(kind);
        Setup(*item);
        if (rows >= 0) item->SetRows(rows);
        return parent.AddChild(std::move(item), label, image);
    }

    void Setup(CInfo& item) const
    {
        item.m_deviceAddress = m_address;
        item.m_ethernet = m_ethernet ? 1 : 0;
        item.m_demo = m_demo ? 1 : 0;
        // Children share the frame item's link pointer without owning it; the frame item's
        // m_ownLink keeps it alive.
        item.m_link = m_link;
    }

private:
    int m_address;
    bool m_ethernet;
    bool m_demo;
    CScInterface* m_link;
};

// On a 16U frame without redundant PSUs the two PSUs fitted answer as PSUs 1 and 3.
void UseSecondPsuAsThird(CInfo& item)
{
    // Only a trailing '2' is changed, so "PSU2" becomes "PSU3", while a word ending in anything
    // else is left as it is.
    auto renumber = [](std::string& word) {
        if (!word.empty() && word.back() == '2') word.back() = '3';
    };
    // Index 1 is the second row. The words already exist at this point because Add has run
    // SetRows, which is why callers renumber only after adding every PSU item.
    renumber(item.m_queries[1]);
    renumber(item.m_logQueries[1]);
}

// Used for the counting items, so that their values start at 0 in every row.
void ZeroValues(CInfo& item)
{
    for (auto& row : item.m_values)
        row.fill(0);
}

void AddVeltoItems(FrameBuilder& b, CInfo& frame, const FrameLayout& l)
{
    // Card groups hold 32 channels per card, so 96 inputs give 3 input cards; a remainder below 32
    // adds no card.
    const int x = l.inputs / 32;
    const int y = l.outputs / 32;
    // PSU count: 4 with redundant PSUs and 2 without, halved on frames that are not 16U, and never
    // below 1. For example, a redundant frame that is not 16U gives 2.
    const int n = std::max(1, (l.redundantPsus ? 4 : 2) / (l.frame16U ? 1 : 2));

    b.Add(frame, NodeKind::ControlCards, "Ctrl Cards", 33, l.secondControlCard ? 2 : 1);
    CInfo* fans = b.Add(frame, NodeKind::Fans, "Fans", 23);
    b.Add(*fans, NodeKind::CardFans, "Rear", 23, l.frame16U ? 4 : 2);
    CInfo* ip = b.Add(frame, NodeKind::InputCards, "Ip Cards", 33, x);
    b.Add(*ip, NodeKind::CardTemps, "Temps", 33, x);
    b.Add(*ip, NodeKind::InputCarrier, "Signals", 35, 2 * x);
    CInfo* psus = b.Add(frame, NodeKind::Psus, "PSUs", 33, n);
    CInfo* psuItems[] = {psus, b.Add(*psus, NodeKind::PsuFans2, "Fans", 23, n),
                         b.Add(*psus, NodeKind::PsuTemps, "Temps", 18, n),
                         b.Add(*psus, NodeKind::Volts5Rails, "Volts", 28, n)};
    // The frame item and its three PSU children all hold one row per PSU, so all four are
    // renumbered together.
    if (l.frame16U && !l.redundantPsus)
        for (CInfo* item : psuItems)
            UseSecondPsuAsThird(*item);
    CInfo* xpts = b.Add(frame, NodeKind::XptCards, "Xpt Cards", 33, y);
    b.Add(*xpts, NodeKind::XptTemps, "Temps", 33, y);
    b.Add(*xpts, NodeKind::XptStandards, "Signals", 35, 2 * y);
    // The SPT item has 20 query words: rows beyond them could never be answered.
    b.Add(*xpts, NodeKind::Spts, "SPTs", 35, std::min(5 * y, 20));
    CInfo* refs = b.Add(frame, NodeKind::RefCards, "Ref Cards", 33, l.redundantReference ? 2 : 1);
    b.Add(*refs, NodeKind::RefStandards, "Inputs", 33, 2);
}

// Kestrin layout: fin cards for inputs and outputs, and fan, PSU, crosspoint and reference items.
// Converter frames use the converter kinds and list the audio input values one item per measure.
void AddKestrinItems(FrameBuilder& b, CInfo& frame, const FrameLayout& l)
{
    const int x = l.inputs / 32;
    const int y = l.outputs / 32;
    const int n = std::max(1, (l.redundantPsus ? 4 : 2) / (l.frame16U ? 1 : 2));

    b.Add(frame, NodeKind::ControlCards, "Ctrl Cards", 33, l.secondControlCard ? 2 : 1);
    CInfo* fans = b.Add(frame, NodeKind::Fans, "Fans", 23);
    b.Add(*fans, NodeKind::ControlFan, "Ctrl", 23, 1);
    b.Add(*fans, NodeKind::FinFans, "Fins", 23, l.frame16U ? 4 : 2);
    b.Add(*fans, NodeKind::XptFans, "Xpts", 23, l.frame16U ? 4 : 2);
    CInfo* ip = b.Add(frame, NodeKind::InputFins, "Ip Fins", 33, x);
    b.Add(*ip, NodeKind::FinTemps, "Temps", 33, x);
    if (!l.converter) {
        b.Add(*ip, NodeKind::InputCarrier, "Signals", 35, 2 * x);
    } else {
        struct Entry
        {
            const char* label;
            NodeKind kind;
            // Count items start from zero instead of their default values.
            bool count;
        };
        const Entry entries[] = {{"Lock", NodeKind::InputLock, false},
                                 {"Rates", NodeKind::InputRate, false},
                                 {"Data Length", NodeKind::InputDataLength, false},
                                 {"Professional", NodeKind::InputProfessional, false},
                                 {"Linear PCM", NodeKind::InputLinearPcm, false},
                                 {"Validity Flag", NodeKind::InputValidity, false},
                                 {"Invalid Count", NodeKind::InputInvalidCount, true},
                                 {"Parity Errors", NodeKind::InputParity, true},
                                 {"Unlock Count", NodeKind::InputUnlockCount, true}};
        for (const Entry& e : entries) {
            CInfo* item = b.Add(*ip, e.kind, e.label, 35, 2 * x);
            if (e.count) ZeroValues(*item);
        }
    }
    if (l.monitorCard) {
        CInfo* mon = b.Add(frame, NodeKind::MonitorCard, "Monitor", 33, 1);
        if (l.converter)
            b.Add(*mon, NodeKind::MonitorLevels, "Signals", 35, 2);
        else
            b.Add(*mon, NodeKind::MonitorStandards, "Signals", 35, 2);
    }
    CInfo* op = b.Add(frame, NodeKind::OutputFins, "Op Fins", 33, y);
    if (l.converter) b.Add(*op, NodeKind::OutputFinTemps, "Temps", 33, y);
    b.Add(*op, NodeKind::OutputCarrier, "Signals", 35, 2 * y);
    CInfo* psus = b.Add(frame, NodeKind::Psus, "PSUs", 33, n);
    CInfo* psuFans = b.Add(*psus, NodeKind::PsuFans, "Fans", 23, n);
    CInfo* psuTemps = l.converter ? b.Add(*psus, NodeKind::PsuTempsConverter, "Temps", 18, n)
                                  : b.Add(*psus, NodeKind::PsuTempsDiode, "Temps", 18, n);
    // Converter 16U frames with at most 128 inputs and 128 outputs get two fewer voltage rows than
    // PSUs. For example, with n = 4 they get 2.
    const int voltRows = l.converter && l.frame16U && l.inputs <= 128 && l.outputs <= 128 ? n - 2 : n;
    CInfo* volts = l.converter ? b.Add(*psus, NodeKind::VoltsConverter, "Volts", 28, voltRows)
                               : b.Add(*psus, NodeKind::Volts3Rails, "Volts", 28, voltRows);
    if (l.frame16U && !l.redundantPsus)
        for (CInfo* item : {psus, psuFans, psuTemps, volts})
            UseSecondPsuAsThird(*item);
    CInfo* xpts = b.Add(frame, NodeKind::Xpts, "Xpts", 33, y);
    if (l.converter)
        b.Add(*xpts, NodeKind::XptTempsConverter, "Temps", 33, y);
    else
        b.Add(*xpts, NodeKind::XptTemps4, "Temps", 33, y);
    if (!l.converter) b.Add(*xpts, NodeKind::XptStandards, "Signals", 35, 2 * y);
    b.Add(frame, NodeKind::RefLock, "Reference", 33, 1);
}

} // namespace

bool IsDiagnosticsFrame(const CFrame& frame)
{
    const int t = frame.m_typeCode;
    return frame_type::IsKestrin(t) || frame_type::IsVeltoFamily(t);
}

bool HasOption(const CFrame& frame, const char* flag)
{
    return frame.m_optionLines.Find(flag) >= 0;
}

FrameLayout GetFrameLayout(const CFrame& frame)
{
    FrameLayout l;
    // The option flags are read for every frame type, Velto included.
    l.velto = frame_type::IsVeltoFamily(frame.m_typeCode);
    l.monitorCard = HasOption(frame, "Kestrin:MON=1");
    l.secondControlCard = HasOption(frame, "Kestrin:RED_CTRL=1");
    l.redundantPsus = HasOption(frame, "Kestrin:RED_PSU=1");
    l.frame16U = HasOption(frame, "Kestrin:16U=1");
    l.redundantReference = HasOption(frame, "Kestrin:RED_REF=1");
    // On this Velto type, the input and output counts come only from the card slot list, not from
    // the divisions, and the later adjustments do not apply.
    if (frame.m_typeCode == frame_type::kVelto) {
        // The card slot list: slots 15 to 22 are positions 0 to 7; inputs sit in 0, 3, 4 and 7, outputs in the
        // others; card type 2 is an empty slot.
        std::array<int, 8> type{2, 2, 2, 2, 2, 2, 2, 2};
        // Slots missing from the list keep type 2, so they count as empty. Only the low byte of
        // the card type is compared.
        for (const KrySlot& slot : frame.m_krySlots[0]) {
            const int position = slot.m_mode - 15;
            if (position >= 0 && position < 8) type[static_cast<size_t>(position)] = slot.m_cardType & 0xFF;
        }
        for (int p = 0; p < 8; ++p) {
            if (type[static_cast<size_t>(p)] == 2) continue;
            if (p == 0 || p == 3 || p == 4 || p == 7)
                l.inputs += 32;
            else
                l.outputs += 32;
        }
        return l;
    }
    // The largest last input and last output over all divisions give the frame's size.
    for (const FrameDivision& d : frame.m_divisions) {
        l.inputs = std::max(l.inputs, d.m_lastInput);
        l.outputs = std::max(l.outputs, d.m_lastOutput);
    }
    // The monitor card takes two outputs and a converter takes two inputs; these are removed
    // before the mono halving. For example, 130 outputs with a monitor card give 128, and on a
    // mono frame 64.
    if (l.monitorCard) l.outputs -= 2;
    l.converter = frame.m_partNumber.find("ADDA") != std::string::npos;
    if (l.converter) l.inputs -= 2;
    if (frame.m_typeCode == frame_type::kKestrinMono) {
        l.inputs /= 2;
        l.outputs /= 2;
    }
    l.inputs = std::max(l.inputs, 0);
    l.outputs = std::max(l.outputs, 0);
    return l;
}

// Blocks are numbered input block plus 4 times output block. Example: 300 inputs, 200 outputs, not
// 16U gives size 128, 3 input blocks and 2 output blocks. Block 5 (i=1, o=1) has 128 inputs and
// 200 % 128 = 72 outputs. Block 3 has i=3, which is beyond the 3 input blocks, so it returns false
// and leaves the outputs untouched.
bool GetFrameBlockSize(int block, int inputs, int outputs, bool frame16U, int& blockInputs, int& blockOutputs)
{
    const int size = frame16U ? 256 : 128;
    const int inBlocks = (inputs + size - 1) / size;
    const int outBlocks = (outputs + size - 1) / size;
    const int i = block % 4;
    const int o = block / 4;
    if (block < 0 || block > 15 || i >= inBlocks || o >= outBlocks) return false;
    blockInputs = (i + 1) * size > inputs ? inputs % size : size;
    blockOutputs = (o + 1) * size > outputs ? outputs % size : size;
    return true;
}

CInfo* AddRouterNode(CInfo& root, const CFrame* frame, int address, bool converter, const DiagTree& tree)
{
    std::string label;
    if (!frame)
        label = Hex(converter ? "Kestrin-ADDA Demo Router (0x%02x)" : "Kestrin-SV Demo Router (0x%02x)", address);
    else if (frame->m_typeCode == frame_type::kVeltoVideo)
        label = Hex("Velto Router (0x%02x)", address);
    else if (frame->m_typeCode == frame_type::kVelto)
        label = Hex("Velto2 Router (0x%02x)", address);
    else
        label = Hex(converter ? "Kestrin-ADDA Router (0x%02x)" : "Kestrin-SV Router (0x%02x)", address);
    auto router = std::make_unique<CInfo>(NodeKind::Router);
    // In the demo path BuildTree sets noComms before adding the router, so the demo router is
    // marked as demo.
    router->m_demo = tree.noComms ? 1 : 0;
    router->m_ethernet = tree.ethernet ? 1 : 0;
    // Image 8 is the router family's OK image from the header's numbering.
    return root.AddChild(std::move(router), label, 8);
}

CInfo* AddFrameNode(CInfo& router, const FrameLayout& layout, int address, bool ethernet, bool demo,
                    const std::string& firstIp, const std::string& secondIp)
{
    auto frame = std::make_unique<CInfo>(NodeKind::Frame);
    // Only ethernet frames get a link of their own. Otherwise m_link stays null and the frame uses
    // the serial link in the worker's block.
    if (ethernet) {
        frame->m_ownLink = std::make_unique<CScInterface>();
        frame->m_link = frame->m_ownLink.get();
    }
    // The builder is made after m_link is set, so every item of the subtree shares the frame's new
    // link.
    FrameBuilder b(address, ethernet, demo, frame->m_link);
    b.Setup(*frame);
    frame->m_firstIp = firstIp;
    frame->m_secondIp = secondIp;
    frame->m_port = layout.velto ? kVeltoPort : kKestrinPort;
    // The moved-from pointer is no longer usable, so the subtree hangs off the pointer AddChild
    // returns.
    CInfo* added = router.AddChild(std::move(frame), Hex("Frame @ 0x%02X", address), 13);
    if (layout.velto)
        AddVeltoItems(b, *added, layout);
    else
        AddKestrinItems(b, *added, layout);
    return added;
}

bool BuildTree(CDaventorDoc& doc, int frameAddress, DiagTree& tree)
{
    // The reset drops any earlier tree, and with it every frame item's own link.
    tree = DiagTree{};
    tree.root = std::make_unique<CInfo>(NodeKind::System);
    tree.root->m_label = "Helmor System";
    tree.root->m_image = 3;

    std::vector<CFrame*> frames;
    for (auto& f : doc.Frames()) {
        if (!f || !IsDiagnosticsFrame(*f)) continue;
        if (frameAddress != kAllFrames && f->m_linkAddress != frameAddress) continue;
        frames.push_back(f.get());
    }

    // Every frame shown shares one comms method: one serial port, or one TCP link per frame to its own address.
    // A window opened for one frame uses that frame's own method.
    for (size_t i = 0; i < frames.size(); ++i) {
        const bool ethernet = HasOption(*frames[i], "Kestrin:Ethernet Diagnostics=1");
        const std::string& text = frames[i]->m_connection;
        if (i == 0) {
            tree.ethernet = ethernet;
            tree.commsAddress = text;
            continue;
        }
        if (ethernet != tree.ethernet || (ethernet ? text == tree.commsAddress : text != tree.commsAddress)) {
            tree.mixedMethods = true;
            return true;
        }
    }
    tree.root->m_ethernet = tree.ethernet ? 1 : 0;

    for (CFrame* f : frames) {
        const FrameLayout layout = GetFrameLayout(*f);
        CInfo* router = AddRouterNode(*tree.root, f, f->m_linkAddress, layout.converter, tree);
        const int size = layout.frame16U ? 256 : 128;
        // A frame no larger than one block is one frame item at its own link address; larger
        // frames become block items.
        if (layout.inputs <= size && layout.outputs <= size) {
            AddFrameNode(*router, layout, f->m_linkAddress, tree.ethernet, false, f->GetCardIpAddress(0, 1),
                         f->GetCardIpAddress(0, 0));
            continue;
        }
        for (int k = 0; k < 16; ++k) {
            FrameLayout block = layout;
            if (!GetFrameBlockSize(k, layout.inputs, layout.outputs, layout.frame16U, block.inputs, block.outputs))
                continue;
            // Block items are addressed by block number, offset by 16 on frames that are not 16U.
            // The card IP addresses are looked up per block.
            AddFrameNode(*router, block, layout.frame16U ? k : k + 16, tree.ethernet, false, f->GetCardIpAddress(k, 1),
                         f->GetCardIpAddress(k, 0));
        }
    }
    // Any matching frame ends the build here, even when none of its blocks exist.
    if (!frames.empty()) return true;

    tree.noComms = true;
    tree.ethernet = false;
    tree.root->m_demo = 1;
    tree.root->m_ethernet = 0;
    // A No answer returns false, which tells the caller to close the window. The root has already
    // been switched to demo mode by then.
    const fw::Answer answer =
        fw::MessageBox("No Kestrin router is defined in your setup.\nAt present this is the only Helmor product "
                       "supported by this monitoring dialogue.\nWould you like to view the dialogue in demo mode?",
                       fw::Buttons::YesNo, fw::Icon::Question);
    if (answer != fw::Answer::Yes) return false;
    CInfo* router = AddRouterNode(*tree.root, nullptr, 16, false, tree);
    FrameLayout demo;
    // With 256 inputs and outputs on a 16U frame, the demo fits one block, so it gets a single
    // frame item at address 0.
    demo.inputs = demo.outputs = 256;
    demo.monitorCard = demo.redundantPsus = demo.secondControlCard = demo.frame16U = true;
    AddFrameNode(*router, demo, 0, false, true, "", "");
    return true;
}

} // namespace status::diag
