// Every panel model of the shipped catalogue, made through the panel list's windows, exported and imported
// again, and compiled into its image block.
#include "compile/image/ControllerImage.h"
#include "compile/image/ImageBlocks.h"
#include "compile/image/ImageWriter.h"
#include "epanels/EPanelTosk.h"
#include "epanels/PanelConversion.h"
#include "frames/DeviceCatalogue.h"
#include "framework/Profile.h"
#include "model/DaventorDoc.h"
#include "model/Panel.h"
#include "model/PanelTypes.h"
#include "model/RoutingRecords.h"
#include "panels/PanelDlg.h"
#include "panels/PanelFiles.h"
#include "panels/ui/PanelWindows.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedFileChooser.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace compile;
using namespace epanels;
using namespace fw;
using namespace model;
using namespace panels;

namespace {

using Bytes = std::vector<uint8_t>;

struct Outcome
{
    int type;                // the catalogue's type, the one its family has in the panel type table
    const char* imported;    // the model an import gives (classic panels arrive converted); empty: refused
    const char* familyBlock; // a model whose image block this one's equals but for its name; empty: none
};

// The shipped "Panels" models.
const std::map<std::string, Outcome> kOutcomes{
    {"Brenik", {1, "", ""}},
    {"Jastel", {3, "JastelE", ""}},
    {"BrenikA", {4, "", ""}},
    {"Lurrin", {5, "", "Jastel"}},
    {"Dorrin", {6, "DorrinE", ""}},
    {"Kemrow", {8, "KemrowE", ""}},
    {"Morvel", {9, "MorvelE", ""}},
    {"Rendal", {11, "TevrinE", "Tevrin"}},
    {"Tevrin", {11, "TevrinE", ""}},
    {"Nestra", {12, "NestraE", ""}},
    {"CalvitA", {6, "DorrinE", "Kemrow"}},
    {"Tamsel", {14, "TamselE", ""}},
    {"Olbrin", {16, "OlbrinE", ""}},
    {"Elbric-32", {17, "Garrik", ""}},
    {"Elbric-24", {17, "Garrik", "Elbric-32"}},
    {"Elbric-48", {19, "HollinE", ""}},
    {"Pelwin", {11, "TevrinE", "Tevrin"}},
    {"JastelA", {21, "JastelE", ""}},
    {"LurrinA", {22, "", "JastelA"}},
    {"Ivrel", {23, "IvrelE", ""}},
    {"Sorvin", {11, "TevrinE", "Tevrin"}},
    {"TamselE", {24, "TamselE", ""}},
    {"Garrik", {25, "Garrik", ""}},
    {"HollinE", {26, "HollinE", ""}},
    {"IvrelE", {28, "IvrelE", ""}},
    {"DorrinE", {29, "DorrinE", ""}},
    {"KemrowE", {30, "KemrowE", ""}},
    {"OlbrinE", {31, "OlbrinE", ""}},
    {"MorvelE", {32, "MorvelE", ""}},
    {"TevrinE", {33, "TevrinE", ""}},
    {"JastelE", {34, "JastelE", ""}},
    {"FennowE", {35, "FennowE", ""}},
    {"NestraE", {36, "NestraE", ""}},
};

Bytes ClassicBlock(CDaventorDoc& doc, CPanel panel, const std::string& model)
{
    panel.model = model;
    Bytes buffer(65536);
    ImageWriter out(buffer.data(), static_cast<int>(buffer.size()));
    AppendImageBlock(doc, panel, out);
    buffer.resize(static_cast<size_t>(out.Position()));
    // The trailer ends with "PN", the model name and a zero byte.
    return Bytes(buffer.begin(), buffer.end() - static_cast<std::ptrdiff_t>(model.size() + 3));
}

class CatalogueModelsWindowTest : public ::testing::Test
{
protected:
    CatalogueModelsWindowTest()
    {
        fw::Profile profile(sandbox.ProfilePath());
        EXPECT_TRUE(frames::catalogue::Seed(profile));
    }

    // A document of the generation with every level in use and a few names.
    static std::unique_ptr<CDaventorDoc> MakeDoc(float generation)
    {
        auto doc = std::make_unique<CDaventorDoc>();
        doc->SetRouterVersion(generation);
        for (int i = 0; i < CDaventorDoc::kLevelCount; ++i) {
            CLevel* level = doc->AddLevel();
            level->m_name = "L" + std::to_string(i + 1);
            level->m_enabled = 1;
        }
        for (int i = 0; i < 12; ++i) {
            doc->AddSource()->m_name = "SRC" + std::to_string(i + 1);
            doc->AddDestination()->m_name = "DST" + std::to_string(i + 1);
        }
        return doc;
    }

