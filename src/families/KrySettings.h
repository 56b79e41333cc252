#pragma once
// The settings of a Kry router frame as its configuration page keeps them in the frame record: the frame's ADDA
// list holds the page's settings as entries named "Defaults" followed by the exceptions, and the frame's option
// lines hold the network settings ("GorseDevice=1\n", "TallyMode=27\n", "ForceIPConfig=1\n", "BaseIPAddress=",
// "SubnetMask=", "BroadcastAddress=", "GatewayAddress=", each ending in a line feed).
//
// CKryPageModel is the page without its window: it loads from a frame, holds the working values and the exception
// list, applies the page's rules, and stores back into the frame.

#include <array>
#include <string>
#include <vector>

#include "model/AddaConfig.h"

namespace model {
class CFrame;
}

namespace families {

inline constexpr int kKrySettingTypes = 41;
inline constexpr const char* kKryDefaultsName = "Defaults";

// The name of a setting type 0..40 without its padding; "Unknown" for any other code.
std::string KrySettingTypeName(int type);
// The list row texts of an exception entry.
std::string KrySettingValueText(int type, int value);
std::string KryRangeText(const std::vector<model::CRange>& ranges);

// Which ranges and values an exception type 20..40 offers.
struct KryExceptionKind
{
    std::vector<std::string> values;
    bool hasInput = false;
    bool hasOutput = false;
};
KryExceptionKind KryExceptionKindOf(int type);

// The option-line keys the page owns. Any other line of the frame is left as it is when the page stores.
bool IsKryPageOptionLine(const std::string& line);

struct KryTimingPlane
{
    int reference = 0;
    int format = 0;
    int switchPoint = 0;
    int offset = 10;
    bool operator==(const KryTimingPlane&) const = default;
};

// The offset choice (index into the "Manual", "625", ... list) that an offset value selects; 0 for "Manual".
int KryOffsetChoiceFor(int offset);
// For a choice above 0: its offset, its reference and whether it warns about 60 Hz.
struct KryOffsetPreset
{
    int offset;
    int reference;
    bool warns60Hz;
};
KryOffsetPreset KryOffsetPresetFor(int choice);
inline constexpr const char* kKry60HzWarning =
    "50 & 60 Hz References cannot be used simultaneously!\n60P VI switching is not guaranteed to be deterministic.";

// The page's working values: what it shows and what it writes into the frame.
struct KryPageValues
{
    int redundantControl = 0;
    int redundantXpts = 0;
    int psuBricks = 0;
    int monitorCard = 0;
    int monitorCardType = 0;
    int realOutputs = 0;
    int monitorOutputs = 0;
    int shownPlane = 0;
    int reference = 0;
    int switchPoint = 0;
    int offsetChoice = 0;
    int manualOffset = 10;
    int format = 0;
    int defaultTimingPlane = 0;
    int inputEqualisation = 0;
    int outputReclocking = 0;
    int autoBypass = 0;
    int disable177 = 0;
    int forceOutputStd = 0;
    int outputSlewRate = 0;
    bool useAdvanced = false;
    bool useGorse = false;
    bool forceIp = false;
    std::string baseIp = "192.168.0.1";
    std::string subnetMask = "255.255.255.0";
    std::string broadcastAddress = "192.168.0.255";
    std::string gatewayAddress = "192.168.0.255";
    int ipFrameType = 0;
    std::array<KryTimingPlane, 4> planes{};
    std::vector<model::CAddaConfig> exceptions;
};

class CKryPageModel : public KryPageValues
{
public:
    // Fills the frame's Kry defaults when its ADDA list is empty (a new Kry frame).
    static void FillFrameDefaults(model::CFrame& frame);

    // Reads the page's values from the frame; the frame itself is left as it is.
    void Load(model::CFrame& frame);
    // Writes every value of the page: its "Defaults" entries, exceptions and option lines (a new frame).
    void Store(model::CFrame& frame);
    // Writes only what differs from what Load read: a frame that the user looked at and left unchanged keeps
    // every entry and line it held, and lines it never had (the tally mode, an address) are not added for it.
    // Runs once, on OK, on the frame as Load found it: a value the user changed and put back is not written.
    void StoreChanges(model::CFrame& frame);
    // Whether StoreChanges would write anything: a value shown differs from what Load read.
    bool HasChanges(const model::CFrame& frame);

    // Timing plane shown (0..3): saves the shown values into the plane shown so far, loads the new one and
    // derives the offset choice; then applies that choice (which may change offset, reference and switch point).
    // True when the choice warns about 60 Hz.
    bool SelectTimingPlane(int plane);
    // Applies an offset choice to the shown plane; true when it warns about 60 Hz.
    bool ApplyOffsetChoice(int choice);
    // Monitor card or type changed: recomputes the monitor and real output counts the page shows.
    void UpdateMonitorOutputs(const model::CFrame& frame) { ComputeMonitorOutputs(frame); }
    // The same, and the choice, its type and the counts go into the frame (when the page is stored).
    void ApplyMonitorCard(model::CFrame& frame);

    // Exception editor. Empty text when the entry was taken, else the message to show.
    std::string CommitException(int row, int typeIndex, int valueIndex, bool inputOn, int inputFrom, int inputTo,
                                bool outputOn, int outputFrom, int outputTo);
    void DeleteException(int row);

private:
    void SaveShownPlane();
    void ComputeMonitorOutputs(const model::CFrame& frame);
    bool MonitorChanged() const;
    bool ForcedIpChanged() const;

    // The values as Load read them and the frame's IP frame type then (the address dialog sets it directly).
    KryPageValues m_loaded;
    int m_loadedIpFrameType = 0;
};

// A dotted IPv4 address of four numbers 0..255; the all-ones address is not valid.
bool IsValidKryIpAddress(const std::string& text);

} // namespace families
