#pragma once
// The download of a Kry system: one Tosk text, "FrameConfig.tosk", describing the first Kry frame of the document,
// written beside the program's profile and sent by FTP to each chosen frame controller; then, when asked, each
// controller that received it is asked on its control port to reconfigure (".#01" answered by ".A", then ".#12").
//
// The FTP login comes from the profile ("Communications": "Kry FTP User", "Kry FTP Port") and the settings store
// ("Kry FTP Password"); it is never logged or shown. Files go in binary type so their bytes arrive unchanged. A
// target that fails does not stop the others: the summary names what happened to each.

#include <filesystem>
#include <string>
#include <vector>

namespace model {
class CDaventorDoc;
class CFrame;
} // namespace model
namespace families {
struct KryHardwareData;
}

namespace frames {

inline constexpr const char* kKryConfigFileName = "FrameConfig.tosk";
inline constexpr int kKryControlPort = 3737;

class IKryDownloadProgress
{
public:
    virtual ~IKryDownloadProgress() = default;
    virtual void Update(int percent, const std::string& message) = 0;
};

struct KryDownloadOptions
{
    int controlPort = kKryControlPort;
    int replyWaitMs = 250;
    // Empty: "FrameConfig.tosk" in the folder of the program's profile.
    std::filesystem::path localFile;
};

struct KryTargetResult
{
    std::string address;
    bool sent = false;
    bool reconfigureAsked = false; // Activate was ticked and the file arrived
    bool reconfigured = false;     // the target accepted the poll and was sent the request
    std::string problem;
};

struct KryDownloadResult
{
    bool reachedSummary = false;
    std::vector<KryTargetResult> targets;
    std::string summary;
};

// The first frame of type 48 in the document, or null.
model::CFrame* FindKryFrame(model::CDaventorDoc& doc);

// The whole file text: the marker line and the "Configsettings()" tree. False, with the reason, when the frame's
// router mode needs data that is not there.
bool BuildKryConfigText(const model::CDaventorDoc& doc, const model::CFrame& frame, const std::string& programVersion,
                        const families::KryHardwareData& data, std::string& text, std::string& problem);

// Runs the road from the progress window on, for targets chosen by the user (at most four). Messages go through
// the prompt seam; the summary is shown and returned.
KryDownloadResult RunKryDownload(const model::CDaventorDoc& doc, const model::CFrame& frame,
                                 const std::vector<std::string>& targets, bool activate,
                                 const std::string& programVersion, IKryDownloadProgress* progress,
                                 const KryDownloadOptions& options = {});

} // namespace frames
