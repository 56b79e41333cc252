// The setup package: packing a folder, the compressed form as the controller reads it, unpacking with its
// checks on untrusted packages, and the read-back check.
#include "controller/SetupFiles.h"
#include "sim/SetupSim.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>

// The address sanitizer's allocation hooks, present only in a sanitized build (the test build).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*)) __attribute__((weak));

using namespace controller;

namespace fs = std::filesystem;
using daventor_test::TempDir;

namespace {

// The explicit length of 10 keeps the leading NUL and every byte after it; built from the literal
// alone, the string would stop at the first byte. Mixing a NUL, a CR LF pair and 0xFF shows that
// packing and unpacking move raw bytes with no text handling.
const std::string kBinary = std::string("\x00\x01\r\n\xff tail", 10);

// Copies each char of the text into a byte vector. The tests use it to build expected buffers for
// VerifyFile and the raw name bytes of a hand-made package record.
std::vector<uint8_t> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

// Counts regular files anywhere below the folder, descending into subfolders. Directories are not
// counted, so a result of 0 means no file was written even where empty folders were made. An empty
// folder gives 0.
size_t FilesUnder(const fs::path& folder)
{
    size_t count = 0;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it)
        count += it->is_regular_file() ? 1 : 0;
    return count;
}

// The largest single allocation made while `body` runs, where the sanitizer reports allocations; -1 elsewhere.
std::atomic<bool> g_watching{false};
// Raised by the malloc hook only while g_watching is set, and reset to 0 at the start of each
// LargestAllocation call.
std::atomic<size_t> g_largest{0};

// The hooks are installed once, on the first call, through the function-local static. If the weak
// sanitizer symbol is null, hooked is false and the result is -1. The free hook does nothing,
// because only the size of each single allocation matters, not how much is live at once.
template <typename F> long long LargestAllocation(F&& body)
{
    static const bool hooked = __sanitizer_install_malloc_and_free_hooks &&
                               __sanitizer_install_malloc_and_free_hooks(
                                   [](const volatile void*, size_t size) {
                                       // Allocations made before or after body, including the test
                                       // framework's own, are not counted.
                                       if (!g_watching) return;
                                       size_t seen = g_largest;
                                       // On failure compare_exchange_weak reloads seen, so the
                                       // loop ends once the stored value is at least size. A
                                       // concurrent allocation on another thread can therefore
                                       // never lower the recorded largest.
                                       while (size > seen && !g_largest.compare_exchange_weak(seen, size)) {
                                       }
                                   },
                                   [](const volatile void*) {}) != 0;
    // Resetting before each body keeps one case's largest allocation from carrying into the next
    // case.
    g_largest = 0;
    g_watching = true;
    body();
    g_watching = false;
    // Without the hooks the caller gets -1 and skips its bound check rather than reading a
    // meaningless 0.
    return hooked ? static_cast<long long>(g_largest.load()) : -1;
}

} // namespace

