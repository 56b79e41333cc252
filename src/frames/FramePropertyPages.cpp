/*
 * Two property pages of a frame: one edits its protocol and serial settings, diagnostics
 * connection, local panel, controller port binding and option lines, the other its raw setting
 * bytes. Each page fills its fields in OnInitDialog from m_frame and from catalogue sections,
 * handlers work on those fields, and OnKillActive or SaveToFrame writes them back into the frame.
 * The properties page remembers what it loaded (m_loadedPanel, m_storedPanelCode,
 * m_loadedPortItem, m_loadedReference1) so that a setting the user left alone is written back as
 * the frame stored it. Option lines it does not recognise become free text, which
 * RewriteOptionLines splits again and stores with the page's own lines appended.
 */
#include "frames/FramePropertyPages.h"

#include "frames/DeviceCatalogue.h"
#include "frames/FrameOptions.h"
#include "framework/Prompt.h"
#include "model/ControllerRecords.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/FrameTypes.h"
#include "model/PanelTypes.h"
#include "model/PortProtocols.h"
#include "panels/ClassicKeyPage.h"
#include "panels/PanelSheet.h"
#include "util/NumberText.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>

using namespace fw;
using namespace model;
using namespace util;

namespace frames {

namespace {
// True when text occurs anywhere in line, so a key is also found inside a longer line.
bool Holds(const std::string& line, const char* text)
{
    return line.find(text) != std::string::npos;
}

bool StartsWith(const std::string& line, const char* text)
{
    // rfind from position 0 can only match at the start, so this is a prefix test.
    return line.rfind(text, 0) == 0;
}

// The entries of a comma-separated "index:text" list; an empty entry is skipped.
std::vector<std::pair<int, std::string>> ParseIndexList(const std::string& list)
{
    std::vector<std::pair<int, std::string>> entries;
    size_t at = 0;
    // The test is <= so an entry after the last comma is read; "4:Mode,,7:Gain" gives (4,"Mode")
    // and (7,"Gain"), and an empty list yields nothing.
    while (at <= list.size()) {
        size_t comma = list.find(',', at);
        if (comma == std::string::npos) comma = list.size();
        const std::string entry = list.substr(at, comma - at);
        at = comma + 1;
        if (entry.empty()) continue;
        const size_t colon = entry.find(':');
        const std::string index = entry.substr(0, colon);
        const std::string text = colon == std::string::npos ? std::string() : entry.substr(colon + 1);
        // An entry without a colon gets empty text; an index that does not parse is passed -1 as
        // its fallback, which callers' range checks then ignore.
        entries.emplace_back(ParseDecimalOr(index, -1), text);
    }
    return entries;
}

// The catalogue section of the protocol under the key in "Protocols"; "EMPTY" when there is none.
std::string ProtocolSectionOf(int key)
{
    // The key is looked up as its decimal text in the "Protocols" section.
    return frames::catalogue::ReadText("Protocols", std::to_string(key), "EMPTY");
}
} // namespace

bool IsDottedIpv4(const std::string& text)
{
    int parts = 0;
    size_t at = 0;
    while (true) {
        size_t end = at;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
            ++end;
        if (end == at || end - at > 3 || std::stoi(text.substr(at, end - at)) > 255) return false;
        ++parts;
        if (end == text.size()) return parts == 4;
        if (text[end] != '.' || parts == 4) return false;
        at = end + 1;
    }
}

// Maps a standards list item to the stored code: item 0 ("Auto Detect") gives 16, item 14
// ("Variable") gives 15, and the rest shift down by one, so item 1 ("625") gives 0.
int StandardItemToCode(int item)
{
    if (item == 0) return 16;
    if (item == 14) return 15;
    return item - 1;
}

// Inverse of StandardItemToCode: code 16 gives item 0, code 15 gives item 14, code 9 gives item
// 10; items 0 to 14 round-trip.
int StandardCodeToItem(int code)
{
    if (code == 16) return 0;
    if (code == 15) return 14;
    return code + 1;
}

// --- properties page ----------------------------------------------------------------------------------------

void SetNewFrameProperties(CFrame& frame, int inputs)
{
    // A new frame starts on serial COM1 at normal size; with more than 16 inputs it also gets no
    // local panel type.
    frame.m_largeFrame = 0;
    frame.m_useEthernet = 0;
    frame.m_connection = "COM1";
    if (inputs > 16) frame.m_localPanelType = panel_type::kLocalNone;
}

// Indexed by the list items of StandardCodeToItem, one name per item 0 to 14.
const char* const CFrameProperty::kStandardNames[15] = {
    "Auto Detect", "625",  "525",      "1080i_50", "1080p_25", "1080i_60", "1080p_30", "1080i_5994",
    "1080p_2997",  "720p", "525+1080", "525+720",  "625+1080", "625+720",  "Variable"};

CFrameProperty::CFrameProperty(CDaventorDoc* doc) : CFramePage(doc) {}

std::string CFrameProperty::ProtocolSection(int number) const
{
    return ProtocolSectionOf(number);
}

// Loads every page field from the frame; the numbered steps fill the protocol list, the frame's
// values, the local panel choices, the bindable ports, the option lines, the connection and the
// standards.
void CFrameProperty::OnInitDialog()
{
    // Without a frame no field is loaded.
    if (!m_frame) return;
    CFrame& f = *m_frame;
    m_partNumber = f.m_partNumber;
    const int type = f.m_typeCode;

    // 1. Protocols.
    m_protocolItems.clear();
    m_protocolKeys.clear();
    // Override stays on only when the frame's stored serial settings differ from the catalogue
    // defaults of its own protocol.
    m_override = 0;
    if (frame_type::IsVeltoFamily(type)) {
        f.m_computerInterface = 0;
    } else {
        // Protocol keys are read upward from 0 until the first key without a "Protocols" entry, at
        // most 100; key 2 named "X" shows as "-3  X".
        for (int key = 0; key < 100; ++key) {
            const std::string section = ProtocolSection(key);
            if (section == "EMPTY") break;
            const std::string name = frames::catalogue::ReadText(section, "Name", "EMPTY");
            if (name != "EMPTY") {
                char text[160];
                std::snprintf(text, sizeof text, "-%d  %s", key + 1, name.c_str());
                m_protocolItems.emplace_back(text);
                m_protocolKeys.push_back(key);
            }
            // The defaults used here (5, 0, 1, 0) are the same ones ApplyProtocolDefaults fills
            // in.
            if (key == f.m_protocol && (f.m_baudRate != frames::catalogue::ReadInt(section, "Baud Rate", 5) ||
                                        f.m_stopBits != frames::catalogue::ReadInt(section, "Stop Bits", 0) ||
                                        f.m_dataBits != frames::catalogue::ReadInt(section, "Data Bits", 1) ||
                                        f.m_parity != frames::catalogue::ReadInt(section, "Parity", 0)))
                m_override = 1;
        }
    }

    // 2. Values of the frame.
    m_masterFrame = f.m_masterFrame;
    m_bootWithSource = f.m_bootWithSource;
    m_bootSource = f.m_bootSource;
    m_computerInterface = f.m_computerInterface;
    // A protocol number the list does not hold selects nothing, and the frame keeps it. A catalogue key without a
    // name has no line, so a line's position is not its protocol number: the lines remember their keys.
    const auto item = std::find(m_protocolKeys.begin(), m_protocolKeys.end(), f.m_protocol);
    m_protocol = item == m_protocolKeys.end() ? -1 : static_cast<int>(item - m_protocolKeys.begin());
    m_baud = f.m_baudRate;
    m_dataBits = f.m_dataBits;
    m_parity = f.m_parity;
    m_stopBits = f.m_stopBits;
    // The status header is cut to kStatusLength characters.
    m_statusHeader = f.m_statusHeader.substr(0, std::min(f.m_statusHeader.size(), kStatusLength));
    m_bindToPort = f.m_bindToPort;
    m_boundPort = f.m_boundPort;
    m_diagAddress = f.m_connection;
    // The frame's own flags first; the option lines below may also set them.
    m_useEthernet = f.m_useEthernet != 0 ? 1 : 0;
    m_monitoringCard = f.m_monitoringCard;
    m_redundantPsu = f.m_redundantPsu;
    m_redundantControl = f.m_redundantControl;
    m_fieldSwitching = f.m_fieldSwitching;
    m_redundantReferences = f.m_redundantReferences;
    m_defaultStandard = 0;
    m_largeFrame = f.m_largeFrame != 0 ? 1 : 0;
    // Each pair starts as "no option line seen" with the loaded value; the option loop sets
    // hadLine, and RewriteOptionLines asks it whether to write the line.
    m_largeFrameLine = {false, m_largeFrame};
    m_ethernetLine = {false, m_useEthernet};

    // 3. Local panel.
    const int code = f.m_localPanelType;
    // Maps the stored panel code to a choice; any other code, kLocalNone included, shows as
    // kNoPanel.
    auto byCode = [&] {
        return code == panel_type::kBrenik    ? kBrenik
               : code == panel_type::kBrenikA ? kBrenikA
               : code == panel_type::kIvrel   ? kIvrel
                                              : kNoPanel;
    };
    m_panelEnabled = {false, false, false};
    m_panelOffReasons = {};
    m_shownOnlyPanel = -1;
    // Without destinations every choice stays disabled and shows the same reason.
    const bool hasDestinations = m_doc && !m_doc->Destinations().empty();
    if (!hasDestinations) {
        m_localPanel = kNoPanel;
        m_panelOffReasons.fill("No destinations are defined yet: a local panel needs the system's sources and "
                               "destinations. Define them, then open the frame again.");
    } else {
        // The catalogue section named by the part number gives the type, -1 when it has none.
        const int catalogueType = frames::catalogue::ReadInt(m_partNumber, "Type", -1);
        const bool type51To54 = CFrame::IsFrameType51To54(catalogueType);
        // A frame of up to 16 inputs enables either Ivrel (types 51 to 54) or both Brenik choices
        // (other types); a larger one enables Ivrel for types 51 to 54 and nothing for other
        // types.
        const bool large = f.m_inputCount > 16;
        m_panelEnabled[kIvrel] = type51To54;
        if (!large) m_panelEnabled[kBrenik] = m_panelEnabled[kBrenikA] = !type51To54;
        const std::string noBrenik = large ? "A frame of more than 16 inputs takes no Brenik or BrenikA local panel."
                                           : "This frame type takes only an Ivrel local panel.";
        const std::string noIvrel = large ? "A frame of more than 16 inputs of this type takes no local panel."
                                          : "This frame type takes only a Brenik or BrenikA local panel.";
        for (int choice : {kBrenik, kBrenikA, kIvrel})
            if (!m_panelEnabled[static_cast<size_t>(choice)])
                m_panelOffReasons[static_cast<size_t>(choice)] = choice == kIvrel ? noIvrel : noBrenik;
        // A large frame shows only a stored Ivrel as chosen; every other stored panel first shows
        // as None.
        m_localPanel = large && code != panel_type::kIvrel ? kNoPanel : byCode();
        // With keys kept this only refreshes the model fields of a BrenikA or Ivrel panel; Brenik
        // and None leave the embedded panel alone.
        SetupLocalPanel(true);
        // A Brenik or BrenikA that a large frame holds is shown as it is stored, greyed: the embedded panel is not
        // set up again and stays stored until the user chooses "None".
        if (large && byCode() != kNoPanel && byCode() != kIvrel) {
            m_localPanel = m_shownOnlyPanel = byCode();
            m_panelOffReasons[static_cast<size_t>(m_localPanel)] +=
                " The one stored is kept; choose None to remove it.";
        }
    }
    // These snapshots let StoreCommon write the exact stored code back when the choice is
    // unchanged, and let OnLocalPanel restore the embedded panel as loaded.
    m_loadedPanel = m_localPanel;
    m_storedPanelCode = code;
    m_foundLocalPanel = f.m_localPanel;

    // 4. Controller ports a frame may be bound to.
    m_portItems.clear();
    if (m_doc)
        for (const auto& port : m_doc->ScPorts())
            if (GetPortProtocolFlags(port->GetProtocol()) & kProtocolRouterControl) m_portItems.push_back(port->m_name);
    // The first port is preselected; -1 means there is no port to pick.
    m_portItem = m_portItems.empty() ? -1 : 0;
    m_keptPortItem = -1;
    // A bound frame shows the port it names letter for letter; a name no port has (a port renamed or removed
    // since, a prefix, another case) is shown as such and stays stored until the user picks a port.
    if (m_bindToPort && !m_portItems.empty()) {
        const auto listed = std::find(m_portItems.begin(), m_portItems.end(), m_boundPort);
        // When the name is not found the index equals the list size, which is where the
        // placeholder line is appended, so m_keptPortItem points at that line.
        m_portItem = static_cast<int>(listed - m_portItems.begin());
        if (listed == m_portItems.end()) {
            m_keptPortItem = m_portItem;
            m_portItems.push_back("\"" + m_boundPort + "\" (not among the ports)");
        }
    }
    m_loadedPortItem = m_portItem;

    // 5. Option lines.
    m_freeText.clear();
    m_autoOnline = 0;
    m_reference1 = m_reference2 = 0;
    m_reference2Outputs.clear();
    FrameOptionLines& lines = f.m_optionLines;
    // The stored count is clamped to the table so a bad count cannot index past it.
    const int count = std::clamp(lines.count, 0, kMaxFrameOptionLines);
    // A new Velto frame takes its "ErCount" lines into its audio list here; an existing one keeps them, out of
    // the free text, where they stand among its other lines.
    m_keepsAddaLines = type == frame_type::kVelto && m_newFrame == 0;
    m_addaLinePlaces.clear();
    // Indexes of the lines in the frame's "ErCount" blocks; m_addaLinePlaces records how many
    // non-empty free lines came before each, so an "ErCount" line after two free lines gets place
    // 2.
    const std::vector<int> addaLines = m_keepsAddaLines ? ReadAddaExceptionBlocks(f).lineIndexes : std::vector<int>{};
    size_t freeLines = 0;
    m_hadDefaultStandard = false;
    for (int i = 0; i < count; ++i) {
        if (std::find(addaLines.begin(), addaLines.end(), i) != addaLines.end()) {
            m_addaLinePlaces.push_back(freeLines);
            continue;
        }
        if (type == frame_type::kVelto && !m_keepsAddaLines && Holds(lines.lines[static_cast<size_t>(i)], "ErCount")) {
            f.ReadAddaExceptions(i);
            if (i >= count) break;
        }
        const std::string& line = lines.lines[static_cast<size_t>(i)];
        if (Holds(line, "AutoOnline")) {
            // Any "0" in the line turns the option off: "AutoOnline=0" gives 0, "AutoOnline=1"
            // gives 1.
            m_autoOnline = Holds(line, "0") ? 0 : 1;
        } else if (Holds(line, "OutputStandard")) {
            int standard = 0;
            char text[128] = {};
            // "OutputStandard9=1-4" gives item 10 ("525+1080") with outputs "1-4"; %127s stops at
            // whitespace, and a line with no outputs leaves the text empty.
            if (std::sscanf(line.c_str(), "OutputStandard%d=%127s", &standard, text) >= 1) {
                m_reference2 = StandardCodeToItem(standard);
                m_reference2Outputs = text;
            }
        } else if (Holds(line, "DefaultStandard")) {
            int standard = 0;
            if (std::sscanf(line.c_str(), "DefaultStandard=%d", &standard) == 1)
                m_reference1 = StandardCodeToItem(standard);
            // The flag is set even when the number does not parse, so the line is written again on
            // leaving.
            m_hadDefaultStandard = true;
        } else if (Holds(line, "FieldSwitch=1")) {
            m_fieldSwitching = 1;
        } else if (Holds(line, "RedCtrl=1")) {
            m_redundantControl = 1;
        } else if (Holds(line, "RedPSU=1")) {
            m_redundantPsu = 1;
        } else if (Holds(line, "RedRef=1")) {
            m_redundantReferences = 1;
        } else if (Holds(line, "LargeFrame=1")) {
            m_largeFrame = 1;
            m_largeFrameLine.hadLine = true;
        } else if (Holds(line, "Ethernet Diagnostics=1")) {
            m_useEthernet = 1;
            m_ethernetLine.hadLine = true;
        } else if (StartsWith(line, "Kestrin")) {
            if (Holds(line, "Kestrin:MON=1"))
                m_monitoringCard = 1;
            else if (Holds(line, "Kestrin:RED_PSU=1"))
                m_redundantPsu = 1;
            else if (Holds(line, "Kestrin:RED_CTRL=1"))
                m_redundantControl = 1;
            else if (Holds(line, "Kestrin:16U=1"))
                m_largeFrame = 1, m_largeFrameLine.hadLine = true;
            else if (Holds(line, "Kestrin:Ethernet Diagostics=1"))
                m_useEthernet = 1, m_ethernetLine.hadLine = true;
            else if (Holds(line, "Kestrin:FIELD_SWITCH=1"))
                m_fieldSwitching = 1;
            else if (Holds(line, "Kestrin:RED_REF=1"))
                m_redundantReferences = 1;
            else if (const size_t at = line.find("Kestrin:FRAME0_MIP="); at != std::string::npos)
                m_diagAddress = line.substr(at + 19);
        } else if (StartsWith(line, "$")) {
            // dropped
        } else {
            // Every free line ends in CRLF for the edit box; an empty line is kept in the text but
            // not counted in freeLines.
            m_freeText += line + "\r\n";
            if (!line.empty()) ++freeLines;
        }
    }

    // 6. Frame size and diagnostics connection. The page shows what the frame holds and writes it back when it
    // is left; a serial connection that names no COM port (an address kept from Ethernet) selects none and is
    // kept until the user picks a port.
    if (!m_useEthernet) {
        // A COM1 to COM4 connection selects its index; any other text selects -1. On Ethernet
        // m_comPort keeps its former value.
        static const char* const kPorts[4] = {"COM1", "COM2", "COM3", "COM4"};
        const auto port = std::find(std::begin(kPorts), std::end(kPorts), m_diagAddress);
        m_comPort = port == std::end(kPorts) ? -1 : static_cast<int>(port - std::begin(kPorts));
    }

    // 9. Family options.
    m_kestrinFamily = Holds(m_partNumber, "Kestrin");
    m_veltoFamily = Holds(m_partNumber, "VEL");
    // A Velto frame never shows a monitoring card.
    if (m_veltoFamily) m_monitoringCard = 0;

    // 10. Standards.
    const int catalogueType = frames::catalogue::ReadInt(m_partNumber, "Type", -1);
    m_outputsEnabled = catalogueType == frame_type::kNtscVideo || frame_type::IsKestrin(catalogueType) ||
                       frame_type::IsVeltoFamily(catalogueType);
    m_standardLabels = frame_type::IsVeltoFamily(catalogueType);
    m_standardsEnabled = false;
    // A Velto video frame clears both standard selections.
    if (catalogueType == frame_type::kVeltoVideo) m_reference1 = m_reference2 = 0;
    if (catalogueType == frame_type::kVelto) {
        m_standardsEnabled = true;
        // Only a kVelto frame sets m_defaultStandard, and only then does RewriteOptionLines
        // consider writing "DefaultStandard".
        m_defaultStandard = 1;
    }
    // Kept so that RewriteOptionLines can tell whether the user picked another default standard.
    m_loadedReference1 = m_reference1;
}

void CFrameProperty::SetupLocalPanel(bool keepKeys)
{
    // Only BrenikA and Ivrel have an embedded panel to set up; Brenik and None leave it as it is.
    if (!m_frame || (m_localPanel != kBrenikA && m_localPanel != kIvrel)) return;
    const std::string model = m_localPanel == kBrenikA ? "BrenikA" : "Ivrel";
    CPanel& panel = m_frame->m_localPanel;
    int frameUse = frames::catalogue::ReadInt(model, "Frame Use", 0);
    int type = frames::catalogue::ReadInt(model, "Type", 0);
    // Catalogue values out of range fall back to 0 and kNone.
    panel.frameUse = frameUse > frame_type::kLast ? 0 : frameUse;
    panel.typeCode = type >= panel_type::kCount ? panel_type::kNone : type;
    panel.description = "Local Panel";
    panel.model = frames::catalogue::ReadText(model, "Part Number", "");
    panel.address = -1;
    panel.name = m_frame->m_name;
    // With keepKeys the keys the panel holds stay; otherwise the model's default keys replace
    // them.
    if (keepKeys) return;
    // A key page made only to fill the model's default keys into the embedded panel.
    if (std::unique_ptr<panels::CClassicKeyPage> page = panels::MakeClassicKeyPage(m_doc, model)) {
        // The page exists only for this call; when MakeClassicKeyPage returns nothing the keys
        // stay as they are.
        page->SetPanel(&panel);
        page->InitNewPanel(model);
    }
}

std::string CFrameProperty::PanelChoiceOffReason(int choice) const
{
    // An enabled or out-of-range choice has no reason; otherwise the reason set in OnInitDialog is
    // returned.
    if (choice < kBrenik || choice > kIvrel || IsPanelChoiceEnabled(choice)) return {};
    return m_panelOffReasons[static_cast<size_t>(choice)];
}

std::string CFrameProperty::ConfigureOffReason() const
{
    if (IsConfigureEnabled()) return {};
    // A greyed panel kept on a large frame reports the reason of its own choice, including the
    // "choose None" hint.
    if (m_localPanel == m_shownOnlyPanel) return PanelChoiceOffReason(m_localPanel);
    if (!IsPanelChoiceEnabled(kBrenikA) && !IsPanelChoiceEnabled(kIvrel)) {
        const std::string why = PanelChoiceOffReason(kIvrel);
        return why.empty() ? "This frame takes no local panel with keys to configure." : why;
    }
    return "Only a BrenikA or Ivrel local panel has keys to configure: choose one of them first.";
}

void CFrameProperty::OnLocalPanel(int choice)
{
    // Choices outside 0 to 3 are clamped into range.
    choice = std::clamp(choice, 0, 3);
    // The chosen panel clicked again keeps its keys.
    if (choice == m_localPanel) return;
    // Leaving the loaded choice saves the embedded panel as it is now, keys configured on this
    // page included, so choosing it again restores them.
    if (m_frame && m_localPanel == m_loadedPanel) m_foundLocalPanel = m_frame->m_localPanel;
    m_localPanel = choice;
    if (!m_frame) return;
    m_frame->m_localPanel = m_foundLocalPanel;
    // Each switch first puts back the saved panel, then a choice other than the loaded one gets
    // fresh default keys: a loaded Ivrel with its own keys, switched to BrenikA and back, gets its
    // own keys again.
    if (m_localPanel != m_loadedPanel) SetupLocalPanel(false);
}

void CFrameProperty::OnConfigure()
{
    if (!m_frame) return;
    if (!m_doc || m_doc->Destinations().empty()) {
        fw::MessageBox("Sources and Destinations not setup. Please return to the main frame and choose them.",
                       fw::Buttons::Ok, fw::Icon::Warning);
        return;
    }
    CPanel& panel = m_frame->m_localPanel;
    // The embedded panel's model must read exactly "BrenikA" or "Ivrel"; any other panel has no
    // key page here.
    if (panel.model != "BrenikA" && panel.model != "Ivrel") return;
    panels::CPanelSheet sheet(m_doc, panel.model + " Local Panel", -1, false);
    // The m_runLocalPanel callback shows the sheet; if it is unset or returns false, or the key
    // page cannot be built, nothing is saved and the document stays unmodified.
    if (!sheet.BuildKeyPage(panel) || !m_runLocalPanel || !m_runLocalPanel(sheet)) return;
    sheet.SaveToPanel();
    m_doc->SetModifiedFlag();
}

void CFrameProperty::OnMasterFrame()
{
    // Booting with a source needs a master frame, so clearing the master also clears it.
    if (!m_masterFrame && m_bootWithSource) m_bootWithSource = 0;
}

void CFrameProperty::OnComputerInterface()
{
    // Turning the computer interface off also ends the override and puts the protocol's defaults
    // back.
    if (!m_computerInterface && m_override) {
        m_override = 0;
        ApplyProtocolDefaults();
    }
}

void CFrameProperty::OnOverride()
{
    // Clearing the override restores the selected protocol's defaults; setting it keeps the
    // current values for editing.
    if (!m_override) ApplyProtocolDefaults();
}

int CFrameProperty::SelectedProtocolKey() const
{
    // -1 when no line is selected or the selection lies outside the list.
    if (m_protocol < 0 || m_protocol >= static_cast<int>(m_protocolKeys.size())) return -1;
    return m_protocolKeys[static_cast<size_t>(m_protocol)];
}

void CFrameProperty::ApplyProtocolDefaults()
{
    // With no protocol selected, or no catalogue section for it, the serial values stay as they
    // are.
    if (SelectedProtocolKey() < 0) return;
    const std::string section = ProtocolSection(SelectedProtocolKey());
    if (section == "EMPTY") return;
    m_baud = frames::catalogue::ReadInt(section, "Baud Rate", 5);
    m_stopBits = frames::catalogue::ReadInt(section, "Stop Bits", 0);
    m_dataBits = frames::catalogue::ReadInt(section, "Data Bits", 1);
    m_parity = frames::catalogue::ReadInt(section, "Parity", 0);
}

void CFrameProperty::OnUseEthernet()
{
    m_useEthernet = 1;
    // Switching to Ethernet replaces the connection with this starting address; OnAddressKillFocus
    // checks what the user then types.
    m_diagAddress = "192.0.2.200";
}

void CFrameProperty::OnUseSerial()
{
    m_useEthernet = 0;
    // Switching back to serial always starts on COM1.
    m_comPort = 0;
    m_diagAddress = "COM1";
}

void CFrameProperty::OnComPortChanged(int index)
{
    static const char* const kPorts[4] = {"COM1", "COM2", "COM3", "COM4"};
    if (index < 0) return; // no port shown: the stored connection stays
    // Indexes above 3 are clamped to COM4.
    m_comPort = std::min(index, 3);
    m_diagAddress = kPorts[m_comPort];
}

bool CFrameProperty::OnAddressKillFocus()
{
    // A serial connection always passes; an Ethernet address must be dotted IPv4, else the warning
    // is shown and false is returned so the caller can keep the edit open.
    if (!m_useEthernet || IsDottedIpv4(m_diagAddress)) return true;
    fw::MessageBox("The IP address you have entered is not valid. Please enter a valid IP address", fw::Buttons::Ok,
                   fw::Icon::Warning);
    return false;
}

// Writes the fields both leaving the page and SaveToFrame store; m_frame must be set, which both
// callers check first.
void CFrameProperty::StoreCommon()
{
    CFrame& f = *m_frame;
    // A Velto frame has no protocol list and so no protocol (-1). On other frames a protocol number the list does
    // not hold is kept rather than lost.
    if (frame_type::IsVeltoFamily(f.m_typeCode))
        f.m_protocol = -1;
    else if (SelectedProtocolKey() >= 0)
        f.m_protocol = SelectedProtocolKey();
    f.m_baudRate = m_baud;
    f.m_stopBits = m_stopBits;
    f.m_dataBits = m_dataBits;
    f.m_parity = m_parity;
    f.m_masterFrame = m_masterFrame;
    f.m_computerInterface = m_computerInterface;
    f.m_bootSource = m_bootSource;
    f.m_bootWithSource = m_bootWithSource;
    f.m_statusHeader = m_statusHeader.substr(0, std::min(m_statusHeader.size(), kStatusLength));
    static const int kCodes[4] = {panel_type::kBrenik, panel_type::kBrenikA, panel_type::kIvrel,
                                  panel_type::kLocalNone};
    // An unchanged choice writes the code exactly as stored, even one that showed as None; a
    // changed one writes kCodes of the choice, so choice 2 writes the Ivrel code.
    f.m_localPanelType = m_localPanel == m_loadedPanel ? m_storedPanelCode : kCodes[std::clamp(m_localPanel, 0, 3)];
    f.m_bindToPort = m_bindToPort;
    // Each time from the name the frame held when the page opened: a port picked and then picked back leaves it.
    f.m_boundPort = m_boundPort;
    // A new name is written only for a real port, never for the placeholder line, and on an
    // unbound frame only when the user moved off the loaded item.
    if (m_portItem >= 0 && m_portItem < static_cast<int>(m_portItems.size()) && m_portItem != m_keptPortItem &&
        (m_bindToPort || m_portItem != m_loadedPortItem))
        f.m_boundPort = m_portItems[static_cast<size_t>(m_portItem)];
}

// Builds the frame's option table from the page's own settings, the kept "ErCount" lines and the
// free text.
void CFrameProperty::RewriteOptionLines()
{
    std::vector<std::string> own;
    if (m_autoOnline) own.emplace_back("AutoOnline=1");
    // An existing frame without the line gets it only when the user picks another standard.
    if (m_defaultStandard && (m_newFrame != 0 || m_hadDefaultStandard || m_reference1 != m_loadedReference1))
        own.push_back("DefaultStandard=" + std::to_string(StandardItemToCode(m_reference1)));
    // An output standard is written only with outputs, as "OutputStandard<code>=<outputs>".
    if (!m_reference2Outputs.empty())
        own.push_back("OutputStandard" + std::to_string(StandardItemToCode(m_reference2)) + "=" + m_reference2Outputs);
    // Flags are written in their "Kestrin:" form even when read from the short lines, so
    // "RedPSU=1" comes back as "Kestrin:RED_PSU=1".
    if (m_fieldSwitching) own.emplace_back("Kestrin:FIELD_SWITCH=1");
    if (m_redundantReferences) own.emplace_back("Kestrin:RED_REF=1");
    if (m_redundantPsu) own.emplace_back("Kestrin:RED_PSU=1");
    if (m_ethernetLine.Writes(m_useEthernet)) own.emplace_back("Kestrin:Ethernet Diagnostics=1");
    if (m_redundantControl) own.emplace_back("Kestrin:RED_CTRL=1");
    if (m_monitoringCard) own.emplace_back("Kestrin:MON=1");
    if (m_largeFrameLine.Writes(m_largeFrame)) own.emplace_back("Kestrin:16U=1");

    // The "ErCount" lines an existing Velto frame still holds (the audio page takes them in when the user changes
    // its settings) keep their places among the free lines.
    std::vector<std::string> adda;
    if (m_keepsAddaLines)
        for (const int i : ReadAddaExceptionBlocks(*m_frame).lineIndexes)
            adda.push_back(m_frame->m_optionLines.lines[static_cast<size_t>(i)]);

    std::vector<std::string> lines;
    // The free text gets what the table has left: with room for 20 lines, 5 own lines and 2
    // "ErCount" lines, 13 free lines fit.
    const size_t room = kMaxFrameOptionLines - own.size() - adda.size();
    bool dropped = false;
    size_t at = 0;
    while (at < m_freeText.size()) {
        // Splits on CR or LF; a CRLF pair leaves an empty piece, which is skipped.
        size_t end = m_freeText.find_first_of("\r\n", at);
        if (end == std::string::npos) end = m_freeText.size();
        std::string line = m_freeText.substr(at, end - at);
        at = end + 1;
        if (line.empty()) continue;
        if (lines.size() >= room) {
            dropped = true;
            break;
        }
        // Each kept line is cut to kOptionLineLength characters.
        lines.push_back(line.substr(0, std::min(line.size(), kOptionLineLength)));
    }
    // The page's own settings always fit: the free text gives way to them rather than the table overflowing.
    if (dropped)
        fw::MessageBox("Extra Information holds more lines than the frame can keep.\nOnly the first " +
                           std::to_string(room) + " lines were kept.",
                       fw::Buttons::Ok, fw::Icon::Warning);
    // When the count of "ErCount" lines is unchanged, line k goes back at its recorded place plus
    // k for those already inserted, so places {2, 2} land at 2 and 3; otherwise they go together
    // from the first place.
    const bool sameLines = adda.size() == m_addaLinePlaces.size();
    for (size_t k = 0; k < adda.size(); ++k) {
        const size_t place =
            sameLines ? m_addaLinePlaces[k] + k : (m_addaLinePlaces.empty() ? 0 : m_addaLinePlaces[0]) + k;
        // std::min puts a line at the end when the free text has shrunk below its place.
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(std::min(place, lines.size())), adda[k]);
    }
    // The page's own lines always come last.
    lines.insert(lines.end(), own.begin(), own.end());
    RewriteFrameOptionLines(m_frame->m_optionLines, lines);
}

