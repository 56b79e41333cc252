// Imports any text as a names CSV file into the sample document. The import takes what it can read and logs the
// rest; whatever it leaves must export, save and reopen.
#include "FuzzSupport.h"

#include "compile/csv/NamesCsv.h"
#include "model/DaventorDoc.h"

using namespace compile;
using namespace fw;
using namespace model;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Init();
    CDaventorDoc doc;
    fuzz::BuildSampleDocument(doc);
    const compile::csv::ImportResult result =
        compile::csv::ImportNamesText(doc, std::string(reinterpret_cast<const char*>(data), size));
    if (result.errors < 0) fuzz::Fail("a negative error count");

    compile::csv::ExportNamesText(doc, compile::csv::ExportSelection{true, true, true, true, true});
    const std::vector<uint8_t> saved = doc.StoreToBytes();
    const auto path = fuzz::Scratch() / "imported.klw";
    fuzz::WriteFile(path, saved.data(), saved.size());
    CDaventorDoc reopened;
    if (!reopened.OnOpenDocument(path.string())) fuzz::Fail("a document after an import does not open");
    return 0;
}
