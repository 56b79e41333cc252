/*
 * Edits the audio defaults and audio exceptions of a frame, or those of a Velto frame controller
 * when m_frameController is set; that flag also picks the type names, the value lists and the
 * stored list. OnInitDialog loads the stored "Defaults" entries into member fields through
 * LoadDefault. BuildDefaults then writes the fields back as one entry per type at the head of
 * m_list, and the exceptions follow them. OnKillActive and SaveToFrame rebuild that head from the
 * fields. WriteList then stores the list in full, or, when KeepsStoredList holds, only the
 * defaults and exceptions that differ from the m_loadedList snapshot. Each gain travels as its
 * text plus a code that GainCodeOf derives from the decibel value.
 */
#include "frames/VeltoAudioPage.h"

#include "frames/FrameOptions.h"
#include "framework/Prompt.h"
#include "link/controller/ScInterface.h"
#include "model/Frame.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <thread>

using namespace fw;
using namespace links;
using namespace model;
using namespace util;

namespace frames {

namespace {
void Warn(const std::string& text)
{
    fw::MessageBox(text, fw::Buttons::Ok, fw::Icon::Warning);
}

// Short names indexed by list position: TypeName reads types 0 to 11 directly and other types
// through PositionOfType; indexes 12 and 13 hold the phase-reverse names.
const char* const kListNames[CVelDADialog::kPositions] = {
    "IP Primary Mode", "IP Pri Auto Swap", "IP Pri Use Gain", "IP Secondary Mode", "IP Sec Auto Swap",
    "IP Sec Use Gain", "IP Auto Mute",     "IP L Gain",       "IP R Gain",         "OP Softswitch Rate",
    "OP L Gain",       "OP R Gain",        "IP L Phase Rev",  "IP R Phase Rev"};

// Ordered as the controller's types are read by LoadDefault and ValuesOf: 12 is the clock rate, 13
// and 14 the phase reverses.
const char* const kControllerTypeItems[CVelDADialog::kControllerDefaults] = {
    "IP Primary Mode", "IP Pri Auto Swap", "IP Pri Use Gain", "IP Secondary Mode", "IP Sec Auto Swap",
    "IP Sec Use Gain", "IP Auto Mute",     "IP Left Gain",    "IP Right Gain",     "OP Softswitch Rate",
    "OP Left Gain",    "OP Right Gain",    "clock rate",      "IP Left Phase Rev", "IP Right Phase Rev"};
// The frame list has no clock-rate item and ends with the two phase reverses; for a frame,
// ValuesOf gives No/Yes for types 23 and 24.
const char* const kFrameTypeItems[CVelDADialog::kPositions] = {
    "IP Primary Mode", "IP Pri Auto Swap", "IP Pri Use Gain",   "IP Secondary Mode", "IP Sec Auto Swap",
    "IP Sec Use Gain", "IP Auto Mute",     "IP Left Gain",      "IP Right Gain",     "OP Softswitch Rate",
    "OP Left Gain",    "OP Right Gain",    "IP Left Phase Rev", "IP Right Phase Rev"};

// Value choices by type; the gain types 7, 8, 10 and 11, like any other unlisted type, get an
// empty list because gains are held as text.
std::vector<std::string> FrameValuesOf(int type)
{
    switch (type) {
    case 0:
        return {"SRC", "Bypass", "Fifo", "Dolby E"};
    case 1:
    case 4:
    case 6:
        return {"Off", "On"};
    case 2:
    case 5:
    case 23:
    case 24:
        return {"No", "Yes"};
    case 3:
        return {"SRC", "Fifo"};
    case 9:
        return std::vector<std::string>(CVelDADialog::kRateNames, CVelDADialog::kRateNames + 19);
    default:
        return {};
    }
}

// A stored value shown by a list of `items` entries: values outside it show the first entry.
int Within(int value, int items, int fallback = 0)
{
    // Within(5, 3) gives 0, and Within(25, 19, 10) gives 10.
    return value >= 0 && value < items ? value : fallback;
}
} // namespace

// Index 10, "10.7mS Med", is where a new soft-switch value starts and what an unreadable stored
// one reads as.
const char* const CVelDADialog::kRateNames[19] = {"Instant",    "20uS",          "41.6uS",      "83.2uS",     "167.2uS",
                                                  "334.4uS",    "668.8uS",       "1.33mS Fast", "2.67mS",     "5.35mS",
                                                  "10.7mS Med", "21.4mS Slow",   "42.8mS",      "85.6mS",     "171.2mS",
                                                  "342.4mS",    "684.8mS (Eng)", "1.36S (Eng)", "2.73S (Eng)"};

// Indexed by the three low bits of the clock value; bit values 6 and 7 have no name and read as 0.
const char* const CVelDADialog::kClockRates[6] = {"Aud Ref1 48KHz", "Aud Ref1 96KHz",  "Aud Ref2 48KHz",
                                                  "Aud Ref2 96KHz", "Video Ref 48KHz", "Video Ref 96KHz"};

double ReadGainText(const std::string& text)
{
    // Text that is empty or holds anything but signs, digits and points yields 12345.6789, which
    // fails IsGainInRange, so callers refuse it like an out-of-range gain.
    if (text.empty() || text.find_first_not_of("+-.0123456789") != std::string::npos) return 12345.6789;
    // std::stod throws on text with no number at its start, such as "-" or ".", and that yields
    // the same out-of-range value.
    try {
        return std::stod(text);
    } catch (...) {
        return 12345.6789;
    }
}

bool IsGainInRange(double db)
{
    // Both ends are included, so +12.04 and -120.0 pass.
    return db >= -120.0 && db <= 12.04;
}

int GainCodeOf(double db)
{
    // From -42.72 dB up, the code is 1024 times the linear amplitude, rounded: 0 dB gives 1024,
    // -6.02 dB gives 512 and +12.04 dB gives 4096.
    if (db >= -42.72) return static_cast<int>(1024.0 * std::pow(10.0, db / 20.0) + 0.5);
    static const struct
    {
        double from;
        int code;
    } kSteps[] = {{-43.97, 7}, {-45.43, 6}, {-47.2, 5}, {-49.41, 4}, {-52.0, 3}, {-57.0, 2}, {-90.0, 1}};
    for (const auto& step : kSteps)
        if (db >= step.from) return step.code;
    return 0;
}

CVelDADialog::CVelDADialog(CDaventorDoc* doc) : CAudioExceptionPage(doc) {}

CVelDADialog::CVelDADialog(CDaventorDoc* doc, bool frameController)
    : CAudioExceptionPage(doc), m_frameController(frameController)
{
}

std::vector<std::string> CVelDADialog::TypeItems() const
{
    if (m_frameController) return {std::begin(kControllerTypeItems), std::end(kControllerTypeItems)};
    return {std::begin(kFrameTypeItems), std::end(kFrameTypeItems)};
}

std::vector<std::string> CVelDADialog::ValuesOf(int type) const
{
    // The controller differs only for types 12 to 14: the clock rate has no value list and the
    // phase reverses are No/Yes.
    if (!m_frameController) return FrameValuesOf(type);
    switch (type) {
    case 12:
        return {};
    case 13:
    case 14:
        return {"No", "Yes"};
    default:
        return FrameValuesOf(type);
    }
}

std::vector<CAddaConfig>& CVelDADialog::StoredList()
{
    // Needs m_frame set: the controller's list lives in the frame's Velto storage, a plain frame's
    // on the frame itself.
    return m_frameController ? m_frame->m_veltoStorage.m_audioExceptions : m_frame->m_audioExceptions;
}

void CVelDADialog::LoadDefault(const CAddaConfig& e)
{
    const int v = e.m_value;
    // Controller types from 12 on are handled here and never reach the frame cases below; types
    // past 14 are ignored.
    if (m_frameController && e.m_type >= 12) {
        if (e.m_type == 12) {
            // Bits 0 to 2 hold the clock rate and bit 5 double density; for example 0x22 gives
            // clock rate 2 with double density on.
            m_clockRate = Within(v & 7, 6);
            m_doubleDensity = (v >> 5) & 1;
        } else if (e.m_type <= 14) {
            // No control shows the phase-reverse defaults: they keep what was stored.
            m_phaseReverse[static_cast<size_t>(e.m_type - 13)] = Within(v, 2);
        }
        return;
    }
    switch (e.m_type) {
    // The mode lists offer three and two modes; a stored mode they cannot show reads as the first.
    case 0:
        m_primaryMode = Within(v, 3);
        break;
    case 3:
        m_secondaryMode = Within(v, 2);
        break;
    case 1:
        m_primaryAutoSwap = Within(v, 2);
        break;
    case 2:
        m_primaryUseGain = Within(v, 2);
        break;
    case 4:
        m_secondaryAutoSwap = Within(v, 2);
        break;
    case 5:
        m_secondaryUseGain = Within(v, 2);
        break;
    case 6:
        m_autoMute = Within(v, 2);
        break;
    case 9:
        m_softSwitchRate = Within(v, 19, 10);
        break;
    case 7:
    case 8:
    case 10:
    case 11: {
        // Types 7, 8, 10 and 11 map to gain slots 0 to 3: left and right input, then left and
        // right output.
        const int g = e.m_type == 7 ? 0 : e.m_type == 8 ? 1 : e.m_type == 10 ? 2 : 3;
        // A stored text that does not read within range shows as 0.0 with code 1024, that is 0 dB;
        // a valid one keeps its stored code, not one recomputed from the text.
        const bool valid = IsGainInRange(ReadGainText(e.m_levelText));
        m_gainText[static_cast<size_t>(g)] = valid ? e.m_levelText : "0.0";
        m_gainCode[static_cast<size_t>(g)] = valid ? v : 1024;
        break;
    }
    case 12:
        m_takeDelay1 = v;
        break;
    case 13:
        m_takeDelay2 = v;
        break;
    case 14:
        // Bit 3 is MADI inputs and bit 4 MADI outputs: 42, binary 101010, gives clock rate 2, MADI
        // inputs on, MADI outputs off and double density on.
        m_clockRate = Within(v & 7, 6);
        m_madiInputs = (v >> 3) & 1;
        m_madiOutputs = (v >> 4) & 1;
        m_doubleDensity = (v >> 5) & 1;
        break;
    default:
        // Types 15 to 22 fill the eight slot fields with a choice from 0 to 2; other types, 23 and
        // 24 among them, change nothing.
        if (e.m_type >= 15 && e.m_type <= 22) m_slots[static_cast<size_t>(e.m_type - 15)] = Within(v, 3);
        break;
    }
}

void CVelDADialog::OnInitDialog()
{
    if (!m_frame) return;
    // Emptied so BuildDefaults appends from index 0 instead of overwriting leftovers.
    m_list.clear();
    // A new frame takes in its "ErCount" lines and its full set of defaults at once. An existing one is shown what
    // its lines and list hold, with the page's own values for the defaults it lacks, and keeps both as they are
    // until the user changes something.
    const bool keep = KeepsStoredList();
    std::vector<CAddaConfig> shown;
    if (!keep) {
        TakeAddaExceptionBlocks(*m_frame);
        // Read after TakeAddaExceptionBlocks, so it holds what that call left in the stored list.
        shown = StoredList();
    } else {
        shown = m_frameController ? StoredList() : ReadAddaExceptionBlocks(*m_frame).list;
    }
    // A short list is replaced whole: no stored entry is loaded, the fields keep the page's own
    // values, and the storage is written at once.
    if (!keep && shown.size() < static_cast<size_t>(DefaultCount())) {
        BuildDefaults();
        StoredList() = m_list;
    } else {
        // The exceptions are found at 23 + their line, so the defaults are put first, in type order.
        std::vector<CAddaConfig> exceptions;
        // Defaults set the fields in the order met, so a type stored twice keeps its later value.
        for (const CAddaConfig& e : shown) {
            if (e.m_name == "Defaults")
                LoadDefault(e);
            else
                exceptions.push_back(e);
        }
        // Types absent from storage keep the page's values in the rebuilt head.
        BuildDefaults();
        m_list.insert(m_list.end(), exceptions.begin(), exceptions.end());
        m_advanced = exceptions.empty() ? 0 : 1;
    }
    // WriteList compares against this snapshot, so an existing frame left unchanged is not
    // written.
    m_loadedList = m_list;
}

void CVelDADialog::BuildDefaults()
{
    // Each type's entry goes at index type, replacing or appending, so m_list must already start
    // with the defaults in type order, as OnInitDialog arranges; anything else at those indexes is
    // overwritten.
    for (int type = 0; type < DefaultCount(); ++type) {
        CAddaConfig e;
        e.m_type = type;
        e.m_name = "Defaults";
        if (m_frameController && type >= 12) {
            // The controller's clock entry packs only the clock rate and double density, without
            // MADI bits.
            e.m_value =
                type == 12 ? (m_clockRate & 7) | m_doubleDensity << 5 : m_phaseReverse[static_cast<size_t>(type - 13)];
            if (static_cast<size_t>(type) < m_list.size())
                m_list[static_cast<size_t>(type)] = e;
            else
                m_list.push_back(e);
            continue;
        }
        switch (type) {
        case 0:
            e.m_value = m_primaryMode;
            break;
        case 1:
            e.m_value = m_primaryAutoSwap;
            break;
        case 2:
            e.m_value = m_primaryUseGain;
            break;
        case 3:
            e.m_value = m_secondaryMode;
            break;
        case 4:
            e.m_value = m_secondaryAutoSwap;
            break;
        case 5:
            e.m_value = m_secondaryUseGain;
            break;
        case 6:
            e.m_value = m_autoMute;
            break;
        case 7:
        case 8:
        case 10:
        case 11: {
            const size_t g = type == 7 ? 0 : type == 8 ? 1 : type == 10 ? 2 : 3;
            e.m_value = m_gainCode[g];
            e.m_levelText = m_gainText[g];
            break;
        }
        case 9:
            e.m_value = m_softSwitchRate;
            break;
        case 12:
            e.m_value = m_takeDelay1;
            break;
        case 13:
            e.m_value = m_takeDelay2;
            break;
        case 14:
            // The reverse of LoadDefault: clock rate 3 with MADI inputs and double density on
            // gives 3 | 8 | 32 = 43.
            e.m_value = (m_clockRate & 7) | m_madiInputs << 3 | m_madiOutputs << 4 | m_doubleDensity << 5;
            break;
        default:
            e.m_value = m_slots[static_cast<size_t>(type - 15)];
            break;
        }
        if (static_cast<size_t>(type) < m_list.size())
            m_list[static_cast<size_t>(type)] = e;
        else
            m_list.push_back(e);
    }
}

bool CVelDADialog::OnKillActive()
{
    // Leaving the page rebuilds the defaults so m_list matches the fields; before OnInitDialog
    // there is nothing to rebuild.
    if (!m_frame || !m_initialised) return true;
    BuildDefaults();
    return true;
}

void CVelDADialog::SaveToFrame()
{
    // Written once, on OK, into the storage as the page found it: a value changed and put back is not written.
    if (!m_frame || m_list.empty()) return;
    BuildDefaults();
    WriteList();
}

void CVelDADialog::WriteList()
{
    std::vector<CAddaConfig>& stored = StoredList();
    // Without KeepsStoredList the storage takes m_list whole, even unchanged.
    if (!KeepsStoredList()) {
        stored = m_list;
        return;
    }
    if (m_list == m_loadedList) return;
    // What the page showed of the frame's "ErCount" lines becomes the frame's list before the change goes in, so
    // that the lines do not carry the old values to the router beside it.
    if (!m_frameController) MoveAddaExceptionBlocksToList(*m_frame);
    // Each default the user changed replaces the stored "Defaults" entry of its type, or joins the defaults when
    // the storage has none of that type; the exceptions are written when they changed.
    auto putDefault = [&stored](const CAddaConfig& entry, bool replace) {
        // Every "Defaults" entry of the entry's type is replaced when replace is set.
        // afterDefaults ends one past the last "Defaults" entry, so a missing type goes there, or
        // to index 0 when none exist: with stored holding D0, D1, X, a type-5 entry lands at index
        // 2, before X.
        bool found = false;
        size_t afterDefaults = 0;
        for (size_t k = 0; k < stored.size(); ++k) {
            if (stored[k].m_name != "Defaults") continue;
            afterDefaults = k + 1;
            if (stored[k].m_type != entry.m_type) continue;
            if (replace) stored[k] = entry;
            found = true;
        }
        if (!found) stored.insert(stored.begin() + static_cast<std::ptrdiff_t>(afterDefaults), entry);
    };
    // Each default is compared with the same index of the snapshot; an index past the snapshot's
    // end counts as changed.
    const size_t defaults = std::min(m_list.size(), static_cast<size_t>(DefaultCount()));
    for (size_t t = 0; t < defaults; ++t)
        if (t >= m_loadedList.size() || m_list[t] != m_loadedList[t]) putDefault(m_list[t], true);
    const auto first = static_cast<std::ptrdiff_t>(defaults);
    // The exceptions are compared as whole sequences, so a reorder alone counts as a change.
    const std::vector<CAddaConfig> now(m_list.begin() + first, m_list.end());
    const std::vector<CAddaConfig> before(
        m_loadedList.begin() + std::min(first, static_cast<std::ptrdiff_t>(m_loadedList.size())), m_loadedList.end());
    if (now != before) {
        // On a change all stored exceptions go and the current set is appended after the defaults,
        // never merged one by one.
        std::erase_if(stored, [](const CAddaConfig& e) { return e.m_name != "Defaults"; });
        // The router's files number the entries, and read those after the 23rd as the exceptions: a frame list
        // short of defaults takes the ones the page showed before its exceptions go in.
        if (!m_frameController && !now.empty())
            for (size_t t = 0; t < defaults; ++t)
                putDefault(m_list[t], false);
        stored.insert(stored.end(), now.begin(), now.end());
    }
}

bool CVelDADialog::OnGainKillFocus(int gain)
{
    static const char* const kMessages[4] = {"Please set the Left Input Gain to a number between +12.04dB and -120.0dB",
                                             "Please set the Right Input Gain to between +12.04dB and -120.0dB",
                                             "Please set the Left Output Gain to between +12.04dB and -120.0dB",
                                             "Please set the Right Output Gain to between +12.04dB and -120.0dB"};
    // Indexes 0 to 3 are left and right input, then left and right output; any other index is
    // accepted unchecked.
    if (gain < 0 || gain > 3) return true;
    const double db = ReadGainText(m_gainText[static_cast<size_t>(gain)]);
    // A refused text keeps the old code.
    if (!IsGainInRange(db)) {
        Warn(kMessages[gain]);
        return false;
    }
    // The code is recomputed from the text each time, so "-6.02" stores 512.
    m_gainCode[static_cast<size_t>(gain)] = GainCodeOf(db);
    return true;
}

bool CVelDADialog::OnValueGainKillFocus()
{
    const double db = ReadGainText(m_valueText);
    if (!IsGainInRange(db)) {
        Warn(m_frameController ? "Please set the Right Output Gain to between +12.04dB and -120.0dB"
                               : "Please set the exception gain to between +12.04dB and -120.0dB");
        return false;
    }
    m_valueCode = GainCodeOf(db);
    return true;
}

std::vector<std::string> CVelDADialog::ValueItems() const
{
    return ValuesOf(TypeOfPosition(m_typePosition));
}

void CVelDADialog::OnExceptionTypeChanged(int position)
{
    // Clamped into the list, so -1 selects the first position.
    position = std::clamp(position, 0, PositionCount() - 1);
    // m_rangeType takes the type being left, read before m_typePosition changes; leaving type 12,
    // the clock rate, keeps the older value.
    if (m_frameController && TypeOfPosition(m_typePosition) != 12) m_rangeType = TypeOfPosition(m_typePosition);
    // With MADI inputs on, positions 3 to 5 are refused and the editor falls back to position 0.
    if (!m_frameController && m_madiInputs && position >= 3 && position <= 5) {
        Warn("Secondary bus not available when MADI is selected");
        position = 0;
    }
    m_typePosition = position;
    const int type = TypeOfPosition(position);
    if (IsGainType(type)) {
        m_valueText = "0.0";
        m_valueCode = 1024;
    }
    // Each change resets the value: a gain to 0.0 dB with code 1024, the soft-switch rate to index
    // 10, any other list to its first item.
    m_valueItem = type == 9 ? 10 : 0;
    m_advanced = 1;
}

void CVelDADialog::EditException(const CAddaConfig& e)
{
    // MADI inputs are cleared around the type change so that a stored exception at positions 3 to
    // 5 opens at its own type, not at 0 with a warning.
    const bool madi = m_madiInputs != 0;
    m_madiInputs = 0; // a stored exception loads as it is
    OnExceptionTypeChanged(PositionOfType(e.m_type));
    m_madiInputs = madi ? 1 : 0;
    if (IsGainType(e.m_type)) {
        // An empty text shows 0.0 but keeps the stored code.
        m_valueText = e.m_levelText.empty() ? "0.0" : e.m_levelText;
        m_valueCode = e.m_value;
    } else {
        m_valueItem = e.m_value;
    }
}

bool CVelDADialog::OnEditorOk()
{
    const int type = TypeOfPosition(m_typePosition);
    // A refused gain stops the store, so no exception keeps a code that does not match its text.
    if (IsGainType(type) && !OnValueGainKillFocus()) return false;
    // Ranges are checked only after the gain is accepted; either refusal stores nothing.
    if (!CheckRanges()) return false;
    CAddaConfig e;
    e.m_type = type;
    if (IsGainType(type)) {
        e.m_value = m_valueCode;
        e.m_levelText = m_valueText;
    } else {
        e.m_value = m_valueItem;
    }
    StoreException(e);
    return true;
}

std::string CVelDADialog::ValueName(const CAddaConfig& e) const
{
    // Gains show their stored text; other types show their value's item in the type's list.
    if (IsGainType(e.m_type)) return e.m_levelText;
    return ItemText(ValuesOf(e.m_type), e.m_value);
}

std::string CVelDADialog::TypeName(const CAddaConfig& e) const
{
    // The controller names 0 to 11 by type, 12 as UNKNOWN, 13 and 14 as phase reverses, and others
    // through UnknownText.
    if (m_frameController) {
        static const char* const kPhase[2] = {"IP L Phase Rev", "IP R Phase Rev"};
        if (e.m_type >= 0 && e.m_type <= 11) return kListNames[e.m_type];
        if (e.m_type == 12) return "UNKNOWN";
        if (e.m_type == 13 || e.m_type == 14) return kPhase[e.m_type - 13];
        return UnknownText(e.m_type);
    }
    // A plain frame knows types 0 to 11, 23 and 24 and names them by list position; anything else
    // is UNKNOWN.
    const bool known = (e.m_type >= 0 && e.m_type <= 11) || e.m_type == 23 || e.m_type == 24;
    return known ? kListNames[PositionOfType(e.m_type)] : "UNKNOWN";
}

void CVelDADialog::OnSwapReferenceCards()
{
    // A set m_sendSwap replaces the serial link entirely.
    if (m_sendSwap) {
        m_sendSwap();
        return;
    }
    CScInterface link;
    // The command goes out 250 ms after the link opens from the profile; ClosePort runs whether or
    // not the link opened.
    if (link.OpenLinkFromProfile(false)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        link.SendString(".#E4\r");
    }
    link.ClosePort();
}

} // namespace frames