// Packs a folder, reads the compressed form the way the controller would, checks the layout of the
// plain package, then unpacks it with a second object into a new folder.
TEST(SetupFilesTest, PackedFolderInflatesToTheSameFilesAndUnpacksBack)
{
    TempDir dir;
    // The folder name is longer than eight characters. GetSetupName is cut to eight, while the
    // header and the unpacked folder keep the full name.
    dir.Write("LONGSETUPNAME/Settings.ini", "[General]\nName=Site\n");
    dir.Write("LONGSETUPNAME/Panel01.bin", kBinary);
    fs::create_directories(dir.Path() / "LONGSETUPNAME/Differences"); // folders are not packed

    CSetupFiles package;
    // PackDirectory returns 0 on success. The pattern "\\*.*" takes every regular file directly in
    // the folder.
    ASSERT_EQ(package.PackDirectory((dir.Path() / "LONGSETUPNAME").string(), "\\*.*"), 0);
    EXPECT_EQ(package.GetFileCount(), 2);
    EXPECT_EQ(package.GetSetupName(), "LONGSETU"); // the header itself stays whole
    // header 13 + 1, per file name + 1 + 4 + size + 1, two end bytes.
    EXPECT_EQ(package.GetPlainSize(), 14 + (11 + 6 + 10) + (12 + 6 + 20) + 2);
    // The plain size above comes to 81: 14 for the header, 27 for Panel01.bin (an 11-char name, 6
    // framing bytes, 10 data) and 38 for Settings.ini (12, 6, 20), plus the 2 end bytes. The
    // buffer GetBuffer exposes is the compressed form, hence the equal sizes.
    EXPECT_EQ(package.GetCompressedSize(), package.GetBufferSize());

    // What the controller reads: the plain length, then a zlib stream of the plain package.
    std::vector<uint8_t> compressed(package.GetBuffer(), package.GetBuffer() + package.GetBufferSize());
    // The length is stored low byte first. Comparing only the two low bytes is enough while the
    // plain size is below 65536; the later tests write all four length bytes.
    EXPECT_EQ(compressed[0] | compressed[1] << 8, package.GetPlainSize());
    std::vector<uint8_t> plain;
    // The simulator's own inflater reads the stream, so the check does not rest on CSetupFiles
    // decompressing its own output.
    ASSERT_TRUE(sim::SetupSim::Inflate(compressed, plain));
    std::string header;
    sim::SetupFolder files;
    // Splitting the plain bytes into header and file records checks the record layout itself, not
    // just that a round trip gives the same bytes.
    ASSERT_TRUE(sim::SetupSim::UnpackPackage(plain, header, files));
    EXPECT_EQ(header, "LONGSETUPNAME");
    EXPECT_EQ(files["Panel01.bin"], kBinary);
    EXPECT_EQ(files["Settings.ini"], "[General]\nName=Site\n");
    // The plain package is kept beside the folder for the engineer.
    EXPECT_EQ(dir.Read("LONGSETUPNAME.txt"), std::string(plain.begin(), plain.end()));

    TempDir target;
    CSetupFiles received;
    // Attach hands a fresh object the compressed bytes as they come from the controller. No
    // packing state is shared with the first object.
    received.Attach(compressed.data(), static_cast<int>(compressed.size()));
    ASSERT_EQ(received.UnpackToDirectory(target.Path().string()), 0);
    EXPECT_EQ(target.Read("LONGSETUPNAME/Panel01.bin"), kBinary);
    EXPECT_EQ(target.Read("LONGSETUPNAME/Settings.ini"), "[General]\nName=Site\n");
    // The folder reported is built from the full header name, not the eight-character setup name.
    EXPECT_EQ(received.GetFolder(), (target.Path() / "LONGSETUPNAME").string());
}

TEST(SetupFilesTest, PatternsAndEmptyFolders)
{
    TempDir dir;
    dir.Write("SITE/schedule.ini", "[Events]\n");
    dir.Write("SITE/Users.ini", "[Users]\n");
    CSetupFiles package;
    // The pattern names one file, so Users.ini in the same folder is left out.
    ASSERT_EQ(package.PackDirectory((dir.Path() / "SITE").string(), "\\schedule.ini"), 0);
    EXPECT_EQ(package.GetFileCount(), 1);

    // A tiny package still compresses, although zlib's own overhead is larger than the data.
    fs::create_directories(dir.Path() / "EMPTY");
    // The same object is reused. Packing again replaces the earlier package, as the file count
    // falling from 1 to 0 shows.
    ASSERT_EQ(package.PackDirectory((dir.Path() / "EMPTY").string(), "\\*.*"), 0);
    EXPECT_EQ(package.GetFileCount(), 0);
    // Header "EMPTY" is 5 bytes plus its NUL, with no records, then the two end bytes: 8 in all.
    EXPECT_EQ(package.GetPlainSize(), 5 + 1 + 2);
    EXPECT_GT(package.GetCompressedSize(), package.GetPlainSize());
}

