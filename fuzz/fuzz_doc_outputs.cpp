// Opens any bytes as a KLW file and makes everything a document is turned into: the controller image, the
// assembler listing, the names CSV, the system setup printout and the controller's setup folder (written into
// a scratch folder).
#include "FuzzSupport.h"

#include "compile/csv/NamesCsv.h"
#include "compile/image/ControllerImage.h"
#include "compile/listing/AsmListing.h"
#include "compile/print/SystemSetupPrint.h"
#include "controller/DocumentSetup.h"
#include "epanels/EPanelTosk.h"
#include "model/DaventorDoc.h"

using namespace compile;
using namespace controller;
using namespace epanels;
using namespace fw;
using namespace links;
using namespace model;
using namespace util;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Init();
    CDaventorDoc doc;
    if (!fuzz::OpenInput(doc, data, size)) return 0;

    std::vector<uint8_t> image;
    const int length = BuildImage(doc, image, EPanelToskWriters());
    if (length > static_cast<int>(image.size())) fuzz::Fail("the image is longer than its buffer");

    std::string listing;
    AsmListingOptions listingOptions;
    listingOptions.createdAt = 1'800'000'000;
    BuildAsmListing(doc, listing, EPanelToskWriters(), listingOptions);

    const std::string names =
        compile::csv::ExportNamesText(doc, compile::csv::ExportSelection{true, true, true, true, true});

    compile::print::SetupPrintJob job;
    job.options.sources = job.options.destinations = job.options.connections = job.options.notes = true;
    job.printedAt = 1'800'000'000;
    std::string printout;
    compile::print::PrintSystemSetup(doc, job, nullptr, nullptr, &printout);

    const auto folder = fuzz::FreshFolder("setup");
    std::string error;
    WriteControllerFiles(doc, folder.string(), "3.01", &error, {fuzz::FixedStamp, {}});
    return 0;
}
