// Reads any bytes as the plain package of a setup read back from a controller: it is unpacked into a scratch
// folder and imported as a new document, as the controller manager's Upload does. Whatever the files claim, the
// import must stay inside its tables, and a document it makes must save and write its setup files again.
#include "FuzzSupport.h"

#include "controller/DocumentSetup.h"
#include "controller/SetupFiles.h"
#include "controller/SetupImport.h"
#include "model/DaventorDoc.h"

#include <filesystem>

using namespace controller;
using namespace fw;
using namespace links;
using namespace model;
using namespace util;

namespace fs = std::filesystem;

namespace {

// Answers the data-recovery question with Yes and everything else the cautious way.
class ImportPrompter : public fuzz::SilentPrompter
{
public:
    fw::Answer Ask(const std::string& text, fw::Buttons buttons, fw::Icon icon) override
    {
        if (buttons == fw::Buttons::YesNo && text.find("data recovery") != std::string::npos) return fw::Answer::Yes;
        return SilentPrompter::Ask(text, buttons, icon);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Init();
    std::vector<uint8_t> bytes(data, data + size);
    if (!CompressBuffer(bytes)) return 0;
    const fs::path parent = fuzz::FreshFolder("import");
    CSetupFiles files;
    files.Attach(bytes.data(), static_cast<int>(bytes.size()));
    if (files.UnpackToDirectory(parent.string()) != CSetupFiles::kOk) return 0;

    static ImportPrompter prompter;
    fw::Prompter* previous = fw::SetPrompter(&prompter);
    std::string error;
    std::unique_ptr<CDaventorDoc> doc = controller::ImportUploadedSetup(files.GetFolder(), error);
    fw::SetPrompter(previous);
    if (!doc) {
        if (error.empty()) fuzz::Fail("an import that made nothing did not say why");
        return 0;
    }
    if (doc->GetRouterVersion() != 8.0f) fuzz::Fail("an imported document is not an Ordel system");
    doc->StoreToBytes();
    const fs::path again = fuzz::FreshFolder("import-again");
    WriteControllerFiles(*doc, again.string(), "3.01", &error, {fuzz::FixedStamp, {}});
    return 0;
}
