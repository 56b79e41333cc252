/*
 * Edits the Omb card slots of every chassis in a working array copied from the frame's storage
 * when the page opens, and writes it back in SaveToFrame. The grid reads and edits the shown
 * sub-frame through CellText and EditCell. OnSet fills a range of that sub-frame's slots with a
 * card type, counts and incrementing addresses, and refuses a bad range or start address before
 * any slot changes. The chassis count and the controllers' addresses come from the general page
 * once SetGeneralPage has linked it. OnKillActive checks every card address against the top
 * controller's subnets before the page may be left.
 */
#include "frames/OmbFcFrameSetupDlg.h"

#include "frames/OmbFcGeneralSetupDlg.h"
#include "framework/Prompt.h"
#include "model/Frame.h"
#include "util/NumberText.h"

#include <cstdio>
#include <sstream>

using namespace fw;
using namespace model;
using namespace util;

namespace frames {

namespace {
// Each entry's position equals its code, which CardOf relies on to index by code. Inputs and
// outputs are the largest counts EditCell and OnSet accept, so OMB-IP-SV-32 takes up to 32 inputs
// and no outputs.
const std::array<OmbCardChoice, 7> kCards = {{{"OMB-CARD-NONE", 0, 0, 0},
                                              {"OMB-IP-SV-32", 1, 32, 0},
                                              {"OMB-OP-SV-32", 2, 0, 32},
                                              {"OMB-XPT-SV-288", 3, 288, 288},
                                              {"OMB-EXT-IP", 4, 32, 0},
                                              {"OMB-EXT-OP", 5, 0, 32},
                                              {"TARVIK-FC", 6, 0, 0}}};

const char* const kBadAddress = "The IP address you have entered is not valid. Please enter a valid IP address";

// A code outside 0 to 6 gives null. Callers then show the bare number, or allow no inputs or
// outputs.
const OmbCardChoice* CardOf(int code)
{
    return code >= 0 && code < static_cast<int>(kCards.size()) ? &kCards[static_cast<size_t>(code)] : nullptr;
}

// Formats one integer through a 32-byte buffer, which snprintf truncates rather than overruns.
std::string Printf(const char* format, int value)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

void Say(const std::string& text)
{
    fw::MessageBox(text);
}

bool IsUnsetAddress(const std::string& text)
{
    return text.empty() || text == "0.0.0.0";
}
} // namespace

const std::array<OmbCardChoice, 7>& OmbCardChoices()
{
    return kCards;
}

// Splits on dots and fails on a fifth part, an empty part or a value outside 0 to 255, so "1..2.3"
// is refused. getline gives no token after a trailing dot, so "1.2.3.4." reads four parts and is
// refused only by the final check; empty text reads none.
bool ReadIpv4(const std::string& text, std::array<int, 4>& parts)
{
    std::istringstream in(text);
    std::string part;
    int n = 0;
    while (std::getline(in, part, '.')) {
        if (n == 4) return false;
        int value = 0;
        if (part.empty() || !ParseDecimal(part, value) || value < 0 || value > 255) return false;
        parts[static_cast<size_t>(n++)] = value;
    }
    return n == 4 && !text.empty() && text.back() != '.';
}

void COmbFcFrameSetupDlg::OnInitDialog()
{
    if (!m_frame) return;
    // Copies all sub-frames, so switching the shown sub-frame loses no edits and Cancel leaves the
    // frame unchanged.
    m_slots = m_frame->m_ombStorage.m_slots;
    m_chassis = ReadChassisCount();
    m_subFrame = 0;
    m_fillCard = 0;
    m_useCard = m_useInputs = m_useOutputs = m_useAddressM = m_useAddressR = false;
}

int COmbFcFrameSetupDlg::ReadChassisCount() const
{
    // The general page's unsaved text takes precedence over the stored count; 5 when neither the
    // page nor the frame is set.
    if (m_general) return m_general->ChassisCount();
    return m_frame ? m_frame->m_ombStorage.m_subFrameCount : 5;
}

bool COmbFcFrameSetupDlg::OnSetActive()
{
    const int count = ReadChassisCount();
    // Only a change updates m_chassis and reports true.
    if (count == m_chassis) return false;
    m_chassis = count;
    return true;
}

void COmbFcFrameSetupDlg::OnSubFrameChanged(int subFrame)
{
    // An out-of-range sub-frame is ignored and the previous one stays shown.
    if (subFrame >= 0 && subFrame < COmbFcConfigStorage::kSubFrames) m_subFrame = subFrame;
}

std::string COmbFcFrameSetupDlg::CellText(int row, int column) const
{
    static const char* const kHeads[kColumns] = {
        "Slot", "Card Type", "Card Number", "Inputs", "Outputs", "Network 1 IP Address", "Network 2 IP Address"};
    // Rows run 0 to kSlots because row 0 is the header; anything outside gives empty text.
    if (row < 0 || row > kSlots || column < 0 || column >= kColumns) return {};
    if (row == 0) return kHeads[column];
    const OmbSlot& s = Shown(row);
    switch (column) {
    case 0:
        return Printf("%02d", row);
    case 1: {
        const OmbCardChoice* card = CardOf(s.m_cardType);
        // An unknown code shows as its number rather than as empty text.
        return card ? card->name : Printf("%d", s.m_cardType);
    }
    case 2:
        // Card number 7 shows as "0007".
        return Printf("%04d", s.m_cardNumber);
    case 3:
        return Printf("%02d", s.m_cardInputs);
    case 4:
        return Printf("%02d", s.m_cardOutputs);
    case 5:
        return s.m_cardIpAddM;
    default:
        return s.m_cardIpAddR;
    }
}

bool COmbFcFrameSetupDlg::EditCell(int row, int column, const std::string& text)
{
    // Row 0 and column 0 are headers and never editable.
    if (row < 1 || row > kSlots || column < 1 || column >= kColumns) return false;
    OmbSlot& s = Shown(row);
    // The count limits come from the type held before this edit; changing the type in column 1
    // leaves existing counts as they are.
    const OmbCardChoice* card = CardOf(s.m_cardType);
    int value = 0;
    switch (column) {
    case 1:
        // Only an exact card name is accepted.
        for (const OmbCardChoice& c : kCards)
            if (text == c.name) {
                s.m_cardType = c.code;
                return true;
            }
        return false;
    case 2:
        if (!ParseDecimal(text, value)) return false;
        s.m_cardNumber = value;
        return true;
    case 3:
    case 4: {
        // An OMB-OP-SV-32 slot accepts outputs 0 to 32 but only 0 inputs; an unknown card allows
        // only 0.
        const int largest = card ? (column == 3 ? card->inputs : card->outputs) : 0;
        if (!ParseDecimal(text, value) || value < 0 || value > largest) return false;
        (column == 3 ? s.m_cardInputs : s.m_cardOutputs) = value;
        return true;
    }
    default: {
        std::array<int, 4> parts{};
        if (!ReadIpv4(text, parts)) {
            Say(kBadAddress);
            return false;
        }
        (column == 5 ? s.m_cardIpAddM : s.m_cardIpAddR) = text;
        return true;
    }
    }
}

void COmbFcFrameSetupDlg::OnCardChosen(int code)
{
    m_fillCard = code;
    // Clears the count texts only for ticked boxes; AreCountsEnabled also disables the counts for
    // this card.
    if (code == kTarvik) {
        // A frame controller carries no inputs or outputs.
        if (m_useInputs) m_inputsText.clear();
        if (m_useOutputs) m_outputsText.clear();
    }
}

bool COmbFcFrameSetupDlg::OnSet()
{
    int from = 0, to = 0;
    if (!ParseDecimal(m_fromText, from) || from < 1 || from > kSlots) {
        Say("Enter valid 'From' number");
        return false;
    }
    if (!ParseDecimal(m_toText, to) || to < 1 || to > kSlots) {
        Say("Enter valid 'To; number");
        return false;
    }
    // A frame controller may only fill slots 16 and 17, so both ends must be above 15.
    if (m_useCard && m_fillCard == kTarvik) {
        if (from <= 15) {
            Say("Enter valid 'To' number: TARVIK_FC slots are 16 17");
            return false;
        }
        if (to <= 15) {
            Say("Enter valid 'End' number: TARVIK_FC slots are 16 17");
            return false;
        }
    }
    // A reversed range, from 9 to 3, gives 0; the loop then changes nothing and OnSet still
    // returns true.
    const int count = to >= from ? to - from + 1 : 0;
    std::array<int, 4> startM{}, startR{};
    // Pairs each address box with its text and its parsed start, so one loop checks both before
    // any slot is touched.
    const std::pair<bool, std::pair<const std::string*, std::array<int, 4>*>> starts[2] = {
        {m_useAddressM, {&m_addressMText, &startM}}, {m_useAddressR, {&m_addressRText, &startR}}};
    for (const auto& [used, start] : starts) {
        if (!used) continue;
        if (!ReadIpv4(*start.first, *start.second)) {
            Say(kBadAddress);
            return false;
        }
        // The fourth part plus the slot count must stay within 255. Starting at .250, six slots
        // (256) are refused; five pass and take .250 to .254.
        if ((*start.second)[3] + count > 255) {
            Say("Not enough ip addresses, Change count or base ip address");
            return false;
        }
    }
    const bool growM = m_addressMText != "0.0.0.0";
    const bool growR = m_addressRText != "0.0.0.0";
    for (int slot = from; slot <= to; ++slot) {
        OmbSlot& s = Shown(slot);
        if (m_useCard) {
            s.m_cardType = m_fillCard;
            const OmbCardChoice* card = CardOf(m_fillCard);
            // Unless new counts are set too, a count too large for the new card drops to 0; a
            // count that fits is kept.
            if (!m_useInputs && s.m_cardInputs > card->inputs) s.m_cardInputs = 0;
            if (!m_useOutputs && s.m_cardOutputs > card->outputs) s.m_cardOutputs = 0;
        }
        const OmbCardChoice* card = CardOf(s.m_cardType);
        int value = 0;
        if (m_useInputs) {
            // Each slot's own card limits the typed count, and an unreadable or too large text
            // sets 0 rather than refusing the fill.
            const bool fits = ParseDecimal(m_inputsText, value) && card && value >= 0 && value <= card->inputs;
            s.m_cardInputs = fits ? value : 0;
        }
        if (m_useOutputs) {
            const bool fits = ParseDecimal(m_outputsText, value) && card && value >= 0 && value <= card->outputs;
            s.m_cardOutputs = fits ? value : 0;
        }
        auto address = [](const std::array<int, 4>& p) {
            char text[32];
            // Parts are written without padding, as in 192.168.1.10.
            std::snprintf(text, sizeof text, "%d.%d.%d.%d", p[0], p[1], p[2], p[3]);
            return std::string(text);
        };
        if (m_useAddressM) {
            s.m_cardIpAddM = address(startM);
            if (growM) ++startM[3];
        }
        if (m_useAddressR) {
            s.m_cardIpAddR = address(startR);
            if (growR) ++startR[3];
        }
    }
    return true;
}

std::string COmbFcFrameSetupDlg::TopAddress(int index) const
{
    // Follows the general page's address order; empty with no general page.
    return m_general ? m_general->Address(index) : std::string();
}

std::string COmbFcFrameSetupDlg::MulticastMain() const
{
    if (!m_general || !m_general->m_enableMulticast) return {};
    return TopAddress(11); // the top controller's I/O main
}

std::string COmbFcFrameSetupDlg::MulticastRedundant() const
{
    if (!m_general || !m_general->m_enableMulticast || m_general->ControllerCount() != 2) return {};
    return TopAddress(10); // the top controller's I/O redundant
}

bool COmbFcFrameSetupDlg::OnKillActive()
{
    if (!m_initialised) return true;
    // Card Network 1 addresses must share the top controller's IP D subnet, and Network 2
    // addresses its IP C subnet. With no general page both subnets are empty, so every set card
    // address is questioned.
    const std::string network1 = AddressSubnet(TopAddress(3)); // the top controller's IP D
    const std::string network2 = AddressSubnet(TopAddress(2)); // and IP C
    // Checks every sub-frame, including those beyond the chassis count.
    for (int f = 0; f < COmbFcConfigStorage::kSubFrames; ++f)
        for (int network = 1; network <= 2; ++network)
            for (int slot = 1; slot <= kSlots; ++slot) {
                const OmbSlot& s = Slot(f, slot - 1);
                const std::string& text = network == 1 ? s.m_cardIpAddM : s.m_cardIpAddR;
                const std::string subnet = AddressSubnet(text);
                // Empty slots, zero subnets and unset addresses are skipped.
                if (s.m_cardType == 0 || subnet == "0.0.0" || IsUnsetAddress(text)) continue;
                if (subnet == (network == 1 ? network1 : network2)) continue;
                char question[256];
                std::snprintf(question, sizeof question,
                              "Frame %d: The Network %d IP address for Card in slot %d \nis on a different subnet to "
                              "that specified by the Top Vanmor\nChange values?",
                              f + 1, network, slot);
                // Yes keeps the page open for changes; No moves on, so each mismatch is asked
                // separately.
                if (fw::MessageBox(question, fw::Buttons::YesNo, fw::Icon::Warning) == fw::Answer::Yes) return false;
            }
    for (int f = 0; f < COmbFcConfigStorage::kSubFrames; ++f) {
        const OmbSlot& s16 = Slot(f, 15);
        const OmbSlot& s17 = Slot(f, 16);
        // Checked only when slots 16 and 17 both hold frame controllers; Slot takes 0-based
        // indexes, so 15 and 16 are those slots.
        if (s16.m_cardType != kTarvik || s17.m_cardType != kTarvik) continue;
        if (IsUnsetAddress(s16.m_cardIpAddM) &&
            fw::MessageBox("A Frame Controller in Slot 16 must have a Network 1 IP Address\nChange Values?",
                           fw::Buttons::YesNo, fw::Icon::Warning) == fw::Answer::Yes)
            return false;
        if (IsUnsetAddress(s17.m_cardIpAddR) &&
            fw::MessageBox("A Frame Controller in Slot 17 must have a Network 2 IP Address\nChange Values?",
                           fw::Buttons::YesNo, fw::Icon::Warning) == fw::Answer::Yes)
            return false;
    }
    return true;
}

void COmbFcFrameSetupDlg::SaveToFrame()
{
    // Writes back every sub-frame at once.
    if (m_frame) m_frame->m_ombStorage.m_slots = m_slots;
}

} // namespace frames