    // Makes the model of the chooser's item through the list's New button and the New Panel window.
    static CPanel* MakeThroughWindows(CDaventorDoc& doc, PanelListDialog& list, int item)
    {
        list.runChooser = [item](CNewPanel& chooser) {
            NewPanelDialog window(chooser, nullptr);
            window.findChild<QComboBox*>("panelTypeCombo")->setCurrentIndex(item);
            window.accept();
            return window.result() == QDialog::Accepted;
        };
        list.runSheet = [](CPanelSheet&) { return true; };
        const size_t before = doc.Panels().size();
        list.findChild<QPushButton*>("newButton")->click();
        return doc.Panels().size() == before + 1 ? doc.Panels().back().get() : nullptr;
    }

    // Exports the panel through the list's Export button and reads the file back through Import: the imported
    // record, or null when the import refused it.
    CPanel* ExportAndImport(CDaventorDoc& doc, PanelListDialog& list, const CPanel* panel, const std::string& file)
    {
        auto* rows = list.findChild<QListWidget*>("panelList");
        const auto& items = list.Model().Items();
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i] == panel) rows->setCurrentRow(static_cast<int>(i));
        daventor_test::ScriptedFileChooser files;
        files.ExpectFile(dir.File(file)).ExpectFile(dir.File(file));
        list.findChild<QPushButton*>("exportButton")->click();
        const size_t before = doc.Panels().size();
        list.findChild<QPushButton*>("importButton")->click();
        return doc.Panels().size() == before + 1 ? doc.Panels().back().get() : nullptr;
    }

    daventor_test::ProfileSandbox sandbox;
    daventor_test::TempDir dir;
};

TEST_F(CatalogueModelsWindowTest, EveryModelIsMadeExportedImportedAndCompiledAsItsFamily)
{
    for (const float generation : {8.0f, 10.0f}) {
        const std::vector<std::string> models = frames::catalogue::ReadList("Panels", 100);
        ASSERT_EQ(models.size(), kOutcomes.size());
        const std::unique_ptr<CDaventorDoc> probeDoc = MakeDoc(generation);
        CNewPanel probe(*probeDoc);
        probe.OnInitDialog();
        const int count = static_cast<int>(probe.items.size());
        EXPECT_EQ(count, generation == 10.0f ? 12 : static_cast<int>(models.size()));
        for (int item = 0; item < count; ++item) {
            const std::unique_ptr<CDaventorDoc> owner = MakeDoc(generation);
            CDaventorDoc& doc = *owner;
            PanelListDialog list(doc, nullptr);
            daventor_test::ScriptedPrompter prompts;
            CPanel* made = MakeThroughWindows(doc, list, item);
            ASSERT_NE(made, nullptr) << probe.items[static_cast<size_t>(item)].label;
            const std::string model = made->model;
            SCOPED_TRACE(model + " at generation " + std::to_string(generation));
            if (generation != 10.0f) {
                EXPECT_EQ(model, models[static_cast<size_t>(item)]) << "the chosen model";
            }
            ASSERT_TRUE(kOutcomes.count(model));
            const Outcome& outcome = kOutcomes.at(model);
            EXPECT_EQ(made->typeCode, outcome.type);

            // Its image block: the E-series Tosk block, or the classic block of its family's form.
            if (panel_type::IsESeries(made->typeCode)) {
                Bytes buffer(kImageBufferSize);
                ImageWriter out(buffer.data(), static_cast<int>(buffer.size()));
                CPanel copy = *made;
                ASSERT_EQ(AppendToskImage(doc, copy, out, EPanelToskWriters()), 1);
                EXPECT_EQ(buffer[1], outcome.type);
                EXPECT_EQ(buffer[10], 6);
            } else {
                const Bytes block = ClassicBlock(doc, *made, model);
                // The Brenik form puts five bytes between the frame use and the type.
                EXPECT_EQ(block[model == "Brenik" ? 6 : 1], outcome.type);
                if (*outcome.familyBlock) {
                    EXPECT_EQ(block, ClassicBlock(doc, *made, outcome.familyBlock));
                }
            }

            CPanel expected;
            const bool classic = panel_type::IsClassic(made->typeCode);
            if (classic && *outcome.imported) {
                ASSERT_TRUE(ConvertPanelToEPanel(*made, expected, &doc));
            }
            if (!*outcome.imported) prompts.Expect("Cannot import panel type with automatic conversion");
            CPanel* imported = ExportAndImport(doc, list, made, model + ".pan");
            if (!*outcome.imported) {
                EXPECT_EQ(imported, nullptr);
                continue;
            }
            ASSERT_NE(imported, nullptr);
            EXPECT_EQ(imported->model, outcome.imported);
            if (classic) {
                // The keys as the conversion carries them over.
                EXPECT_EQ(imported->keyCount, expected.keyCount);
                EXPECT_EQ(imported->keyType, expected.keyType);
                EXPECT_EQ(imported->keyValue, expected.keyValue);
                EXPECT_EQ(imported->keyValue2, expected.keyValue2);
                EXPECT_EQ(imported->keyText, expected.keyText);
                EXPECT_EQ(imported->keyLegend, expected.keyLegend);
            } else {
                // Everything the record's stream carries, keys included.
                imported->address = made->address;
                EXPECT_EQ(WritePanelFileBytes(doc, *imported), WritePanelFileBytes(doc, *made));
            }
        }
    }
}

} // namespace
