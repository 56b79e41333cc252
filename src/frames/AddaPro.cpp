/*
 * Edits an audio converter frame's advanced audio page. OnInitDialog splits the frame's audio list
 * into six fixed settings, five monitor values, two flags and the exceptions; only the exceptions
 * stay in the base class's list, because FirstException is 0. While the page is open, the editor
 * and the exception list work on those members alone. OnKillActive then writes the whole frame
 * list again in a fixed order: settings, monitors, the click-free entry, an optional reset-shuffle
 * entry, then the exceptions. The item tables give the text for each stored value, and the gain
 * helpers convert between headphone gain list positions and stored gain values.
 */
#include "frames/AddaPro.h"

#include "framework/Prompt.h"
#include "model/Frame.h"

using namespace fw;
using namespace model;
using namespace util;

namespace frames {

namespace {
void Warn(const std::string& text)
{
    fw::MessageBox(text, fw::Buttons::Ok, fw::Icon::Warning);
}

// Names for the type column of the exception list, indexed by type; TypeName uses these, not
// kTypeNames.
const char* const kListNames[CAddaPro::kTypes] = {
    "Reference", "Rate", "Phase", "Softswitch", "IP ADC Alignment", "OP DAC Alignment", "IP Softswitch/Bypass"};

// The setting types of list positions 6 to 11, after the six settings.
constexpr int kMonitorTypes[CAddaPro::kMonitors] = {10, 11, 12, 13, 14};

// True when the range starts on a block boundary and spans whole blocks. With block 16, the range
// 17-32 passes, because 16 % 16 and 16 % 16 are both 0, while 1-20 fails on its length of 20.
bool WholeBlocks(int first, int last, int block)
{
    return (first - 1) % block == 0 && (last - first + 1) % block == 0;
}
} // namespace

const char* const CAddaPro::kTypeNames[kTypes] = {"Reference",        "Output Rate",      "Phase Change",
                                                  "Softswitch/Crash", "IP ADC Alignment", "OP DAC Alignment",
                                                  "IP Bypass"};

std::vector<std::string> CAddaPro::SettingItems(int setting)
{
    switch (setting) {
    case 0:
        return {"Audio", "Video", "Free Running"};
    case 1:
        return {"48kHz", "96kHz"};
    case 2:
        return {"Off", "On"};
    case 3:
        return {"Bypass/Crash", "Instant", "Fast", "Medium", "Slow"};
    default:
        return {"18dB", "21dB", "24dB"};
    }
}

std::vector<std::string> CAddaPro::MonitorItems(int monitor)
{
    // The first three monitors choose what they follow. The two gains list 129 items: "0dB", then
    // "-1dB" to "-127dB", then "Mute" at position 128, which is kMuteGain.
    if (monitor < 3) return {"Follows Input Monitor", "Follows Output Monitor"};
    std::vector<std::string> gains;
    for (int db = 0; db < kMuteGain; ++db)
        gains.push_back(db == 0 ? "0dB" : "-" + std::to_string(db) + "dB");
    gains.emplace_back("Mute");
    return gains;
}

std::vector<std::string> CAddaPro::ValuesOf(int type)
{
    switch (type) {
    case 0:
        return {"Audio", "Video", "Free Running"};
    case 1:
        return {"48kHz", "96kHz"};
    case 2:
        return {"Off", "On", "Left", "Right"};
    case 3:
        return {"Bypass", "Instant", "Fast", "Medium", "Slow"};
    case 4:
    case 5:
        return {"18dB", "21dB", "24dB"};
    case 6:
        return {"Bypass", "Softswitch"};
    default:
        return {};
    }
}

void CAddaPro::OnInitDialog()
{
    if (!m_frame) return;
    m_settings.fill(0);
    m_monitors.fill(0);
    m_inFirst = m_inLast = m_outFirst = m_outLast = 1;
    m_editing = 0;
    // Called before m_advanced is reset, because it sets advanced as a side effect.
    OnExceptionTypeChanged(0);
    m_advanced = 0;
    m_list.clear();
    const auto& list = m_frame->m_audioExceptions;
    // A list of five entries or fewer holds no settings, so every member keeps the reset values
    // above.
    if (list.size() <= 5) return;
    for (int i = 0; i < kSettings; ++i)
        m_settings[static_cast<size_t>(i)] = list[static_cast<size_t>(i)].m_value;
    // The first six entries are read as settings by position, whatever their type. Each later
    // entry is sorted by type: 0-8 are exceptions and turn advanced on, 10-12 are monitor
    // positions stored as they are, and 13-14 are gains. Types with no branch here are not kept,
    // so the rewrite in OnKillActive drops them.
    for (size_t i = kSettings; i < list.size(); ++i) {
        const CAddaConfig& e = list[i];
        if (e.m_type >= 0 && e.m_type <= 8) {
            m_list.push_back(e);
            m_advanced = 1;
        } else if (e.m_type == 9) {
            m_resetShuffle = 1;
        } else if (e.m_type >= 10 && e.m_type <= 12) {
            m_monitors[static_cast<size_t>(e.m_type - 10)] = e.m_value;
        } else if (e.m_type == 13 || e.m_type == 14) {
            // A stored gain of 249 gives position (255 - 249) / 2 = 3, which reads "-3dB"; a
            // stored 0 gives the Mute position.
            m_monitors[static_cast<size_t>(e.m_type - 10)] = GainPositionOf(e.m_value);
        } else if (e.m_type == 15 && e.m_value == 1) {
            m_clickFree = 1;
        }
    }
}

bool CAddaPro::OnKillActive()
{
    if (!m_frame || !m_initialised) return true;
    std::vector<CAddaConfig> list;
    auto add = [&](int type, int value) {
        CAddaConfig e;
        e.m_type = type;
        // Only the low 16 bits of each value are stored.
        e.m_value = value & 0xFFFF;
        list.push_back(e);
    };
    for (int i = 0; i < kSettings; ++i)
        add(i, m_settings[static_cast<size_t>(i)]);
    for (int i = 0; i < kMonitors; ++i) {
        const int position = m_monitors[static_cast<size_t>(i)];
        // Gain positions go back to stored values: position 3 gives 255 - 6 = 249, and Mute gives
        // 0.
        add(kMonitorTypes[i], i < 3 ? position : GainValueOf(position));
    }
    add(15, m_clickFree ? 1 : 0);
    if (m_resetShuffle) add(9, 1);
    // Exceptions come last, after the fixed entries that OnInitDialog reads back by position and
    // type.
    list.insert(list.end(), m_list.begin(), m_list.end());
    m_frame->m_audioExceptions = list;
    return true;
}

void CAddaPro::OnExceptionTypeChanged(int type)
{
    // An out-of-range type keeps the current type and ranges but still resets the value item.
    if (type >= 0 && type < kTypes) {
        m_type = type;
        // Reference uses both ranges, IP ADC alignment and IP bypass use only inputs, and every
        // other type uses only outputs.
        m_inputRange = type == 0 || type == 4 || type == 6;
        m_outputRange = type != 4 && type != 6;
    }
    m_valueItem = 0;
    m_advanced = 1;
}

void CAddaPro::EditException(const CAddaConfig& e)
{
    OnExceptionTypeChanged(e.m_type);
    m_valueItem = e.m_value;
}

bool CAddaPro::OnEditorOk()
{
    if (!CheckRanges()) return false;
    const char* refusal = nullptr;
    // Reference ranges must span whole blocks of 16 inputs and 32 outputs; type 1 ranges must span
    // whole blocks of 8 outputs.
    if (m_type == 0 && !WholeBlocks(m_inFirst, m_inLast, 16))
        refusal = "Reference must be specified in blocks of 16 inputs (eg 1-16,17-32...)";
    else if (m_type == 0 && !WholeBlocks(m_outFirst, m_outLast, 32))
        refusal = "Reference must be specified in blocks of 32 outputs (eg 1-32,33-64...)";
    else if (m_type == 1 && !WholeBlocks(m_outFirst, m_outLast, 8))
        refusal = "Reference must be specified in blocks of 8 outputs (eg 1-8,9-16...)";
    if (refusal) {
        Warn(refusal);
        return false;
    }
    CAddaConfig e;
    e.m_type = m_type;
    e.m_value = m_valueItem;
    StoreException(e);
    return true;
}

std::string CAddaPro::TypeName(const CAddaConfig& e) const
{
    return e.m_type >= 0 && e.m_type < kTypes ? kListNames[e.m_type] : "UNKNOWN";
}

std::string CAddaPro::ValueName(const CAddaConfig& e) const
{
    // Value 2 of type 1 has a name of its own that ValuesOf does not list.
    if (e.m_type == 1 && e.m_value == 2) return "Follow AES";
    return ItemText(ValuesOf(e.m_type), e.m_value);
}

} // namespace frames
