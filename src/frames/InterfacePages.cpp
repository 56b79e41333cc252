/*
 * The pages of the special-interface sheets. Each page copies its record's fields into its own
 * members in OnInitDialog, checks them in OnKillActive (a false result keeps the page open), and
 * writes them back in SaveToFrame. InitNewPanel and InitNewFrame fill the defaults of a new record
 * and run before the page opens. Panel-kind pages edit a CPanel; frame-kind pages edit a CFrame
 * and claim their address in the document's table when they save. The helpers at the top check
 * addresses and text lengths and list the document's enabled levels for the level choices.
 */
#include "frames/InterfacePages.h"

#include "frames/FramePropertyPages.h"
#include "framework/Prompt.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/Panel.h"
#include "model/PortProtocols.h"
#include "model/RoutingRecords.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

using namespace fw;
using namespace model;
using namespace util;

namespace frames {

namespace interface_pages {
// True when there is no document or the document reports the address as free. Otherwise it warns
// and returns false. The record's own address gets no special treatment, so it counts as in use
// unless it was released first.
bool CheckAddressFree(const CDaventorDoc* doc, int address)
{
    if (!doc || doc->IsDeviceAddressFree(address)) return true;
    fw::MessageBox(kAddressInUse, fw::Buttons::Ok, fw::Icon::Warning);
    return false;
}

// The limit counts bytes of the string. With a limit of 8, a nine-character name warns and fails.
bool CheckMaxChars(const std::string& text, size_t limit)
{
    if (text.size() <= limit) return true;
    fw::MessageBox("Enter no more than " + std::to_string(limit) + " characters.", fw::Buttons::Ok, fw::Icon::Warning);
    return false;
}

// Names of the enabled levels, in level order. A disabled level leaves no entry, so a name's
// position equals its level number only while no lower level is disabled.
std::vector<std::string> EnabledLevelNames(const CDaventorDoc& doc)
{
    std::vector<std::string> names;
    for (int i = 0; i < CDaventorDoc::kLevelCount; ++i)
        if (const CLevel* level = doc.GetLevel(i); level && level->m_enabled) names.push_back(level->m_name);
    return names;
}

// Bit i is set for each enabled level i. With levels 0 and 2 enabled the mask is 0b101, which is
// 5.
int EnabledLevelMask(const CDaventorDoc& doc)
{
    int mask = 0;
    for (int i = 0; i < CDaventorDoc::kLevelCount; ++i)
        if (const CLevel* level = doc.GetLevel(i); level && level->m_enabled) mask |= 1 << i;
    return mask;
}

// Only bits 0 to 7 are examined. A mask of 0b1100 gives 2, and 0 or a mask with only higher bits
// gives -1.
int LowestLevelBit(int mask)
{
    for (int bit = 0; bit < 8; ++bit)
        if (mask & (1 << bit)) return bit;
    return -1;
}

// An address of -1 marks a record with no address yet. It then gets the document's first free
// address searched from 0; without a document it stays -1.
int OpeningAddress(const CDaventorDoc* doc, int recordAddress)
{
    if (recordAddress != -1 || !doc) return recordAddress;
    return doc->FindFreeDeviceAddress(0);
}

// Only division 0 is reset: its source and destination ranges and its level become 0, and the
// other divisions are left as they were.
void ClearFirstSplit(CFrame& frame)
{
    FrameDivision& split = frame.m_divisions[0];
    split.m_firstSource = split.m_lastSource = 0;
    split.m_firstDestination = split.m_lastDestination = 0;
    split.m_level = 0;
}
} // namespace interface_pages

using namespace frames::interface_pages;

namespace {
int SourceCount(const CDaventorDoc* doc)
{
    // With no document, the count is 0, so every default loop below then falls back to index 0.
    return doc ? static_cast<int>(doc->Sources().size()) : 0;
}
int DestinationCount(const CDaventorDoc* doc)
{
    // With no document, the count is 0.
    return doc ? static_cast<int>(doc->Destinations().size()) : 0;
}
std::vector<std::string> DestinationNamesOf(const CDaventorDoc* doc)
{
    // Names in the document's destination order, so a list position is the destination index.
    std::vector<std::string> names;
    if (doc)
        for (const auto& destination : doc->Destinations())
            names.push_back(destination->m_name);
    return names;
}
// Stores the address in the table and the identity into a frame-kind interface.
void StoreFrameIdentity(CDaventorDoc* doc, CFrame& frame, int address, const std::string& name)
{
    // The address is claimed before the frame stores it. The second link address is reset to -1,
    // so the frame keeps one address only.
    if (doc) doc->ClaimDeviceAddress(address);
    frame.m_name = name;
    frame.m_linkAddress = address;
    frame.m_secondLinkAddress = -1;
}
} // namespace

// --- "Name & Address" ---------------------------------------------------------------------------------------

void CSIPanel::OnInitDialog()
{
    // Without a panel, the page fields keep whatever they held.
    if (!m_panel) return;
    m_name = m_panel->name;
    m_description = m_panel->description;
    m_address = m_panel->address;
}

bool CSIPanel::OnKillActive()
{
    // Length checks come first, so an overlong name warns before any address-in-use warning
    // appears.
    if (!CheckMaxChars(m_name, kNameLength) || !CheckMaxChars(m_description, kDescriptionLength)) return false;
    return CheckAddressFree(m_doc, m_address);
}

void CSIPanel::SaveToFrame()
{
    if (!m_panel) return;
    m_panel->name = m_name;
    m_panel->description = m_description;
    m_panel->address = m_address;
}

// Subpanel i gets destination i while the document has more than i destinations, and 0 otherwise.
// With 3 destinations that gives 0,1,2,0,0,0,0,0. Levels default to mask 15 (bits 0 to 3), and
// joystick sources follow the same rule as destinations.
void CSIPanel::InitNewPanel()
{
    if (!m_panel) return;
    CPanel& p = *m_panel;
    const int destinations = DestinationCount(m_doc);
    const int sources = SourceCount(m_doc);
    for (int i = 0; i < 8; ++i) {
        const auto k = static_cast<size_t>(i);
        p.subpanelDestination[k] = i < destinations ? i : 0;
        p.subpanelLevels[k] = 15;
        p.joystickSources[k] = i < sources ? i : 0;
    }
    p.joystickMode = 0;
    p.joystickDestination = 0;
    p.joystickLevels = 1;
    p.keyCount = 0;
    // Forty keys are cleared together with a key count of 0, so the new panel starts with no keys.
    for (size_t k = 0; k < 40; ++k)
        p.keyType[k] = p.keyValue[k] = 0;
}

// --- "Main Parameters" --------------------------------------------------------------------------------------

std::vector<std::string> CDestStatus::DestinationNames() const
{
    return DestinationNamesOf(m_doc);
}

// The first half of m_words holds one destination index per window, and the second half (offset
// kWindows) holds each window's level mask. Both come from keyType. The page opens on window 0.
void CDestStatus::OnInitDialog()
{
    if (m_doc) m_levelNames = EnabledLevelNames(*m_doc);
    if (!m_panel) return;
    m_name = m_panel->name;
    m_description = m_panel->description;
    m_address = m_panel->address;
    for (size_t w = 0; w < m_words.size(); ++w)
        m_words[w] = m_panel->keyType[w];
    ShowWindow(0);
}

// For example, a stored destination 5 with only 4 destinations shows no choice (-1). A level mask
// of 0b100 shows level 2, or -1 if fewer than 3 level names exist.
void CDestStatus::ShowWindow(int window)
{
    const auto w = static_cast<size_t>(window);
    const int destination = m_words[w];
    m_destination = destination >= 0 && destination < DestinationCount(m_doc) ? destination : -1;
    // A window whose mask holds no level keeps the level choice shown before.
    const int level = LowestLevelBit(m_words[w + kWindows]);
    if (level >= 0) m_level = level < static_cast<int>(m_levelNames.size()) ? level : -1;
    m_window = window;
}

void CDestStatus::KeepShownWindow()
{
    // Before any window is shown, or with an out-of-range window, nothing is written.
    if (m_window < 0 || m_window >= kWindows) return;
    const auto w = static_cast<size_t>(m_window);
    // A list without a choice leaves the window's stored word as it was.
    if (m_destination >= 0) m_words[w] = m_destination;
    // The level is stored as a one-bit mask, so level 3 becomes 8.
    if (m_level >= 0 && m_level < 8) m_words[w + kWindows] = 1 << m_level;
}

void CDestStatus::OnWindowChanged(int window)
{
    // Picking the window already shown does nothing. Otherwise the shown window's choices are
    // stored before the new one is loaded, so edits survive the switch.
    if (window < 0 || window >= kWindows || window == m_window) return;
    KeepShownWindow();
    ShowWindow(window);
}

bool CDestStatus::OnKillActive()
{
    if (!CheckMaxChars(m_name, kNameLength) || !CheckMaxChars(m_description, kDescriptionLength)) return false;
    return CheckAddressFree(m_doc, m_address);
}

void CDestStatus::SaveToFrame()
{
    if (!m_panel) return;
    m_panel->name = m_name;
    m_panel->description = m_description;
    m_panel->address = m_address;
    // The window still on screen is stored first, so its last edits reach keyType.
    KeepShownWindow();
    for (size_t w = 0; w < m_words.size(); ++w)
        m_panel->keyType[w] = m_words[w];
}

// Window w gets destination w and level mask 1 (level 0). Keys 24 to 43 are cleared, and all 44
// key texts and second values get fixed defaults.
void CDestStatus::InitNewPanel()
{
    if (!m_panel) return;
    CPanel& p = *m_panel;
    for (size_t w = 0; w < 12; ++w) {
        p.keyType[w] = static_cast<int>(w);
        p.keyType[w + 12] = 1;
    }
    for (size_t k = 24; k < 44; ++k)
        p.keyType[k] = 0;
    p.joystickMode = 1;
    p.joystickLevels = 1;
    p.joystickDestination = 0;
    const int sources = SourceCount(m_doc);
    for (int i = 0; i < 8; ++i)
        p.joystickSources[static_cast<size_t>(i)] = i < sources ? i : 0;
    p.keyCount = 44;
    p.subpanelLevels.fill(0);
    p.subpanelDestination.fill(0);
    for (size_t k = 0; k < 44; ++k) {
        p.keyText[k] = "------";
        p.keyValue2[k] = 45;
    }
    p.previewBus = 0;
    p.destinationScrollMin = 0;
    // With no destinations or sources, the scroll maxima become -1.
    p.destinationScrollMax = DestinationCount(m_doc) - 1;
    p.sourceScrollMin = 0;
    p.sourceScrollMax = SourceCount(m_doc) - 1;
}

// --- status display "Main" ----------------------------------------------------------------------------------

void CStatusDisplay::OnInitDialog()
{
    if (!m_frame) return;
    // A new frame (link address -1) opens with the first free device address.
    m_address = OpeningAddress(m_doc, m_frame->m_linkAddress);
    m_name = m_frame->m_name;
    m_lineStandard = m_frame->m_inputCount;
    m_displayOption = m_frame->m_outputCount;
}

// Returns the address in hexadecimal, for example "26" gives "1A". Text with no leading digits
// reads as 0 and gives "0". A negative value, or one at or above the document's address limit,
// gives an empty string.
std::string CStatusDisplay::HexAddressText(const std::string& decimalText) const
{
    // Read as the edit's own number conversion does: a leading signed decimal number, 0 for none.
    const long value = std::strtol(decimalText.c_str(), nullptr, 10);
    const long limit = m_doc ? m_doc->GetDeviceAddressLimit() : CDaventorDoc::kMaxDeviceAddresses;
    if (value < 0 || value >= limit) return {};
    char text[24];
    std::snprintf(text, sizeof text, "%lX", value);
    return text;
}

bool CStatusDisplay::OnKillActive()
{
    // The 0 to 31 range is checked before the name and address. This page has no description to
    // check.
    if (m_address < 0 || m_address > 31) {
        fw::MessageBox("Please enter an integer between 0 and 31.", fw::Buttons::Ok, fw::Icon::Warning);
        return false;
    }
    if (!CheckMaxChars(m_name, kNameLength)) return false;
    return CheckAddressFree(m_doc, m_address);
}

void CStatusDisplay::SaveToFrame()
{
    if (!m_frame) return;
    // The line standard is kept in m_inputCount and the display option in m_outputCount. The first
    // split is cleared on every save.
    StoreFrameIdentity(m_doc, *m_frame, m_address, m_name);
    m_frame->m_inputCount = m_lineStandard;
    m_frame->m_outputCount = m_displayOption;
    ClearFirstSplit(*m_frame);
}

void CStatusDisplay::InitNewFrame()
{
    if (!m_frame) return;
    m_frame->m_inputCount = 0;
    m_frame->m_outputCount = 0;
}

// --- expander "Main" ----------------------------------------------------------------------------------------

void CExpander::OnInitDialog()
{
    if (!m_frame) return;
    m_address = OpeningAddress(m_doc, m_frame->m_linkAddress);
    m_name = m_frame->m_name;
    m_description = m_frame->m_description;
    m_mode = m_frame->m_inputCount;
    m_rsStandard = m_frame->m_outputCount;
}

// Only the description length is checked here; the name gets no length check on this page.
bool CExpander::OnKillActive()
{
    if (!CheckMaxChars(m_description, kDescriptionLength)) return false;
    return CheckAddressFree(m_doc, m_address);
}

void CExpander::SaveToFrame()
{
    if (!m_frame) return;
    StoreFrameIdentity(m_doc, *m_frame, m_address, m_name);
    m_frame->m_description = m_description;
    m_frame->m_inputCount = m_mode;
    m_frame->m_outputCount = m_rsStandard;
}

// A new expander starts with mode 0 and RS standard -1. Its first split is cleared only on
// creation, not on save.
void CExpander::InitNewFrame()
{
    if (!m_frame) return;
    m_frame->m_inputCount = 0;
    m_frame->m_outputCount = -1;
    ClearFirstSplit(*m_frame);
}

// --- expander "Panel Data" ----------------------------------------------------------------------------------

std::vector<std::string> CSIData::SourceChoices() const
{
    std::vector<std::string> choices{"Not Used"};
    if (m_doc)
        for (const auto& source : m_doc->Sources())
            choices.push_back(source->m_name);
    return choices;
}

std::vector<std::string> CSIData::DestinationNames() const
{
    return DestinationNamesOf(m_doc);
}

// m_keys is laid out panel by panel: key k of panel p is at p*kKeys+k. Every panel opens showing
// key 0.
void CSIData::OnInitDialog()
{
    if (m_doc) m_levelNames = EnabledLevelNames(*m_doc);
    if (!m_frame) return;
    const CPanel& panel = m_frame->m_localPanel;
    for (size_t k = 0; k < m_keys.size(); ++k)
        m_keys[k] = panel.keyValue[k];
    for (size_t p = 0; p < kPanels; ++p) {
        m_shownKey[p] = 0;
        m_destination[p] = panel.subpanelDestination[p];
        m_levelMask[p] = panel.subpanelLevels[p];
    }
}

void CSIData::OnKeyChanged(int panel, int key)
{
    if (panel < 0 || panel >= kPanels || key < 0 || key >= kKeys) return;
    m_shownKey[static_cast<size_t>(panel)] = key;
}

void CSIData::OnSourceChanged(int panel, int choice)
{
    // The choice goes to the key currently shown on that panel. For panel 1 showing key 3, it is
    // written at index kKeys+3.
    if (panel < 0 || panel >= kPanels || choice < 0) return;
    m_keys[static_cast<size_t>(panel * kKeys + m_shownKey[static_cast<size_t>(panel)])] = choice;
}

void CSIData::OnLevelsChanged(int panel, const std::vector<int>& lines)
{
    if (panel < 0 || panel >= kPanels) return;
    int mask = 0;
    // Each line is a level bit position, and entries outside 0 to 7 are dropped. Lines {0,2} give
    // mask 5.
    for (int line : lines)
        if (line >= 0 && line < 8) mask |= 1 << line;
    m_levelMask[static_cast<size_t>(panel)] = mask;
}

int CSIData::ShownSource(int panel) const
{
    if (panel < 0 || panel >= kPanels) return -1;
    return m_keys[static_cast<size_t>(panel * kKeys + m_shownKey[static_cast<size_t>(panel)])];
}

std::vector<int> CSIData::SelectedLevelLines(int panel) const
{
    std::vector<int> lines;
    if (panel < 0 || panel >= kPanels) return lines;
    const int mask = m_levelMask[static_cast<size_t>(panel)];
    // Bits are reported only up to the number of enabled level names, so a bit for a higher level
    // is not shown as selected.
    for (int bit = 0; bit < 8 && bit < static_cast<int>(m_levelNames.size()); ++bit)
        if (mask & (1 << bit)) lines.push_back(bit);
    return lines;
}

void CSIData::SaveToFrame()
{
    if (!m_frame) return;
    CPanel& panel = m_frame->m_localPanel;
    for (size_t k = 0; k < m_keys.size(); ++k)
        panel.keyValue[k] = m_keys[k];
    for (size_t p = 0; p < kPanels; ++p) {
        panel.subpanelDestination[p] = m_destination[p];
        panel.subpanelLevels[p] = m_levelMask[p];
    }
}

// Key k of every panel gets choice k+1 (source k) while k is below the source count, and 0 (Not
// Used) otherwise. Subpanel p takes destination p only when that destination exists; otherwise it
// keeps its value. Every subpanel gets all enabled levels.
void CSIData::InitNewFrame()
{
    if (!m_frame) return;
    CPanel& panel = m_frame->m_localPanel;
    const int sources = SourceCount(m_doc);
    const int destinations = DestinationCount(m_doc);
    for (int p = 0; p < kPanels; ++p)
        for (int k = 0; k < kKeys; ++k)
            panel.keyValue[static_cast<size_t>(p * kKeys + k)] = k < sources ? k + 1 : 0;
    const int mask = m_doc ? EnabledLevelMask(*m_doc) : 0;
    for (int p = 0; p < kPanels; ++p) {
        if (p < destinations) panel.subpanelDestination[static_cast<size_t>(p)] = p;
        panel.subpanelLevels[static_cast<size_t>(p)] = mask;
    }
}

// --- "Cossel For Ordel" -------------------------------------------------------------------------------------

namespace {
std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Empty fields are kept: "a,,b" gives "a", "", "b", and an empty line gives one empty field.
std::vector<std::string> SplitFields(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        const size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return fields;
}

// The text of a definition line after its fifth comma-separated field; empty when the line has no more.
std::string TextAfterFifthField(const std::string& line)
{
    // Each pass moves just past the next comma. For "1,2,3,4,5,9600,8" the result is "9600,8".
    size_t at = 0;
    for (int i = 0; i < 5; ++i) {
        at = line.find(',', at);
        if (at == std::string::npos) return {};
        ++at;
    }
    return line.substr(at);
}
} // namespace

void CSIPortConfig::OnInitDialog()
{
    m_choices.clear();
    m_choices.push_back({kNotUsed, -1});
    if (m_doc)
        for (const auto& port : m_doc->ScPorts())
            if (port->GetPortIndex() >= 49 && GetPortProtocolFlags(port->GetProtocol()) == kProtocolSerial)
                m_choices.push_back({port->m_name, port->GetPortIndex()});
    // Sorted lists, as the list boxes sort them: without regard to case.
    std::stable_sort(m_choices.begin(), m_choices.end(),
                     [](const Choice& a, const Choice& b) { return Lower(a.text) < Lower(b.text); });
    if (!m_frame) return;
    m_address = OpeningAddress(m_doc, m_frame->m_linkAddress);
    m_name = m_frame->m_name;
    m_description = m_frame->m_description;
    // The four choices map to frame fields in a fixed order (input count, output count, protocol,
    // stop bits), which SaveToFrame writes back in the same order.
    m_ports = {m_frame->m_inputCount, m_frame->m_outputCount, m_frame->m_protocol, m_frame->m_stopBits};
    // A choice that names no offered port shows (and is kept as) "<Not Used>".
    for (int p = 0; p < kPorts; ++p)
        m_ports[static_cast<size_t>(p)] = m_choices[static_cast<size_t>(ChoiceLine(p))].port;
}

// Returns the line of the first choice whose port matches the stored one, or else the Not Used
// line. It returns -1 only for a port out of range, or when no Not Used line exists.
int CSIPortConfig::ChoiceLine(int port) const
{
    if (port < 0 || port >= kPorts) return -1;
    int notUsed = -1;
    for (size_t i = 0; i < m_choices.size(); ++i) {
        if (m_choices[i].port == m_ports[static_cast<size_t>(port)]) return static_cast<int>(i);
        if (m_choices[i].port == -1) notUsed = static_cast<int>(i);
    }
    return notUsed;
}

void CSIPortConfig::SelectLine(int port, int line)
{
    if (port < 0 || port >= kPorts || line < 0 || line >= static_cast<int>(m_choices.size())) return;
    m_ports[static_cast<size_t>(port)] = m_choices[static_cast<size_t>(line)].port;
}

std::string CSIPortConfig::InformationText(int port) const
{
    // The second comma field of the port's line is the protocol tag, and the text after the fifth
    // field is shown as its settings.
    if (port >= 0 && port < kPorts && m_doc && m_ports[static_cast<size_t>(port)] != -1)
        for (const auto& scPort : m_doc->ScPorts()) {
            if (scPort->GetPortIndex() != m_ports[static_cast<size_t>(port)]) continue;
            const std::string line = scPort->GetLine();
            const std::vector<std::string> fields = SplitFields(line);
            const std::string tag = fields.size() > 1 ? fields[1] : std::string();
            return "Protocol: " + GetPortProtocolLabel(tag) + "\nComm Settings: " + TextAfterFifthField(line);
        }
    // Shown for Not Used, or when no port in the document has the stored index.
    return "Select a protocol to use this port";
}

bool CSIPortConfig::OnKillActive()
{
    if (!CheckMaxChars(m_name, kNameLength) || !CheckMaxChars(m_description, kDescriptionLength)) return false;
    return CheckAddressFree(m_doc, m_address);
}

void CSIPortConfig::SaveToFrame()
{
    if (!m_frame) return;
    StoreFrameIdentity(m_doc, *m_frame, m_address, m_name);
    m_frame->m_description = m_description;
    m_frame->m_inputCount = m_ports[0];
    m_frame->m_outputCount = m_ports[1];
    m_frame->m_protocol = m_ports[2];
    m_frame->m_stopBits = m_ports[3];
}

void CSIPortConfig::InitNewFrame()
{
    if (!m_frame) return;
    // All four choices start at -1, which matches the Not Used entry of the list.
    m_frame->m_inputCount = m_frame->m_outputCount = m_frame->m_protocol = m_frame->m_stopBits = -1;
    ClearFirstSplit(*m_frame);
}

// --- Brintel ------------------------------------------------------------------------------------------------

void CBrintel::OnInitDialog()
{
    if (!m_frame) return;
    // Like the other frame pages, a new Brintel opens with the first free address.
    m_address = OpeningAddress(m_doc, m_frame->m_linkAddress);
    m_name = m_frame->m_name;
    m_description = m_frame->m_description;
}

bool CBrintel::OnKillActive()
{
    // Only the description length is checked; the name gets no length check here.
    if (!CheckMaxChars(m_description, kDescriptionLength)) return false;
    return CheckAddressFree(m_doc, m_address);
}

void CBrintel::SaveToFrame()
{
    if (!m_frame) return;
    StoreFrameIdentity(m_doc, *m_frame, m_address, m_name);
    m_frame->m_description = m_description;
}

// Uses the same new-record defaults as the expander: input count 0, output count -1, and a cleared
// first split.
void CBrintel::InitNewFrame()
{
    if (!m_frame) return;
    m_frame->m_inputCount = 0;
    m_frame->m_outputCount = -1;
    ClearFirstSplit(*m_frame);
}

} // namespace frames