// Stores everything the page edits: the common fields, the connection, the flags and finally the
// option lines, which read the flags just set.
bool CFrameProperty::OnKillActive()
{
    // Before the page has been initialised there is nothing to store.
    if (!m_frame || !m_initialised) return true;
    StoreCommon();
    CFrame& f = *m_frame;
    f.m_useEthernet = m_useEthernet;
    f.m_largeFrame = m_largeFrame;
    // On serial a shown COM port rewrites the address from its index; with -1 the stored
    // connection is written back unchanged.
    if (!m_useEthernet && m_comPort >= 0) {
        static const char* const kPorts[4] = {"COM1", "COM2", "COM3", "COM4"};
        m_diagAddress = kPorts[std::min(m_comPort, 3)];
    }
    f.m_connection = m_diagAddress;
    f.m_monitoringCard = m_monitoringCard;
    f.m_redundantPsu = m_redundantPsu;
    f.m_redundantControl = m_redundantControl;
    f.m_redundantReferences = m_redundantReferences;
    f.m_fieldSwitching = m_fieldSwitching;
    RewriteOptionLines();
    return true;
}

void CFrameProperty::SaveToFrame()
{
    if (!m_frame) return;
    // Stores only the common fields, not the connection, the flags or the option lines.
    StoreCommon();
}