// Each case is a hand-built package that UnpackToDirectory must refuse with one exact code.
// Nothing may appear under the parent folder, and the object must drop its buffer.
TEST(SetupFilesTest, UntrustedPackagesAreRefusedBeforeAnythingIsWritten)
{
    // Builds one file record in the packed layout: the name, a NUL, the size as four bytes low
    // byte first, the data, and a closing NUL.
    auto record = [](const std::string& name, const std::string& bytes) {
        std::vector<uint8_t> out(name.begin(), name.end());
        out.push_back(0);
        const auto size = static_cast<uint32_t>(bytes.size());
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(size >> (8 * i)));
        out.insert(out.end(), bytes.begin(), bytes.end());
        out.push_back(0);
        return out;
    };
    // Joins the header, its NUL, the records and the end mark (two zero bytes unless given), then
    // deflates the result. The deflated form starts with the plain length, which the cases below
    // edit in place.
    auto package = [&](const std::string& header, const std::vector<std::vector<uint8_t>>& records,
                       std::vector<uint8_t> end = {0, 0}) {
        std::vector<uint8_t> out(header.begin(), header.end());
        out.push_back(0);
        for (const auto& r : records)
            out.insert(out.end(), r.begin(), r.end());
        out.insert(out.end(), end.begin(), end.end());
        return sim::SetupSim::Deflate(out);
    };
    const auto good = record("ok.ini", "fine");

    auto longerThanBuffer = Bytes("big.ini");
    // The size field reads 0x00, 0x10, 0x00, 0x00 low byte first, which is 4096 bytes. Only the
    // single byte 'x' and the closing NUL follow, so the declared data runs past the buffer.
    longerThanBuffer.insert(longerThanBuffer.end(), {0, 0x00, 0x10, 0x00, 0x00, 'x', 0});
    auto wrongSize = package("SITE", {good});
    wrongSize[0] += 1; // the header promises one byte more than the stream holds
    auto hugeSize = package("SITE", {good});
    // The fourth byte is the top byte of the four-byte length. Setting it to 0xFF makes the claim
    // at least 0xFF000000, close to 4 GiB.
    hugeSize[3] = 0xFF;
    // A length of 8 followed by bytes that do not form a zlib stream.
    const std::vector<uint8_t> garbage = {8, 0, 0, 0, 1, 2, 3, 4, 5};

    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        int code;
    };
    // The header and the file names are held to the same rules and both yield kUnsafeName: a ".."
    // part, a leading slash, a backslash separator and a bare "..". The last case is two bytes
    // only, too few for a stream to follow its length.
    const Case cases[] = {
        {"header climbs out", package("../evil", {good}), CSetupFiles::kUnsafeName},
        {"header is a path", package("/tmp/evil", {good}), CSetupFiles::kUnsafeName},
        {"file climbs out", package("SITE", {good, record("../../evil.ini", "x")}), CSetupFiles::kUnsafeName},
        {"file in a subfolder", package("SITE", {good, record("sub\\evil.ini", "x")}), CSetupFiles::kUnsafeName},
        {"file named ..", package("SITE", {good, record("..", "x")}), CSetupFiles::kUnsafeName},
        {"length past the buffer", package("SITE", {good, longerThanBuffer}), CSetupFiles::kTruncated},
        {"no end mark", package("SITE", {good}, {}), CSetupFiles::kTruncated},
        {"second end byte", package("SITE", {good}, {0, 7}), CSetupFiles::kFormatError},
        {"inflates to another size", wrongSize, CSetupFiles::kSizeMismatch},
        {"header size beyond reason", hugeSize, CSetupFiles::kSizeMismatch},
        {"not a zlib stream", garbage, CSetupFiles::kDecompressFailed},
        {"shorter than its length", {1, 0}, CSetupFiles::kDecompressFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh parent whose empty inner folder is the target. FilesUnder on the
        // parent therefore also catches a name that climbs one level out of inner.
        TempDir parent;
        fs::create_directories(parent.Path() / "inner");
        CSetupFiles files;
        files.Attach(c.bytes.data(), static_cast<int>(c.bytes.size()));
        EXPECT_EQ(files.UnpackToDirectory((parent.Path() / "inner").string()), c.code);
        EXPECT_EQ(FilesUnder(parent.Path()), 0u);
        // The absolute header must not have been used as a path either.
        EXPECT_FALSE(fs::exists("/tmp/evil"));
        // After every refusal the object holds no buffer, so its size reads 0.
        EXPECT_EQ(files.GetBufferSize(), 0);
    }
}

