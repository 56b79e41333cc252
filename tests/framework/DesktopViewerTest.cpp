// The desktop viewer is started through xdg-open found on PATH; these tests put a stand-in first on PATH.
#include "framework/DesktopViewer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

using namespace fw;

using daventor_test::TempDir;

namespace {

// Replaces PATH for the life of the object.
class PathOverride
{
public:
    // Keeps the old PATH only when one was set, so the destructor can tell an unset PATH from an
    // empty one and return to exactly that state.
    explicit PathOverride(const std::string& path)
    {
        if (const char* old = std::getenv("PATH")) m_old = old;
        ::setenv("PATH", path.c_str(), 1);
    }
    // Runs on scope exit, also when an assertion leaves the test early; two overrides in one scope
    // restore correctly only in reverse order of creation.
    ~PathOverride()
    {
        if (m_old)
            ::setenv("PATH", m_old->c_str(), 1);
        else
            ::unsetenv("PATH");
    }

private:
    std::optional<std::string> m_old;
};

void WriteStandIn(const TempDir& dir, const std::string& script)
{
    const auto file = dir.Write("bin/xdg-open", "#!/bin/sh\n" + script + "\n");
    // owner_all replaces the whole mode with read, write and execute for the owner, so the script
    // can be run; without the execute bit starting it fails.
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
}

} // namespace

TEST(DesktopViewer, HandsTheFileToXdgOpenAsOneArgument)
{
    TempDir dir;
    // A name a shell would split or expand arrives unchanged.
    const auto file = dir.Write("import; $(touch hacked) log.txt", "text");
    // The script saves its first argument and exits 0 only when exactly one argument arrived, so a
    // name split into several arguments makes OpenWithDefaultViewer return a message.
    WriteStandIn(dir, "printf '%s' \"$1\" > \"" + dir.File("seen").string() + "\"; [ $# -eq 1 ]");
    // The temporary bin folder comes first so this script is found before any installed xdg-open.
    PathOverride path(dir.File("bin").string() + ":/usr/bin:/bin");
    EXPECT_EQ(fw::OpenWithDefaultViewer(file.string()), "");
    EXPECT_EQ(dir.Read("seen"), file.string());
    EXPECT_FALSE(std::filesystem::exists(dir.File("hacked")));
}

TEST(DesktopViewer, FailuresSayWhy)
{
    TempDir dir;
    const auto file = dir.Write("import.log", "text");
    {
        WriteStandIn(dir, "exit 3");
        PathOverride path(dir.File("bin").string() + ":/usr/bin:/bin");
        EXPECT_NE(fw::OpenWithDefaultViewer(file.string()).find("no application to open it"), std::string::npos);
    }
    {
        // A PATH holding only a folder that does not exist makes starting xdg-open fail, and the
        // message carries the system's error text.
        PathOverride path(dir.File("nothing here").string());
        EXPECT_EQ(fw::OpenWithDefaultViewer(file.string()), "xdg-open could not be started: No such file or directory");
    }
    // The message has no xdg-open prefix, so a missing file is reported as such and not as a start
    // failure.
    EXPECT_EQ(fw::OpenWithDefaultViewer(dir.File("missing.log").string()), "No such file or directory");
}