// --- frame data page ----------------------------------------------------------------------------------------

void CFrameData::LoadBytes()
{
    // Bytes 0 to 3 hold the serial settings: baud, data bits plus twice the stop bits, parity and
    // protocol plus one (so -1 shows as 0); bytes 4 on hold the frame's settings.
    const CFrame& f = *m_frame;
    m_bytes[0] = f.m_baudRate;
    m_bytes[1] = f.m_dataBits + 2 * f.m_stopBits;
    m_bytes[2] = f.m_parity;
    m_bytes[3] = f.m_protocol + 1;
    for (int i = 0; i < CFrame::kFrameSettings; ++i)
        m_bytes[static_cast<size_t>(4 + i)] = f.m_frameSettings[static_cast<size_t>(i)];
}

void CFrameData::OnInitDialog()
{
    if (!m_frame) return;
    LoadBytes();
    UpdateByteLabels();
    const int type = m_frame->m_typeCode;
    m_portItems.clear();
    if (frame_type::HasPortTypes(type)) {
        m_mode = kPortTypes;
        // Frames of more than 32 outputs show each of the 32 items as a pair of ports.
        const bool pairs = m_frame->m_outputCount > 32;
        for (int k = 0; k < 32; ++k)
            m_portItems.push_back(pairs ? "Port " + std::to_string(2 * k + 1) + " & " + std::to_string(2 * k + 2)
                                        : "Port " + std::to_string(k + 1));
    } else if (frame_type::IsAdvancedDa(type)) {
        m_mode = kSwitchTimings;
        m_groupTitle = "Advanced DA Configuration";
        m_portLabel = "Output Number";
        m_typeLabel = "Switch Timing";
        m_typeItems.clear();
        // Only kAdvancedDa gets "Crash Switch" first, which moves the soft switches down by one;
        // OnPortListChanged adds that one back.
        if (type == frame_type::kAdvancedDa) m_typeItems.emplace_back("Crash Switch");
        for (const char* text : {"Instant Soft Switch", "Fast Soft Switch", "Medium Soft Switch", "Slow Soft Switch"})
            m_typeItems.emplace_back(text);
        for (int k = 0; k < 32; ++k)
            m_portItems.push_back("Output " + std::to_string(k + 1));
    }
    if (m_mode != kPlain) {
        // The first port is selected so its type is shown at once.
        m_selectedPorts = {0};
        OnPortListChanged();
    }
}

