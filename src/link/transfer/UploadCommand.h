#pragma once
// The upload command: replace the open document with the configuration stored on the target. The user names a
// local file, the target's configuration is fetched, and the file is opened as the document.
//
// Nothing is lost on the way: the fetch goes to a temporary file beside the chosen one, the chosen file is
// replaced only once the fetched file has opened as a document, and a failure at any step leaves the open
// document, its modified flag and the file on disk as they were.

#include <functional>
#include <string>

namespace model {
class CDaventorDoc;
}

namespace links {

// Puts the target's configuration file at the given local path; true on success. Reports its own failures.
using ConfigFetcher = std::function<bool(const std::string& localPath)>;

// The file name proposed for the upload: the document's path, else its title cut to 8 characters and then at
// the first of " #%;/\" with ".klw" added.
std::string ProposeUploadFileName(const model::CDaventorDoc& document);

// Asks, lets the user choose the file, fetches and opens it. True when the document now holds the upload.
bool UploadConfiguration(model::CDaventorDoc& document, const ConfigFetcher& fetch);

} // namespace links
