// Imports any bytes as a panel export file (".pan") into the sample document through the panel list's Import
// command, as the user would. A panel that was taken must then write its own settings, and save, reopen and compile
// with the document.
#include "FuzzSupport.h"

#include "compile/image/ControllerImage.h"
#include "compile/image/ImageBlocks.h"
#include "epanels/EPanelTosk.h"
#include "epanels/PanelConversion.h"
#include "model/DaventorDoc.h"
#include "panels/PanelDlg.h"
#include "panels/PanelFiles.h"
#include "util/tosk/ToskObject.h"

using namespace compile;
using namespace epanels;
using namespace fw;
using namespace model;
using namespace util;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Init();

    const auto path = fuzz::Scratch() / "input.pan";
    fuzz::WriteFile(path, data, size);
    fuzz::Chooser().path = path.string();
    CDaventorDoc doc;
    fuzz::BuildSampleDocument(doc);
    const size_t before = doc.Panels().size();
    panels::CPanelDlg list(doc, {}, {});
    list.OnInitDialog();
    panels::OnImportPanel(list); // classic panels become E-series panels on import, as in the program
    fuzz::Chooser().path.clear();
    if (doc.Panels().size() == before) return 0;
    // The imported panel's own settings as the E-series panel file export writes them.
    CToskObject settings;
    WritePanelToskConfig(EPanelToskWriters(), *doc.Panels().back(), settings);

    const std::vector<uint8_t> saved = doc.StoreToBytes();
    const auto savedPath = fuzz::Scratch() / "imported.klw";
    fuzz::WriteFile(savedPath, saved.data(), saved.size());
    CDaventorDoc reopened;
    if (!reopened.OnOpenDocument(savedPath.string(), ConvertPanelToEPanel))
        fuzz::Fail("a document with an imported panel does not open");
    std::vector<uint8_t> image;
    BuildImage(reopened, image, EPanelToskWriters());
    return 0;
}