void CFrameData::OnSetActive()
{
    if (!m_frame) return;
    LoadBytes();
    UpdateByteLabels();
}

// Bytes 0 to 3 are never editable; port-type frames edit bytes 4 to 7 and switch-timing frames
// bytes 4 and 5, the higher bytes being set through the port list.
bool CFrameData::IsByteEditable(int byte) const
{
    if (byte < 4) return false;
    if (m_mode == kPortTypes) return byte < 8;
    if (m_mode == kSwitchTimings) return byte < 6;
    return true;
}

std::string CFrameData::ByteText(int byte) const
{
    const int value = m_bytes[static_cast<size_t>(byte)];
    // A negative byte shows as empty text, any other in hexadecimal.
    return value < 0 ? std::string() : FormatInBase(value, 16);
}

void CFrameData::SetByteText(int byte, const std::string& text)
{
    if (byte < 4 || byte > 15) return;
    // Empty text stores -1, which ByteText shows as empty again.
    m_bytes[static_cast<size_t>(byte)] = text.empty() ? -1 : ParseUnsignedText(text, true);
}

void CFrameData::UpdateByteLabels()
{
    m_labels = {"Baud Rate", "Data Bits", "Parity", "Protocol"};
    for (int b = 4; b < 16; ++b)
        m_labels[static_cast<size_t>(b)] = "Byte " + std::to_string(b);
    const int type = m_frame ? m_frame->m_typeCode : 0;
    if (frame_type::KeepsPlainByteLabels(type)) return;
    if (frame_type::HasPortTypes(type)) {
        const bool wide = m_frame->m_outputCount > 32;
        const int per = wide ? 8 : 4;
        for (int g = 0; g < 8; ++g) {
            char text[32];
            // With more than 32 outputs the eight labels run "Port 01-08" to "Port 57-64",
            // otherwise "Port 01-04" to "Port 29-32", on bytes 8 to 15.
            std::snprintf(text, sizeof text, "Port %02d-%02d", g * per + 1, (g + 1) * per);
            m_labels[static_cast<size_t>(8 + g)] = text;
        }
        return;
    }
    const std::string section = ProtocolSectionOf(m_frame ? m_frame->m_protocol : 0);
    // The catalogue's "ByteLabels" list, such as "5:Mode", renames bytes 4 to 15; other indexes
    // are ignored.
    for (const auto& [index, text] : ParseIndexList(frames::catalogue::ReadText(section, "ByteLabels", "")))
        if (index >= 4 && index <= 15) m_labels[static_cast<size_t>(index)] = text;
}

