/*
 * Implements the upload command. After a yes/no confirmation and a save-file chooser, the
 * configuration is fetched into a hidden temporary file beside the chosen path. Any file already
 * at that path is moved aside to a second hidden sibling, and the fetched file is renamed into its
 * place and opened as the document. When opening fails, the moved-aside file is renamed back, or
 * the new file is removed when the path was empty before. On success the moved-aside copy is
 * deleted. The document's TransferGuard is held from the fetch to the last return.
 */
#include "link/transfer/UploadCommand.h"

#include "epanels/PanelConversion.h"
#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "model/DaventorDoc.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <unistd.h>
#include <vector>

using namespace epanels;
using namespace fw;
using namespace model;

namespace links {

namespace fs = std::filesystem;

namespace {

// A new, empty file beside `path` with a unique hidden name; empty when none could be made.
std::string MakeSiblingFile(const std::string& path, const char* purpose)
{
    const fs::path target(path);
    // For path "/cfg/a.klw" and purpose "upload" the pattern is "/cfg/.a.klw.uploadXXXXXX";
    // keeping the file in the same folder lets the later renames stay within one directory.
    std::string pattern =
        (target.parent_path() / ("." + target.filename().string() + "." + purpose + "XXXXXX")).string();
    // mkstemp replaces the six X's in place, so it needs a writable, NUL-terminated copy of the
    // pattern.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // mkstemp creates the file, so the name is reserved on disk before anyone uses it.
    int fd = mkstemp(buffer.data());
    if (fd < 0) return {};
    ::close(fd);
    return buffer.data();
}

} // namespace

std::string ProposeUploadFileName(const CDaventorDoc& document)
{
    if (!document.GetPathName().empty()) return document.GetPathName();
    // For the title "My Rack #2" the first 8 characters are "My Rack ", the cut at the blank
    // leaves "My", and the result is "My.klw".
    std::string name = document.GetTitle().substr(0, 8);
    auto cut = name.find_first_of(" #%;/\\");
    if (cut != std::string::npos) name.resize(cut);
    return name + ".klw";
}

bool UploadConfiguration(CDaventorDoc& document, const ConfigFetcher& fetch)
{
    // Declining returns before anything is chosen or written.
    if (fw::MessageBox("Current configuration will be lost, are you sure?", fw::Buttons::YesNo, fw::Icon::Question) !=
        fw::Answer::Yes)
        return false;

    fw::Profile& profile = fw::Profile::Default();
    const std::string savedFolder = profile.GetString("File Paths", "Save File", "");
    fw::FileRequest request;
    request.save = true;
    request.defaultExtension = "klw";
    request.filter = "Config Files (*.klw)|*.klw|All Files (*.*)|*.*||";
    request.overwritePrompt = true;
    request.initialName = ProposeUploadFileName(document);
    request.initialFolder = fw::StartFolder(savedFolder, document.GetPathName());
    std::optional<std::string> chosen = fw::GetFileChooser().ChooseFile(request);
    if (!chosen || chosen->empty()) return false;
    const std::string path = *chosen;
    // The folder is stored only when none was stored yet; a path without '/' stores nothing.
    if (savedFolder.empty()) {
        auto slash = path.rfind('/');
        if (slash != std::string::npos) profile.WriteString("File Paths", "Save File", path.substr(0, slash));
    }

    CDaventorDoc::TransferGuard busy(document);
    std::string fetched;
    std::string backup;
    try {
        fetched = MakeSiblingFile(path, "upload");
        if (fetched.empty()) {
            fw::MessageBox("Unable to create a file beside " + path, fw::Buttons::Ok, fw::Icon::Error);
            return false;
        }
        // An empty fetcher counts as a failure. The fetcher reports its own errors, so only the
        // temporary file is removed here.
        if (!fetch || !fetch(fetched)) {
            std::remove(fetched.c_str());
            return false;
        }

        // The chosen file steps aside rather than being overwritten, so it comes back if the upload will not open.
        std::error_code error;
        // If the existence check itself fails, the error_code overload gives false and the path is
        // treated as vacant.
        if (fs::exists(path, error)) {
            backup = MakeSiblingFile(path, "previous");
            if (backup.empty() || std::rename(path.c_str(), backup.c_str()) != 0) {
                if (!backup.empty()) std::remove(backup.c_str());
                std::remove(fetched.c_str());
                fw::MessageBox("Unable to replace " + path, fw::Buttons::Ok, fw::Icon::Error);
                return false;
            }
        }
        if (std::rename(fetched.c_str(), path.c_str()) != 0) {
            std::remove(fetched.c_str());
            // Puts the previous file back after the fetched file could not take its place.
            if (!backup.empty()) std::rename(backup.c_str(), path.c_str());
            fw::MessageBox("Unable to replace " + path, fw::Buttons::Ok, fw::Icon::Error);
            return false;
        }
        // Cleared so the exception handler does not delete the file that now sits at the chosen
        // path.
        fetched.clear();

        // The document's own loader checks the file; on failure it keeps the document as it was.
        if (!document.OnOpenDocument(path, ConvertPanelToEPanel)) {
            // Gives back the previous file, or removes the new one when the path held nothing
            // before.
            if (!backup.empty())
                std::rename(backup.c_str(), path.c_str());
            else
                std::remove(path.c_str());
            return false;
        }
        if (!backup.empty()) std::remove(backup.c_str());
        return true;
    } catch (const std::exception&) {
        if (!fetched.empty()) std::remove(fetched.c_str());
        // The backup is renamed back only when the path is vacant, so it never replaces a file
        // there.
        if (!backup.empty() && !fs::exists(path)) std::rename(backup.c_str(), path.c_str());
        return false;
    }
}

} // namespace links
