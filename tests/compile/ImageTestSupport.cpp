/*
 * Gives the controller image tests a fixed document, byte helpers, golden-file comparison and a
 * layout walker that relies on none of the compiler's code. DocFixture builds a new document at a
 * chosen generation with fixed texts, Compile runs BuildImage and trims its buffer to the length
 * it reports, and CheckGolden stores or compares those bytes. WalkImage reads the header's 16-bit
 * table pointers in layout order and raises each one past the previous table's least length, which
 * undoes the wrap at 65536. It then checks each table's shape between its start and the next
 * greater start.
 */
#include "ImageTestSupport.h"

#include "compile/image/ControllerImage.h"
#include "framework/Text.h"
#include "model/RoutingRecords.h"

#include <algorithm>
#include <filesystem>
#include <map>

using namespace compile;
using namespace fw;
using namespace model;
using namespace util;

namespace image_test {

// OnNewDocument comes before the setters, so the generation, the advanced-frame word and the texts
// set here are the last values written; the empty author and job and the fixed title keep the
// compiled bytes the same on every machine.
DocFixture::DocFixture(float generation) : doc(std::make_unique<CDaventorDoc>())
{
    doc->OnNewDocument();
    doc->SetRouterVersion(generation);
    doc->SetAdvancedFrameWord(0);
    doc->m_systemName = "SYS";
    doc->m_systemVersion = "1.00";
    doc->m_author = "";
    doc->m_job = "";
    doc->SetTitle("Site");
}

// Returns the document's own record through its pointer, so fields a test sets on the reference
// reach the compiled image.
CDestination& DocFixture::AddDestination(const std::string& name)
{
    CDestination* d = doc->AddDestination();
    d->m_name = name;
    return *d;
}

CSource& DocFixture::AddSource(const std::string& name)
{
    CSource* s = doc->AddSource();
    s->m_name = name;
    return *s;
}

// Reads the low byte first and gives -1 when either byte lies outside the image, e.g. at offset
// size - 1; the bytes B2 00 read as 178.
int Word(const Bytes& image, int offset)
{
    if (offset < 0 || static_cast<size_t>(offset) + 2 > image.size()) return -1;
    return image[static_cast<size_t>(offset)] | (image[static_cast<size_t>(offset) + 1] << 8);
}

// An out-of-range request is a non-fatal failure that returns an empty vector, so the caller's
// comparison fails too instead of reading past the end.
Bytes Slice(const Bytes& bytes, int from, int count)
{
    if (from < 0 || count < 0 || static_cast<size_t>(from) + static_cast<size_t>(count) > bytes.size()) {
        ADD_FAILURE() << "slice " << from << "+" << count << " outside " << bytes.size() << " bytes";
        return {};
    }
    return Bytes(bytes.begin() + from, bytes.begin() + from + count);
}

Bytes Text(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// BuildImage returns the image length, or 0 or -1 on failure. The result is handed back before
// that check so a test can assert on the failure code, and on success the buffer is resized to
// exactly that length.
Bytes Compile(CDaventorDoc& doc, int* result, const PanelToskWriters& writers)
{
    Bytes buffer;
    const int n = BuildImage(doc, buffer, writers);
    if (result) *result = n;
    if (n <= 0) return {};
    buffer.resize(static_cast<size_t>(n));
    return buffer;
}

// The first run writes the file and returns without comparing. Later runs check the size, then
// each byte, stopping at the first difference and naming its offset. An ASSERT in a void helper
// only leaves this function, so the calling test keeps running.
void CheckGolden(const std::string& name, const Bytes& bytes)
{
    const std::filesystem::path path = std::filesystem::path(DAVENTOR_TEST_DATA) / "compile" / name;
    std::string stored;
    if (!std::filesystem::exists(path)) {
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(
            fw::WriteBinaryFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
        std::fprintf(stderr, "golden file written for review: %s\n", path.c_str());
        return;
    }
    ASSERT_TRUE(fw::ReadBinaryFile(path, stored)) << path;
    const Bytes expected(stored.begin(), stored.end());
    ASSERT_EQ(expected.size(), bytes.size()) << name;
    for (size_t i = 0; i < bytes.size(); ++i)
        ASSERT_EQ(expected[i], bytes[i]) << name << ": first difference at offset " << i;
}

namespace {

// A pointer's label and its table start; the unwrapping loop raises start beyond 65535.
struct Table
{
    int start;
    std::string label;
};

// Name entries per table by generation: 3.5 gives 32, 4.5 gives 80, 7.2 gives 480, and 8 or above
// gives 2310.
int NameTableSize(float g)
{
    return g < 4 ? 32 : g < 5 ? 80 : g < 6 ? 160 : g < 7 ? 240 : g < 8 ? 480 : 2310;
}

} // namespace

void WalkImage(const Bytes& image, float generation)
{
    const int size = static_cast<int>(image.size());
    // The header is 178 bytes (pointers up to offset 176, plus 2), so a shorter image cannot hold
    // TTYPE, which must start there.
    ASSERT_GE(size, 178);
    ASSERT_EQ(size % 8, 0);
    ASSERT_EQ(image[0], 0x55);
    ASSERT_EQ(image[1], 0xAA);
    EXPECT_EQ(image.back(), 0xFF);

    // The pointers in the order their tables are laid down.
    std::vector<Table> tables;
    auto add = [&](int offset, const std::string& label) {
        const int p = Word(image, offset);
        if (p != 0) tables.push_back({p, label});
    };
    // The order of these calls is the layout order that the later checks depend on, and it is not
    // header order: E-SALVOS at 26 comes after the salvo pointers from 36, and XTAB at 4 comes
    // last. A zero pointer is skipped as an absent table.
    add(2, "TTYPE");
    add(6, "NTAB");
    for (int l = 0; l < 8; ++l)
        add(8 + 2 * l, "LEV" + std::to_string(l + 1) + "BAR");
    add(28, "SRM");
    for (int t = 0; t < 3; ++t)
        add(30 + 2 * t, "DATA0" + std::to_string(t + 1));
    for (int s = 0; s < 7; ++s)
        add(36 + 2 * s, "SALVO0" + std::to_string(s + 1));
    add(26, "E-SALVOS");
    add(24, "MTAB");
    for (int a = 0; a < 64; ++a)
        add(50 + 2 * a, "DEV" + std::to_string(a));
    add(4, "XTAB");
    // Pointers are stored modulo 65536: each table starts at the first position with its stored low 16 bits that
    // leaves the table before it its known least length.
    const int names = NameTableSize(generation);
    // The smallest size each table can have, used only to decide how often a wrapped pointer must
    // be raised. At generation 3, NTAB needs 4 * 7 + 1 + 2 * (32 * 12 + 1) = 799 bytes; tables
    // other than NTAB, MTAB and the barring tables count as 0.
    auto leastLength = [&](const std::string& label) {
        const int w = generation < 4 ? 6 : 8, lb = generation < 4 ? 5 : 8, levels = generation < 4 ? 4 : 8;
        if (label == "NTAB") return levels * (w + 1) + 1 + 2 * (names * (w + 1 + lb) + 1);
        if (label == "MTAB") return 81 + 2 * (names * 10 + 1);
        if (label.starts_with("LEV")) return names;
        return 0;
    };
    // Raises each stored start by 65536 until it is at least the previous start plus that table's
    // least length. A previous start of 0xF000 with least length 0x2000 gives 0x11000, so a stored
    // 0x1200 becomes 0x11200.
    for (size_t i = 1; i < tables.size(); ++i) {
        const int least = tables[i - 1].start + leastLength(tables[i - 1].label);
        while (tables[i].start < least)
            tables[i].start += 0x10000;
    }
    // These read the raw header words, before widening: TTYPE must start directly after the
    // header, and XTAB, NTAB and SRM must be present.
    ASSERT_EQ(Word(image, 2), 178) << "TTYPE";
    ASSERT_NE(Word(image, 4), 0) << "XTAB";
    ASSERT_NE(Word(image, 6), 0) << "NTAB";
    ASSERT_NE(Word(image, 28), 0) << "SRM";
    // Starts may be equal but never fall, so each table's span below lies between its own start
    // and the next distinct start.
    for (size_t i = 0; i < tables.size(); ++i) {
        ASSERT_LT(tables[i].start, size) << tables[i].label;
        if (i > 0) { // a failed Tosk block leaves two devices at one position
            ASSERT_GE(tables[i].start, tables[i - 1].start) << tables[i].label << " before " << tables[i - 1].label;
        }
    }
    // A table ends at the next strictly greater start, or at the image end, so tables that share
    // one start measure the same span.
    auto endOf = [&](size_t i) {
        for (size_t j = i + 1; j < tables.size(); ++j)
            if (tables[j].start > tables[i].start) return tables[j].start;
        return size;
    };

    const bool old = generation < 4;
    const int n = NameTableSize(generation);
    const int width = old ? 6 : 8;
    const int levelBytes = old ? 5 : 8;
    for (size_t i = 0; i < tables.size(); ++i) {
        const Table& t = tables[i];
        const int end = endOf(i);
        const int length = end - t.start;
        SCOPED_TRACE(t.label);
        // The system strings: five carriage returns before a single NUL, and that NUL must be the
        // table's last byte.
        if (t.label == "TTYPE") {
            int crs = 0, p = t.start;
            while (p < end && image[static_cast<size_t>(p)] != 0)
                crs += image[static_cast<size_t>(p++)] == 13;
            EXPECT_EQ(crs, 5);
            EXPECT_EQ(p, end - 1);
        } else if (t.label == "NTAB") {
            const int levels = old ? 4 : 8;
            const int expected = levels * (width + 1) + 1 + 2 * (n * (width + 1 + levelBytes) + 1);
            ASSERT_EQ(length, expected);
            int p = t.start;
            for (int l = 0; l < levels; ++l, p += width + 1)
                EXPECT_EQ(image[static_cast<size_t>(p + width)], 0);
            EXPECT_EQ(image[static_cast<size_t>(p++)], 0xFF);
            for (int part = 0; part < 2; ++part) {
                for (int e = 0; e < n; ++e, p += width + 1 + levelBytes)
                    ASSERT_EQ(image[static_cast<size_t>(p + width)], 0) << "entry " << e;
                EXPECT_EQ(image[static_cast<size_t>(p++)], 0xFF);
            }
        } else if (t.label.starts_with("LEV")) {
            // A barring table holds one byte per name entry.
            EXPECT_EQ(length, n);
        } else if (t.label == "SRM") {
            EXPECT_EQ(image[static_cast<size_t>(end - 1)], 0xFF);
            if (length > 1) {
                EXPECT_EQ(image[static_cast<size_t>(t.start)], 0xF4);
            }
        } else if (t.label.starts_with("SALVO")) {
            EXPECT_EQ(length % 3, 1);
            EXPECT_EQ(image[static_cast<size_t>(end - 1)], 0);
        } else if (t.label == "E-SALVOS") {
            const int count = image[static_cast<size_t>(t.start)];
            int p = t.start + 1, lists = 0;
            while (p < end) {
                while (p < end && image[static_cast<size_t>(p)] != 0)
                    p += 3;
                ASSERT_LT(p, end);
                ++p;
                ++lists;
            }
            EXPECT_EQ(lists, count);
        } else if (t.label == "MTAB") {
            EXPECT_EQ(length, 8 * 10 + 1 + 2 * (n * 10 + 1));
            EXPECT_EQ(image[static_cast<size_t>(t.start + 80)], 0xFF);
            EXPECT_EQ(image[static_cast<size_t>(end - 1)], 0xFF);
        } else if (t.label.starts_with("DEV")) {
            if (length == 0) continue;
            // A Tosk block says its own length; every other block ends with its part number trailer.
            const uint32_t declared = length >= 12
                                          ? (uint32_t(image[size_t(t.start + 2)]) << 24) |
                                                (uint32_t(image[size_t(t.start + 3)]) << 16) |
                                                (uint32_t(image[size_t(t.start + 4)]) << 8) | image[size_t(t.start + 5)]
                                          : 0;
            // When bytes 2 to 5, read big-endian, equal the block's span, the block is a Tosk
            // block, which carries no trailer.
            if (declared == static_cast<uint32_t>(length)) continue;
            ASSERT_EQ(image[static_cast<size_t>(end - 1)], 0) << "block does not end with its trailer";
            // Searches back from the byte before the closing 0 for the previous 0, stopping after
            // 102 steps or at the block start; tail is the text between that position and the
            // closing 0.
            int p = end - 2;
            while (p > t.start && image[static_cast<size_t>(p)] != 0 && end - 2 - p <= 101)
                --p;
            const std::string_view tail(reinterpret_cast<const char*>(image.data()) + p + 1,
                                        static_cast<size_t>(end - p - 2));
            // The bytes before the trailer may be non-zero (a frame's 0xFF division list byte).
            const size_t pn = tail.rfind("PN");
            ASSERT_NE(pn, std::string_view::npos) << "trailer '" << tail << "'";
            // At most 100 characters may follow "PN".
            EXPECT_LE(tail.size() - pn - 2, 100u);
        } else if (t.label == "XTAB") {
            const uint8_t first = image[static_cast<size_t>(t.start)];
            EXPECT_TRUE(first == 0xF1 || first == 0xFF) << int(first);
            EXPECT_LE(size - t.start, kImageBufferSize);
        }
    }
}

} // namespace image_test