void CFrameData::OnUseDefaults()
{
    std::array<int, 16> defaults{};
    // Every setting byte the catalogue does not list becomes 255.
    defaults.fill(255);
    const std::string section = ProtocolSectionOf(m_frame ? m_frame->m_protocol : 0);
    for (const auto& [index, text] : ParseIndexList(frames::catalogue::ReadText(section, "ByteDefaults", ""))) {
        // A value read as -1 is skipped; any other is kept to its low 8 bits.
        const int value = ParseNumberOr(text, -1, 16);
        if (index >= 4 && index <= 15 && value != -1) defaults[static_cast<size_t>(index)] = value & 0xFF;
    }
    for (int b = 4; b < 16; ++b)
        m_bytes[static_cast<size_t>(b)] = defaults[static_cast<size_t>(b)];
}

int CFrameData::Bits(int item) const
{
    // Each of bytes 8 to 15 holds four 2-bit fields, first item in the top bits: item 5 reads bits
    // 5 and 4 of byte 9.
    const int value = m_bytes[static_cast<size_t>(8 + item / 4)] & 0xFF;
    return (value >> (6 - 2 * (item % 4))) & 3;
}

void CFrameData::SetBits(int item, int bits)
{
    int& value = m_bytes[static_cast<size_t>(8 + item / 4)];
    const int shift = 6 - 2 * (item % 4);
    // Clears the item's two bits and sets the new ones, keeping the byte within 0 to 255.
    value = ((value & 0xFF) & ~(3 << shift)) | ((bits & 3) << shift);
}

