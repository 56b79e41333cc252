// Unpacks any bytes as a setup package read back from a controller, into a scratch folder. Nothing may be created
// outside the folder it was given, and nothing there may be a link.
//
// The first input byte chooses the form: even, the rest is a plain package that is compressed here first (so the
// fuzzer works on the package layout); odd, the rest is taken as the compressed bytes a controller sends.
#include "FuzzSupport.h"

#include "controller/SetupFiles.h"

#include <filesystem>

using namespace controller;
using namespace fw;
using namespace model;

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Init();
    if (size < 1) return 0;
    std::vector<uint8_t> bytes(data + 1, data + size);
    if ((data[0] & 1) == 0 && !CompressBuffer(bytes)) return 0;

    const fs::path outer = fuzz::FreshFolder("unpack");
    const fs::path parent = outer / "inside";
    fs::create_directories(parent);
    CSetupFiles files;
    files.Attach(bytes.data(), static_cast<int>(bytes.size()));
    const int code = files.UnpackToDirectory(parent.string());

    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(outer, fs::directory_options::none, error);
         it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (error) fuzz::Fail("cannot walk the scratch folder: " + error.message());
        const fs::path& path = it->path();
        if (fs::is_symlink(it->symlink_status())) fuzz::Fail("the unpack made a link: " + path.string());
        const fs::path relative = path.lexically_relative(parent);
        if (path != parent && (relative.empty() || *relative.begin() == ".."))
            fuzz::Fail("the unpack wrote outside its folder: " + path.string());
    }
    if (code == CSetupFiles::kOk && !fs::is_directory(files.GetFolder()))
        fuzz::Fail("an unpack that succeeded left no folder");
    return 0;
}
