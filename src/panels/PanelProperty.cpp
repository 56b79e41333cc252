/*
 * Shows and edits a panel record's joystick, serial, protocol, system data byte and type fields.
 * OnInitDialog copies the record into member control state, and SaveToPanel writes that state back
 * only once OnInitDialog has run. Protocol choices come from the default profile: "Panels"
 * sections give each type code its allowed protocol numbers through "Defined Protocols", and
 * "Protocols" maps a 0-based protocol number to a section holding its serial defaults, byte labels
 * and byte defaults. Data bytes 0 to 2 mirror the serial settings, and byte 3 mirrors the protocol
 * (shown 1-based) unless the type is one of the special ones.
 */
#include "panels/PanelProperty.h"

#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "model/DaventorDoc.h"
#include "model/Panel.h"
#include "model/PanelTypes.h"
#include "panels/EJoystick.h"
#include "util/NumberText.h"

#include <charconv>
#include <cstdio>

using namespace fw;
using namespace model;
using namespace util;

namespace panels {

namespace {

// Profile keys are plain decimals, so 7 becomes "7".
std::string Key(int n)
{
    return std::to_string(n);
}

// Spaces are trimmed at both ends and the rest must be one whole integer: " 12 " gives 12, while
// "12a", "" and all-space text fail.
bool ParseInt(const std::string& text, int& out)
{
    size_t begin = text.find_first_not_of(' ');
    size_t end = text.find_last_not_of(' ');
    if (begin == std::string::npos) return false;
    const char* first = text.data() + begin;
    const char* last = text.data() + end + 1;
    auto [ptr, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && ptr == last;
}

// "k:text" items separated by commas; calls take(k, text after the first colon) for each well-formed item.
template <typename Take> void ForEachNumberedItem(const std::string& list, Take take)
{
    // Using <= lets the text after the last comma count as an item; an empty list yields one empty
    // item, which has no colon and is skipped. "4:Gain,5:A:B" calls take(4,"Gain") and
    // take(5,"A:B").
    size_t start = 0;
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        if (comma == std::string::npos) comma = list.size();
        const std::string item = list.substr(start, comma - start);
        const size_t colon = item.find(':');
        if (colon != std::string::npos) {
            int k = 0;
            if (ParseInt(item.substr(0, colon), k)) take(k, item.substr(colon + 1));
        }
        start = comma + 1;
    }
}

} // namespace

bool CPanelProperty::IsDataByte3Special(int typeCode)
{
    return typeCode == panel_type::kJastel || typeCode == panel_type::kLurrin || typeCode == panel_type::kCalvit ||
           typeCode == panel_type::kKemrow || typeCode == panel_type::kIvrel;
}

std::string CPanelProperty::ProtocolSection(int number) const
{
    // The 0 to 99 range matches the loops that read "Protocols"; out of range or without a key,
    // the result is empty and callers leave their state unchanged.
    if (number < 0 || number > 99) return {};
    fw::Profile& profile = fw::Profile::Default();
    if (!profile.HasKey("Protocols", Key(number))) return {};
    return profile.GetString("Protocols", Key(number), "EMPTY");
}

void CPanelProperty::OnInitDialog()
{
    if (!m_panel) return;
    FillLevelList(m_doc, levelNames, levelSlots);
    destinationNames.clear();
    sourceNames.clear();
    if (m_doc) {
        for (const auto& d : m_doc->Destinations())
            destinationNames.push_back(d->m_name);
        for (const auto& s : m_doc->Sources())
            sourceNames.push_back(s->m_name);
    }

    const CPanel& p = *m_panel;
    computerInterface = p.computerInterface;
    baudRate = p.baudRate;
    dataBits = p.dataBits;
    stopBits = p.stopBits;
    parity = p.parity;
    protocol = p.protocol;
    joystickDestination = p.joystickDestination;
    joystickMode = p.joystickMode;
    joystickSources = p.joystickSources;
    joystickLevelMask = p.joystickLevels;
    // The type numbers are held as text so that OnKillActive can reject what the user typed.
    deviceType = std::to_string(p.frameUse);
    panelType = std::to_string(p.typeCode);

    // The type edits are enabled only when "Advanced User" is exactly 1.
    typeEditsEnabled = fw::Profile::Default().GetInt("Default", "Advanced User", 0) == 1;
    computerInterfaceEnabled = p.model != "Brenik";
    protocolControlsEnabled = computerInterface != 0;

    ShowCommsBytes();
    // For a non-special type, protocol 2 shows as byte 3 = 3. Bytes 4 to 15 show
    // systemDataBytes[0] to [11].
    dataBytes[3] = IsDataByte3Special(p.typeCode) ? p.showBreakaway : protocol + 1;
    for (int k = 4; k < kDataBytes; ++k)
        dataBytes[k] = p.systemDataBytes[k - 4];

    // This is set before the handlers run; OnSetActive and SaveToPanel do nothing until it is.
    initialised = true;
    OnModeChanged();
    ShowByteLabels();
    // FillProtocols may set overrideDefault, so commsEnabled is computed after it.
    FillProtocols(false);
    commsEnabled = overrideDefault != 0;
}

void CPanelProperty::ShowCommsBytes()
{
    dataBytes[0] = baudRate;
    // Data and stop bits share one byte: dataBits 1 with stopBits 1 shows 3.
    dataBytes[1] = dataBits + 2 * stopBits;
    dataBytes[2] = parity;
}

void CPanelProperty::FillProtocols(bool listAllClicked)
{
    if (!m_panel) return;
    fw::Profile& profile = fw::Profile::Default();
    const int typeCode = m_panel->typeCode;

    // The scan stops at the first missing "Panels" key. Each section of the panel's type replaces
    // allowedProtocols, so the last match wins. A missing or "Default" standard resolves through
    // "Defined Protocols", and an empty list becomes "1". The surrounding commas let ",3," match
    // only the whole number 3.
    for (int n = 0; n < 100; ++n) {
        const std::string section = profile.GetString("Panels", Key(n), "EMPTY");
        if (section == "EMPTY") break;
        const int type = ParseUnsignedText(profile.GetString(section, "Type", "EMPTY"), false);
        if (type != typeCode) continue;
        std::string standard = profile.GetString(section, "ProtocolStandard", "EMPTY");
        if (standard == "EMPTY") standard = "Default";
        if (standard == "Default") standard = profile.GetString("Defined Protocols", "Default", "EMPTY");
        std::string list = profile.GetString("Defined Protocols", standard, "");
        if (list.empty()) list = "1";
        allowedProtocols = "," + list + ",";
    }
    if (allowedProtocols == ",,") listAll = 0;
    // Unless the user clicked "List All", it turns on by itself when the current protocol is not
    // allowed, so that protocol stays listable. Protocol 4 is looked for as ",5,".
    if (!listAllClicked)
        listAll =
            (protocol != -1 && allowedProtocols.find("," + std::to_string(protocol + 1) + ",") == std::string::npos)
                ? 1
                : 0;

    protocolItems.clear();
    protocolCodes.clear();
    protocolSelection = -1;
    // The scan stops at the first missing "Protocols" key. If the profile defaults of the record's
    // own protocol differ from its stored serial settings, override is switched on; it is never
    // switched off here.
    for (int n = 0; n < 100; ++n) {
        if (!profile.HasKey("Protocols", Key(n))) break;
        const std::string section = profile.GetString("Protocols", Key(n), "EMPTY");
        if (n == m_panel->protocol) {
            if (profile.GetInt(section, "Baud Rate", 5) != m_panel->baudRate ||
                profile.GetInt(section, "Stop Bits", 0) != m_panel->stopBits ||
                profile.GetInt(section, "Data Bits", 1) != m_panel->dataBits ||
                profile.GetInt(section, "Parity", 0) != m_panel->parity)
                overrideDefault = 1;
        }
        // A section without "Name" is left out of the list but still takes part in the override
        // check above.
        if (!profile.HasKey(section, "Name")) continue;
        const std::string name = profile.GetString(section, "Name", "");
        char line[300];
        // Allowed protocols read "-3  Name"; the others are listed in parentheses only with
        // listAll. protocolCodes stays parallel to protocolItems.
        if (allowedProtocols.find("," + std::to_string(n + 1) + ",") != std::string::npos)
            std::snprintf(line, sizeof line, "-%d  %s", n + 1, name.c_str());
        else if (listAll)
            std::snprintf(line, sizeof line, "( -%d  %s )", n + 1, name.c_str());
        else
            continue;
        protocolItems.emplace_back(line);
        protocolCodes.push_back(n);
    }
    if (protocolItems.empty()) listAll = 0;

    // With no items the selection stays -1, so TakeSelectedProtocol falls back to protocol 0.
    if (protocolItems.empty()) {
        protocolListEnabled = false;
        TakeSelectedProtocol();
        return;
    }
    protocolListEnabled = computerInterface != 0;
    // Without a computer interface, the first item is forced.
    if (!computerInterface) {
        protocolSelection = 0;
        TakeSelectedProtocol();
        return;
    }
    // A listed current protocol is only selected, so its value is not re-taken; otherwise the
    // first item is taken.
    for (size_t i = 0; i < protocolCodes.size(); ++i) {
        if (protocolCodes[i] == protocol) {
            protocolSelection = static_cast<int>(i);
            return;
        }
    }
    protocolSelection = 0;
    TakeSelectedProtocol();
}

void CPanelProperty::TakeSelectedProtocol()
{
    // A selection of -1 or one past the list gives protocol 0. Special types keep byte 3 for their
    // breakaway value.
    if (protocolSelection >= 0 && static_cast<size_t>(protocolSelection) < protocolCodes.size())
        protocol = protocolCodes[static_cast<size_t>(protocolSelection)];
    else
        protocol = 0;
    if (m_panel && !IsDataByte3Special(m_panel->typeCode)) dataBytes[3] = protocol + 1;
}

void CPanelProperty::OnProtocolChanged()
{
    TakeSelectedProtocol();
    const std::string section = ProtocolSection(protocol);
    // A protocol with no section leaves the serial settings as they are.
    if (section.empty()) return;
    fw::Profile& profile = fw::Profile::Default();
    baudRate = profile.GetInt(section, "Baud Rate", 5);
    stopBits = profile.GetInt(section, "Stop Bits", 0);
    dataBits = profile.GetInt(section, "Data Bits", 1);
    parity = profile.GetInt(section, "Parity", 0);
    // The read-only bytes 0 to 2 show what the panel will be sent, so they follow the protocol's settings.
    ShowCommsBytes();
    ShowByteLabels();
}

void CPanelProperty::ShowByteLabels()
{
    byteLabels[0] = "Baud Rate";
    byteLabels[1] = "Data Bits";
    byteLabels[2] = "Parity";
    for (int k = 3; k < kDataBytes; ++k)
        byteLabels[k] = "Byte " + std::to_string(k);
    const int type = m_panel ? m_panel->typeCode : 0;
    // Byte 3 is named after what it holds for the type; a protocol's "ByteLabels" may rename only
    // bytes 4 to 15.
    if (type == panel_type::kJastel || type == panel_type::kLurrin)
        byteLabels[3] = "Sleep";
    else if (type == panel_type::kCalvit || type == panel_type::kKemrow)
        byteLabels[3] = "Breakaway";
    else
        byteLabels[3] = "Protocol";
    const std::string section = ProtocolSection(protocol);
    if (section.empty()) return;
    ForEachNumberedItem(fw::Profile::Default().GetString(section, "ByteLabels", ""),
                        [this](int k, const std::string& text) {
                            if (k >= 4 && k < kDataBytes) byteLabels[static_cast<size_t>(k)] = text;
                        });
}

void CPanelProperty::OnUseDefaults()
{
    std::array<int, kDataBytes> values;
    // Every byte starts at 255. The protocol's "ByteDefaults" may set bytes 4 to 15, keeping only
    // the low byte (0x1FF gives 0xFF); a negative parse result is skipped and leaves 255.
    values.fill(255);
    const std::string section = ProtocolSection(protocol);
    if (!section.empty())
        ForEachNumberedItem(fw::Profile::Default().GetString(section, "ByteDefaults", ""),
                            [&values](int k, const std::string& text) {
                                if (k < 4 || k >= kDataBytes) return;
                                const int v = ParseUnsignedText(text, true);
                                if (v >= 0) values[static_cast<size_t>(k)] = v & 0xFF;
                            });
    for (int k = 4; k < kDataBytes; ++k)
        dataBytes[k] = values[k];
}

void CPanelProperty::OnCommsChanged()
{
    ShowCommsBytes();
}

void CPanelProperty::OnModeChanged()
{
    joystickListsEnabled = joystickMode != 0;
}

void CPanelProperty::OnComputerInterface()
{
    protocolControlsEnabled = computerInterface != 0;
    // Switching the interface off also clears the override, which reloads the protocol's serial
    // defaults through OnOverrideDefault.
    if (!computerInterface && overrideDefault) {
        overrideDefault = 0;
        OnOverrideDefault();
    }
}

void CPanelProperty::OnOverrideDefault()
{
    commsEnabled = overrideDefault != 0;
    // Clearing the override restores the serial settings from the protocol's section.
    if (!overrideDefault) OnProtocolChanged();
}

void CPanelProperty::OnSetActive()
{
    if (!m_panel || !initialised) return;
    // For special types, bytes 3 and 4 are reread from the record each time the page is shown,
    // replacing edits not yet saved.
    if (IsDataByte3Special(m_panel->typeCode)) {
        dataBytes[3] = m_panel->showBreakaway;
        dataBytes[4] = m_panel->systemDataBytes[0];
    }
}

bool CPanelProperty::OnKillActive()
{
    int value = 0;
    // Only whether both texts parse matters here; the value is discarded.
    if (!ParseInt(deviceType, value) || !ParseInt(panelType, value)) {
        fw::MessageBox("Please enter an integer.", fw::Buttons::Ok, fw::Icon::Warning);
        return false;
    }
    return true;
}

void CPanelProperty::SaveToPanel()
{
    // A page whose OnInitDialog never ran leaves the record untouched.
    if (!initialised || !m_panel) return;
    CPanel& p = *m_panel;
    p.protocol = protocol;
    p.baudRate = baudRate;
    p.stopBits = stopBits;
    p.dataBits = dataBits;
    p.parity = parity;
    p.computerInterface = computerInterface;
    p.joystickDestination = joystickDestination;
    p.joystickLevels = joystickLevelMask;
    p.joystickMode = joystickMode;
    p.joystickSources = joystickSources;
    // An emptied byte goes back to the unset value 255 rather than a negative number no byte can hold.
    for (int k = 4; k < kDataBytes; ++k)
        p.systemDataBytes[k - 4] = dataBytes[k] < 0 ? 255 : dataBytes[k] & 0xFF;
    int value = 0;
    // A type text that fails to parse leaves the record's number as it was.
    if (ParseInt(deviceType, value)) p.frameUse = value;
    if (ParseInt(panelType, value)) p.typeCode = value;
}

} // namespace panels