// A header may claim tens of megabytes that the stream cannot fill. Unpacking must fail with the
// same codes as before while every single allocation stays under 1 MiB.
TEST(SetupFilesTest, APackageCostsWhatItHoldsNotWhatItsHeaderClaims)
{
    // Packages whose header claims some 50 MB that their few bytes cannot hold: refused as before, without taking
    // room for what the header claims.
    auto claiming = [](std::vector<uint8_t> bytes, uint32_t plain) {
        for (int i = 0; i < 4; ++i)
            bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(plain >> (8 * i));
        return bytes;
    };
    // Inflates cleanly, but to far fewer bytes than either claimed length.
    const auto small = sim::SetupSim::Deflate(sim::SetupSim::PackFolder("SITE", {{"a.ini", "1"}}));
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        int code;
    };
    const Case cases[] = {
        {"a broken stream after its length", {0x03, 0x00, 0x27, 0x03, 0x00}, CSetupFiles::kDecompressFailed},
        {"a whole stream far shorter than its length", claiming(small, 50u << 20), CSetupFiles::kSizeMismatch},
        {"the largest length accepted", claiming(small, CSetupFiles::kMaxPlainSize), CSetupFiles::kSizeMismatch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir parent;
        CSetupFiles files;
        files.Attach(c.bytes.data(), static_cast<int>(c.bytes.size()));
        int code = CSetupFiles::kOk;
        // The whole unpack runs inside the watch, so any allocation sized from the claimed length
        // would show up here.
        const long long largest = LargestAllocation([&] { code = files.UnpackToDirectory(parent.Path().string()); });
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(FilesUnder(parent.Path()), 0u);
        // Without sanitizer hooks largest is -1, and only the codes and the file count are
        // checked.
        if (largest >= 0) {
            EXPECT_LT(largest, 1 << 20);
        }
    }
}