int& CFrameData::SoftSwitchByte(int item)
{
    // Items 0 to 15 use byte 6, items 16 to 31 byte 7.
    return m_bytes[item < 16 ? 6 : 7];
}

int CFrameData::SoftSwitchMask(int item) const
{
    // Two items share a bit, highest bit first: item 5 uses 0x20 of byte 6, item 17 uses 0x80 of
    // byte 7.
    return 1 << (7 - (item % 16) / 2);
}

void CFrameData::OnPortListChanged()
{
    if (m_mode == kPlain) return;
    int item = -1;
    // The first valid selected port decides which type is shown.
    for (int k : m_selectedPorts)
        if (k >= 0 && k < 32) {
            item = k;
            break;
        }
    if (item < 0) return;
    const int type = m_frame->m_typeCode;
    if (type == frame_type::kAdvancedDa) {
        const bool soft = (SoftSwitchByte(item) & 0xFF & SoftSwitchMask(item)) != 0;
        // On kAdvancedDa a clear soft bit shows "Crash Switch" (0) and a set one shows its timing
        // plus one.
        m_portType = soft ? Bits(item) + 1 : 0;
    } else {
        m_portType = Bits(item);
    }
}

void CFrameData::OnPortTypeChanged()
{
    if (m_mode == kPlain || m_portType < 0) return;
    const int type = m_frame->m_typeCode;
    int done = 0;
    for (int k : m_selectedPorts) {
        // Ports outside 0 to 31 are skipped and at most 32 are changed.
        if (k < 0 || k >= 32 || done++ >= 32) continue;
        int& soft = SoftSwitchByte(k);
        if (type == frame_type::kAdvancedDa) {
            // "Crash Switch" clears the soft bit and the timing; any soft switch sets the bit and
            // stores its item minus one.
            if (m_portType == 0) {
                soft = (soft & 0xFF) & ~SoftSwitchMask(k);
                SetBits(k, 0);
            } else {
                soft = (soft & 0xFF) | SoftSwitchMask(k);
                SetBits(k, m_portType - 1);
            }
        } else if (type == frame_type::kAdvancedDaSoft) {
            // This variant lists no crash switch, so the item is the timing and the soft bit is
            // always set.
            soft = (soft & 0xFF) | SoftSwitchMask(k);
            SetBits(k, m_portType);
        } else {
            SetBits(k, m_portType);
        }
    }
}

bool CFrameData::OnKillActive()
{
    if (m_frame && m_initialised) SaveToFrame();
    return true;
}

void CFrameData::SaveToFrame()
{
    if (!m_frame) return;
    // Bytes 0 to 3 are never written here, and an emptied byte is stored as -1.
    for (int i = 0; i < CFrame::kFrameSettings; ++i)
        m_frame->m_frameSettings[static_cast<size_t>(i)] = m_bytes[static_cast<size_t>(4 + i)];
}

} // namespace frames
