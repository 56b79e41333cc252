// Live-update differences: whole sections compared against golden files, the file-set check, and the stored copy
// taking over only what was compared.
#include "controller/SetupDifferences.h"
#include "link/ports/PortNotify.h"
#include "model/DaventorDoc.h"
#include "support/TempDir.h"

#include "framework/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace controller;
using namespace fw;
using namespace links;
using namespace model;

namespace fs = std::filesystem;

namespace {

const fs::path kData = fs::path(DAVENTOR_TEST_DATA) / "controller";

std::string Read(const fs::path& path)
{
    std::string text;
    fw::ReadBinaryFile(path, text);
    return text;
}

void Write(const fs::path& path, const std::string& text)
{
    ASSERT_TRUE(fw::WriteBinaryFile(path, text)) << path;
}

// A copy of a fixture's two folders that a test may change.
struct Folders
{
    explicit Folders(const std::string& fixture)
    {
        fs::copy(kData / fixture / "stored", stored);
        fs::copy(kData / fixture / "new", fresh);
    }
    daventor_test::TempDir dir;
    fs::path stored = dir.Path() / "SITE";
    fs::path fresh = dir.Path() / "SITE" / "Differences";
    fs::path kdf = fresh / "Differences.kdf";
};

struct CountingBar : IProgressBar
{
    void SetPos(int position) override { last = position; }
    int last = -1;
};

} // namespace

class SetupDifferencesGolden : public ::testing::TestWithParam<std::pair<const char*, int>>
{
};

TEST_P(SetupDifferencesGolden, WholeSectionsAreComparedKeyByKey)
{
    const auto [fixture, expected] = GetParam();
    Folders folders(fixture);
    CountingBar bar;
    EXPECT_EQ(WriteSetupDifferences(folders.stored.string(), folders.fresh.string(), folders.kdf.string(), &bar),
              expected);
    EXPECT_EQ(Read(folders.kdf), Read(kData / fixture / "Differences.kdf"));
    EXPECT_EQ(bar.last, 100);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, SetupDifferencesGolden,
                         ::testing::Values(std::pair{"differences_servers", 10}, std::pair{"differences_devices", 4}),
                         [](const auto& testCase) { return std::string(testCase.param.first).substr(12); });

TEST(SetupDifferences, IdenticalSetsGiveOnlyTheCommit)
{
    Folders folders("differences_devices");
    for (const char* name : {"Router01.ini", "Panel01.ini", "Panel05.ini"})
        fs::copy_file(folders.stored / name, folders.fresh / name, fs::copy_options::overwrite_existing);
    EXPECT_EQ(WriteSetupDifferences(folders.stored.string(), folders.fresh.string(), folders.kdf.string(), nullptr), 0);
    EXPECT_EQ(Read(folders.kdf), ".&COMMIT\r\n.&DATABASE\r\n");
}

TEST(SetupDifferences, ChangedFileSetsAreRefusedBeforeAnythingIsWritten)
{
    struct Case
    {
        const char* name;
        void (*change)(const fs::path& fresh);
        int result;
    };
    const Case cases[] = {
        {"router added", [](const fs::path& f) { Write(f / "Router02.ini", "[General]\r\n"); }, -1},
        {"panel removed", [](const fs::path& f) { fs::remove(f / "Panel05.ini"); }, -2},
        {"router moved", [](const fs::path& f) { fs::rename(f / "Router01.ini", f / "Router04.ini"); }, -3},
        {"panel moved", [](const fs::path& f) { fs::rename(f / "Panel05.ini", f / "Panel06.ini"); }, -3},
        {"binary panel added", [](const fs::path& f) { Write(f / "Panel09.bin", "x"); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folders folders("differences_devices");
        c.change(folders.fresh);
        EXPECT_EQ(CheckSetupFileSets(folders.stored.string(), folders.fresh.string()), c.result);
        const int written =
            WriteSetupDifferences(folders.stored.string(), folders.fresh.string(), folders.kdf.string(), nullptr);
        EXPECT_EQ(written < 0 ? written : 0, c.result);
        EXPECT_EQ(fs::exists(folders.kdf), c.result == 0);
    }
}

TEST(SetupDifferences, StoredCopyTakesOverOnlyTheComparedFiles)
{
    Folders folders("differences_devices");
    ASSERT_GE(WriteSetupDifferences(folders.stored.string(), folders.fresh.string(), folders.kdf.string(), nullptr), 0);
    CDaventorDoc doc;
    doc.MarkAddressChanged(5, 1);
    doc.MarkSourcesChanged(1);
    const std::string oldBinary = Read(folders.stored / "Panel07.bin");
    const std::string newRouter = Read(folders.fresh / "Router01.ini");

    EXPECT_EQ(ReplaceSetupFiles(doc, folders.fresh.string(), folders.stored.string()), 5);
    EXPECT_EQ(Read(folders.stored / "Router01.ini"), newRouter);
    // The binary panel image never travelled as keys: the stored copy keeps what the controller has.
    EXPECT_EQ(Read(folders.stored / "Panel07.bin"), oldBinary);
    EXPECT_FALSE(fs::exists(folders.fresh));
    EXPECT_FALSE(fs::exists(folders.stored / "Differences.kdf"));
    EXPECT_FALSE(doc.DownloadChanges().AnyChanged());
}

TEST(SetupDifferences, ChangeFlagsStayWhenAFileCouldNotMove)
{
    Folders folders("differences_devices");
    // A folder where the stored file should be: the rename cannot replace it.
    fs::remove(folders.stored / "Panel05.ini");
    fs::create_directory(folders.stored / "Panel05.ini");
    CDaventorDoc doc;
    doc.MarkAddressChanged(5, 1);
    EXPECT_EQ(ReplaceSetupFiles(doc, folders.fresh.string(), folders.stored.string()), 4);
    EXPECT_TRUE(doc.DownloadChanges().AnyChanged());
    EXPECT_TRUE(fs::exists(folders.fresh / "Panel05.ini"));
}