// Round-trips buffers whose lengths sit around the first 64 KiB of output room and well past it. A
// declared length one byte off in either direction must be refused and leave the buffer as it was.
TEST(SetupFilesTest, TheOutputGrowsToExactlyTheDeclaredLength)
{
    // Lengths about the first room the output takes (64 KiB) and several times it, each inflated back whole, and
    // refused when the header says one byte more or less than the stream holds.
    for (const size_t length : {size_t{0}, size_t{1}, size_t{65535}, size_t{65536}, size_t{65537}, size_t{300000}}) {
        SCOPED_TRACE(length);
        std::vector<uint8_t> plain(length);
        // A linear congruential step seeded by the length gives the same bytes on every run.
        // Taking the top byte mod 7 keeps each value between 0 and 6.
        unsigned seed = static_cast<unsigned>(length);
        for (uint8_t& byte : plain) {
            seed = seed * 1103515245u + 12345u;
            byte = static_cast<uint8_t>((seed >> 24) % 7); // compressible, but not to nothing
        }
        std::vector<uint8_t> buffer = plain;
        // CompressBuffer replaces the buffer's contents with the length-prefixed compressed form.
        // DecompressBuffer turns that form back into the plain bytes in place.
        ASSERT_TRUE(CompressBuffer(buffer));
        const std::vector<uint8_t> compressed = buffer;
        ASSERT_TRUE(DecompressBuffer(buffer));
        EXPECT_TRUE(buffer == plain);

        for (const int off : {-1, 1}) {
            // A declared length of length - 1 would wrap to 0xFFFFFFFF for an empty buffer, so
            // that pair is skipped.
            if (length == 0 && off < 0) continue;
            std::vector<uint8_t> wrong = compressed;
            // For length 65536, off -1 declares 65535 and off 1 declares 65537. Both must fail.
            const auto declared = static_cast<uint32_t>(static_cast<long long>(length) + off);
            for (int i = 0; i < 4; ++i)
                wrong[static_cast<size_t>(i)] = static_cast<uint8_t>(declared >> (8 * i));
            const std::vector<uint8_t> kept = wrong;
            EXPECT_FALSE(DecompressBuffer(wrong)) << off;
            EXPECT_TRUE(wrong == kept) << "a refused buffer stays as it was";
        }
    }

    // A real package across several steps of growth unpacks to its files.
    std::string big;
    // The product i * 7919 % 100003 varies the numbers so lines differ. The loop runs until the
    // text passes 400000 bytes, several times the first 64 KiB of room.
    for (int i = 0; big.size() < 400000; ++i)
        big += "Line " + std::to_string(i * 7919 % 100003) + "\r\n";
    const auto bytes = sim::SetupSim::Deflate(sim::SetupSim::PackFolder("SITE", {{"big.ini", big}, {"b.ini", "2"}}));
    TempDir parent;
    CSetupFiles files;
    files.Attach(bytes.data(), static_cast<int>(bytes.size()));
    ASSERT_EQ(files.UnpackToDirectory(parent.Path().string()), CSetupFiles::kOk);
    EXPECT_EQ(parent.Read("SITE/big.ini"), big);
    EXPECT_EQ(parent.Read("SITE/b.ini"), "2");
}

// Unpacking must report when the setup folder or one of its files cannot be made.
TEST(SetupFilesTest, UnpackReportsFoldersAndFilesItCannotCreate)
{
    const auto bytes = sim::SetupSim::Deflate(sim::SetupSim::PackFolder("SITE", {{"a.ini", "1"}, {"b.ini", "2"}}));
    {
        TempDir parent;
        // A regular file named SITE stands where the setup folder has to go.
        parent.Write("SITE", "a file where the folder should be");
        CSetupFiles files;
        files.Attach(bytes.data(), static_cast<int>(bytes.size()));
        EXPECT_EQ(files.UnpackToDirectory(parent.Path().string()), CSetupFiles::kCannotCreateFolder);
    }
    {
        TempDir parent;
        fs::create_directories(parent.Path() / "SITE/b.ini");
        CSetupFiles files;
        files.Attach(bytes.data(), static_cast<int>(bytes.size()));
        EXPECT_EQ(files.UnpackToDirectory(parent.Path().string()), CSetupFiles::kCannotOpen);
        EXPECT_FALSE(fs::exists(parent.Path() / "SITE/a.ini")); // nothing is moved in unless all of it can be
        // No staged copy of a.ini is left anywhere under the parent either.
        EXPECT_EQ(FilesUnder(parent.Path()), 0u);
    }
}

// A link already in the setup folder must be replaced, not followed. Files the package does not
// hold must stay in the folder.
TEST(SetupFilesTest, UnpackNeverWritesThroughALinkInTheSetupFolder)
{
    const auto bytes =
        sim::SetupSim::Deflate(sim::SetupSim::PackFolder("SITE", {{"server.ini", "[General]\n"}, {"b.ini", "2"}}));
    TempDir parent;
    TempDir elsewhere;
    const fs::path victim = elsewhere.Write("precious.txt", "keep me");
    fs::create_directories(parent.Path() / "SITE");
    // The existing server.ini in the setup folder is a link to a file in another folder.
    fs::create_symlink(victim, parent.Path() / "SITE/server.ini");
    parent.Write("SITE/old.ini", "stays");

    CSetupFiles files;
    files.Attach(bytes.data(), static_cast<int>(bytes.size()));
    // Unpacking succeeds. The target of the link keeps its text, the link becomes a regular file
    // with the packaged contents, and old.ini is untouched.
    ASSERT_EQ(files.UnpackToDirectory(parent.Path().string()), CSetupFiles::kOk);
    EXPECT_EQ(elsewhere.Read("precious.txt"), "keep me");
    EXPECT_FALSE(fs::is_symlink(parent.Path() / "SITE/server.ini"));
    EXPECT_EQ(parent.Read("SITE/server.ini"), "[General]\n");
    EXPECT_EQ(parent.Read("SITE/b.ini"), "2");
    EXPECT_EQ(parent.Read("SITE/old.ini"), "stays");
    // The staging folder is gone: the setup folder holds the files and nothing else.
    EXPECT_EQ(std::distance(fs::directory_iterator(parent.Path() / "SITE"), fs::directory_iterator()), 3);
}

// Codes 1 to 12 each map to a fixed text, and code 11's text is the unknown-code text itself. Code
// 0 and code 99 fall back to that text.
TEST(SetupFilesTest, ErrorTexts)
{
    const std::pair<int, const char*> texts[] = {
        {1, "Buffer size mismatch"},
        {2, "Not enough memory"},
        {3, "Error reading file(s)"},
        {4, "Error writing file(s)"},
        {5, "Write length error"},
        {6, "Can't create/open file"},
        {7, "Can't create directory"},
        {8, "Packet format error"},
        {9, "Failed to Compress"},
        {10, "Failed to Decompress"},
        {11, "Unknown SetupFiles Error Code"},
        {12, "File Failed Validate"},
        {0, "Unknown SetupFiles Error Code"},
        {99, "Unknown SetupFiles Error Code"},
    };
    for (const auto& [code, text] : texts)
        EXPECT_EQ(CSetupFiles::GetErrorText(code), text) << code;
    // Codes 13 to 15 are only checked to have a text other than the unknown-code text.
    for (int code : {13, 14, 15})
        EXPECT_NE(CSetupFiles::GetErrorText(code), "Unknown SetupFiles Error Code") << code;
}

TEST(SetupFilesTest, ReadBackAllowsCarriageReturnLineFeedForALineFeed)
{
    TempDir dir;
    const auto crlf = dir.Write("crlf.ini", "a\r\nb\r\n");
    const auto lf = dir.Write("lf.ini", "a\nb\n");
    const auto expectLf = Bytes("a\nb\n");
    const auto expectCrlf = Bytes("a\r\nb\r\n");
    // A file with CR LF line ends matches expected bytes with bare LF: 6 bytes on disk against 4
    // expected.
    EXPECT_TRUE(CSetupFiles::VerifyFile(crlf.string(), expectLf.data(), 4));
    EXPECT_TRUE(CSetupFiles::VerifyFile(crlf.string(), expectCrlf.data(), 6));
    // An exact byte-for-byte match also passes.
    EXPECT_TRUE(CSetupFiles::VerifyFile(lf.string(), expectLf.data(), 4));
    const auto other = Bytes("a\nc\n");
    // One differing byte ("c" for "b") fails the check.
    EXPECT_FALSE(CSetupFiles::VerifyFile(lf.string(), other.data(), 4));
    // A missing file fails against non-empty expected bytes.
    EXPECT_FALSE(CSetupFiles::VerifyFile((dir.Path() / "none").string(), expectLf.data(), 4));
    // The same missing file matches a null buffer of length 0.
    EXPECT_TRUE(CSetupFiles::VerifyFile((dir.Path() / "none").string(), nullptr, 0));
}
