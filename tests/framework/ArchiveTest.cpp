// The archive must write and read the KLW object format byte for byte; every fixture here is built by hand from
// the format's rules, not from our own writer.
#include "framework/Archive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace fw;

namespace {

using Bytes = std::vector<uint8_t>;
using Kind = fw::ArchiveError::Kind;

// Joins the parts in order into one buffer, so fixtures can be written piece by piece.
Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Copies the characters as raw bytes, without any length prefix.
Bytes Chars(std::string_view s)
{
    return Bytes(s.begin(), s.end());
}

// Two small record classes: "CA" holds one word, "CB" a text.
struct RecA : fw::Serializable
{
    uint16_t value = 0;
    const char* ClassName() const override { return "CA"; }
    void Serialize(fw::Archive& ar) override
    {
        if (ar.IsStoring())
            ar.WriteWord(value);
        else
            value = ar.ReadWord();
    }
};

struct RecB : fw::Serializable
{
    std::string text;
    const char* ClassName() const override { return "CB"; }
    void Serialize(fw::Archive& ar) override
    {
        if (ar.IsStoring())
            ar.WriteString(text);
        else
            text = ar.ReadString();
    }
};

// RecA is registered under the given schema number, so Classes(2) builds a registry that disagrees
// with data written under schema 1.
fw::ClassRegistry Classes(uint16_t schemaA = 1)
{
    fw::ClassRegistry r;
    r.Register<RecA>(schemaA);
    r.Register<RecB>();
    return r;
}

// Runs the read on an archive over the data and returns the kind of the ArchiveError it throws. If
// nothing throws, the test fails and Aborted comes back, a kind that no caller here expects.
Kind KindOf(const Bytes& data, const std::function<void(fw::Archive&)>& read, const fw::ClassRegistry* classes)
{
    fw::ArchiveContext ctx;
    ctx.classes = classes;
    fw::Archive ar(data, ctx);
    try {
        read(ar);
    } catch (const fw::ArchiveError& e) {
        return e.GetKind();
    }
    ADD_FAILURE() << "no ArchiveError";
    return Kind::Aborted;
}

// A, A, null, B, B: the shared index runs class A = 1, object = 2, object = 3, class B = 4, object = 5, object = 6.
const Bytes kObjects = Cat({
    {0xFF, 0xFF, 0x01, 0x00, 0x02, 0x00},
    Chars("CA"),
    {0x34, 0x12},             // new class CA, value 0x1234
    {0x01, 0x80, 0x78, 0x56}, // known class 1, value 0x5678
    {0x00, 0x00},             // null
    {0xFF, 0xFF, 0x01, 0x00, 0x02, 0x00},
    Chars("CB"),
    {0x02},
    Chars("hi"),
    {0x04, 0x80, 0x00}, // known class 4, empty text
});

} // namespace

TEST(Archive, NumbersAreLittleEndian)
{
    fw::Archive out;
    out.WriteByte(0xAB);
    out.WriteWord(0x1234);
    out.WriteDword(0x89ABCDEF);
    out.WriteLong(-2);
    out.WriteFloat(1.0f);
    out.WriteDouble(-2.5);
    // Times are written as eight bytes, low byte first.
    out.WriteTime(0x0102030405060708LL);
    // -2 as a long is FE FF FF FF. 1.0f is the IEEE pattern 0x3F800000 and -2.5 is
    // 0xC004000000000000, each stored low byte first.
    const Bytes expected = {0xAB, 0x34, 0x12, 0xEF, 0xCD, 0xAB, 0x89, 0xFE,
                            0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F,       // 1.0f
                            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0xC0, // -2.5
                            0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01};
    EXPECT_EQ(out.Bytes(), expected);

    fw::Archive in(expected);
    EXPECT_EQ(in.ReadByte(), 0xAB);
    EXPECT_EQ(in.ReadWord(), 0x1234);
    EXPECT_EQ(in.ReadDword(), 0x89ABCDEFu);
    EXPECT_EQ(in.ReadLong(), -2);
    EXPECT_EQ(in.ReadFloat(), 1.0f);
    EXPECT_EQ(in.ReadDouble(), -2.5);
    EXPECT_EQ(in.ReadTime(), 0x0102030405060708LL);
    EXPECT_TRUE(in.AtEnd());
    // Reading past the end throws instead of returning a default value.
    EXPECT_THROW(in.ReadByte(), fw::ArchiveError);
}

TEST(Archive, TextLengthForms)
{
    struct Case
    {
        size_t length;
        Bytes prefix;
    };
    // Lengths up to 254 take one byte. 0xFF escapes to a word, and a word of 0xFFFF escapes again
    // to a dword. 0xFFFE must also take the dword form, because a word of 0xFFFE marks 16-bit
    // text. So 0xFFFD still fits in a word, while 0xFFFE does not.
    const Case cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {0xFFFD, {0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {0x10000, {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string text(c.length, 'x');
        fw::Archive out;
        out.WriteString(text);
        // The whole output is the prefix followed by exactly length bytes of text.
        ASSERT_EQ(out.Bytes().size(), c.prefix.size() + c.length);
        EXPECT_EQ(Bytes(out.Bytes().begin(), out.Bytes().begin() + static_cast<long>(c.prefix.size())), c.prefix);
        fw::Archive in(out.TakeBytes());
        EXPECT_EQ(in.ReadString(), text);
        EXPECT_TRUE(in.AtEnd());
    }
}

TEST(Archive, SixteenBitTextIsReadAsWindows1252)
{
    // 0xFF, WORD 0xFFFE marks 16-bit characters; then the usual length forms count characters.
    const Bytes shortForm = Cat({{0xFF, 0xFE, 0xFF, 0x03}, {'A', 0x00, 0xAC, 0x20, 0x00, 0x4E}, {0x07}});
    fw::Archive a(shortForm);
    // 'A' (0x0041) maps straight across, 0x20AC becomes 0x80, and 0x4E00 becomes '?'. The trailing
    // 0x07 shows that exactly three characters were consumed.
    EXPECT_EQ(a.ReadString(), "A\x80?"); // the euro sign is 0x80; a CJK character has no place in the code page
    EXPECT_EQ(a.ReadByte(), 0x07);

    // After the 16-bit marker comes the normal length form: 0xFF escape, then the word 0x012C,
    // which is 300 characters of two bytes each.
    Bytes longForm = {0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01}; // 300 characters
    for (int i = 0; i < 300; ++i)
        longForm.insert(longForm.end(), {0xE9, 0x00});
    fw::Archive b(longForm);
    EXPECT_EQ(b.ReadString(), std::string(300, '\xE9'));
    EXPECT_TRUE(b.AtEnd());
}

TEST(Archive, CountsEscapeAtFFFF)
{
    // A count below 0xFFFF is a plain word. 0xFFFF itself can't be a word, so it is written as
    // 0xFFFF followed by a dword, like any larger count.
    const std::pair<uint32_t, Bytes> cases[] = {
        {0, {0x00, 0x00}},
        {0xFFFE, {0xFE, 0xFF}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {0x12345678, {0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12}},
    };
    for (const auto& [count, bytes] : cases) {
        fw::Archive out;
        out.WriteCount(count);
        EXPECT_EQ(out.Bytes(), bytes) << count;
        fw::Archive in(bytes);
        EXPECT_EQ(in.ReadCount(), count);
    }
}

TEST(Archive, ObjectReferencesShareOneIndexCounter)
{
    RecA a1, a2;
    a1.value = 0x1234;
    a2.value = 0x5678;
    RecB b1, b2;
    b1.text = "hi";
    fw::Archive out;
    // Writing a second object of the same class emits a class reference (index with 0x8000 set)
    // instead of the class name again.
    out.WriteObject(&a1);
    out.WriteObject(&a2);
    out.WriteObject(nullptr);
    out.WriteObject(&b1);
    out.WriteObject(&b2);
    // The byte image must match the hand-built fixture exactly, so writer and reader are each
    // checked against the format rules, not just against each other.
    EXPECT_EQ(out.Bytes(), kObjects);

    const fw::ClassRegistry classes = Classes();
    fw::ArchiveContext ctx;
    ctx.classes = &classes;
    fw::Archive in(kObjects, ctx);
    auto r1 = in.ReadObjectAs<RecA>();
    auto r2 = in.ReadObjectAs<RecA>();
    // Null is written as a zero word and read back as a null pointer.
    auto r3 = in.ReadObject();
    auto r4 = in.ReadObjectAs<RecB>();
    auto r5 = in.ReadObjectAs<RecB>();
    ASSERT_TRUE(r1 && r2 && r4 && r5);
    EXPECT_EQ(r1->value, 0x1234);
    EXPECT_EQ(r2->value, 0x5678);
    EXPECT_EQ(r3, nullptr);
    EXPECT_EQ(r4->text, "hi");
    // RecB's second object was written with an empty text, which is a single zero length byte.
    EXPECT_EQ(r5->text, "");
    EXPECT_TRUE(in.AtEnd());
}

TEST(Archive, LargeIndexFormsPastTheWordRange)
{
    // 0x7FFE objects of class CA take indices 1 .. 0x7FFF; class CB then takes 0x8000, beyond the word form.
    std::vector<std::unique_ptr<RecA>> many;
    // With class CA at index 1, these objects take indices 2 through 0x7FFF, so the next new class
    // is assigned 0x8000.
    for (int i = 0; i < 0x7FFE; ++i)
        many.push_back(std::make_unique<RecA>());
    RecB b;
    fw::Archive out;
    for (const auto& a : many)
        out.WriteObject(a.get());
    const size_t mark = out.Bytes().size();
    out.WriteObject(&b);
    // Writing the same object again emits a class reference and its data, not a reference back to
    // the object. That second class reference to index 0x8000 can't fit the word form, so it is
    // 0x7FFF followed by the dword 0x80008000.
    out.WriteObject(&b);
    const Bytes tail(out.Bytes().begin() + static_cast<long>(mark), out.Bytes().end());
    const Bytes expected =
        Cat({{0xFF, 0xFF, 0x01, 0x00, 0x02, 0x00}, Chars("CB"), {0x00}, {0xFF, 0x7F, 0x00, 0x80, 0x00, 0x80}, {0x00}});
    EXPECT_EQ(tail, expected);

    // The last CA object sits just below the escape: its class index 1 still uses the word form.
    EXPECT_EQ(out.Bytes()[mark - 4], 0x01);
    EXPECT_EQ(out.Bytes()[mark - 3], 0x80);

    const fw::ClassRegistry classes = Classes();
    fw::ArchiveContext ctx;
    ctx.classes = &classes;
    fw::Archive in(out.TakeBytes(), ctx);
    for (int i = 0; i < 0x7FFE; ++i)
        ASSERT_NE(in.ReadObjectAs<RecA>(), nullptr);
    EXPECT_NE(in.ReadObjectAs<RecB>(), nullptr);
    EXPECT_NE(in.ReadObjectAs<RecB>(), nullptr);
    EXPECT_TRUE(in.AtEnd());
}

TEST(Archive, ObjectArraysKeepNullSlotsAndDropWhatExceedsTheCapacity)
{
    std::vector<std::unique_ptr<RecA>> items;
    for (uint16_t v : {1, 2, 3}) {
        items.push_back(std::make_unique<RecA>());
        items.back()->value = v;
    }
    items.insert(items.begin() + 1, nullptr);
    fw::Archive out;
    // The array is a count word (4), then one object record per slot. The null slot is a zero
    // word, and later CA objects use class reference 1.
    out.WriteObjectArray(items);
    // This trailing word proves that a read which drops elements still consumes all their bytes.
    out.WriteWord(0xBEEF); // whatever follows must stay in step
    const Bytes expected = Cat({{0x04, 0x00},
                                {0xFF, 0xFF, 0x01, 0x00, 0x02, 0x00},
                                Chars("CA"),
                                {0x01, 0x00},
                                {0x00, 0x00},
                                {0x01, 0x80, 0x02, 0x00},
                                {0x01, 0x80, 0x03, 0x00},
                                {0xEF, 0xBE}});
    EXPECT_EQ(out.Bytes(), expected);

    const fw::ClassRegistry classes = Classes();
    fw::ArchiveContext ctx;
    ctx.classes = &classes;
    {
        fw::Archive in(expected, ctx);
        std::vector<std::unique_ptr<RecA>> back;
        // SIZE_MAX means no limit, and NullSlots::Allowed lets the empty second slot come back as
        // null.
        in.ReadObjectArray(back, SIZE_MAX, fw::Archive::NullSlots::Allowed);
        ASSERT_EQ(back.size(), 4u);
        EXPECT_EQ(back[1], nullptr);
        EXPECT_EQ(back[3]->value, 3);
    }
    {
        fw::Archive in(expected, ctx);
        std::vector<std::unique_ptr<RecA>> back(7); // old contents go
        // With capacity 2, only the first two elements are kept. The rest are still read past, so
        // the 0xBEEF word lines up afterwards.
        in.ReadObjectArray(back, 2, fw::Archive::NullSlots::Allowed);
        ASSERT_EQ(back.size(), 2u);
        EXPECT_EQ(back[0]->value, 1);
        EXPECT_EQ(back[1], nullptr);
        EXPECT_EQ(in.ReadWord(), 0xBEEF);
    }
    {
        // Arrays whose slots may not be empty refuse the null element, even one past the capacity.
        for (size_t capacity : {SIZE_MAX, size_t{1}}) {
            fw::Archive in(expected, ctx);
            std::vector<std::unique_ptr<RecA>> back;
            try {
                // The default null policy is used here. With capacity 1, the null is at index 1,
                // beyond what would be kept, yet it is still rejected.
                in.ReadObjectArray(back, capacity);
                ADD_FAILURE() << "a null element was accepted";
            } catch (const fw::ArchiveError& e) {
                EXPECT_EQ(e.GetKind(), fw::ArchiveError::Kind::BadFormat);
            }
        }
    }
}

TEST(Archive, EveryTruncationIsAnEndOfFileError)
{
    const fw::ClassRegistry classes = Classes();
    // The fixture is kObjects, then a 300-byte string in the 0xFF/word form, then a count in the
    // 0xFFFF/dword form equal to 1.
    const Bytes full = Cat({kObjects, {0xFF, 0x2C, 0x01}, Bytes(300, 'z'), {0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00}});
    auto readAll = [](fw::Archive& ar) {
        for (int i = 0; i < 5; ++i)
            ar.ReadObject();
        ar.ReadString();
        ar.ReadCount();
    };
    {
        fw::ArchiveContext ctx;
        ctx.classes = &classes;
        fw::Archive whole(full, ctx);
        readAll(whole);
        EXPECT_TRUE(whole.AtEnd());
    }
    // Every prefix, including the empty one, must fail with EndOfFile, never with a format error
    // or a partial success.
    for (size_t cut = 0; cut < full.size(); ++cut)
        ASSERT_EQ(KindOf(Bytes(full.begin(), full.begin() + static_cast<long>(cut)), readAll, &classes),
                  Kind::EndOfFile)
            << "cut at " << cut;

    // Lengths and counts far beyond the data fail without reading outside it.
    EXPECT_EQ(KindOf(
                  {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}, [](fw::Archive& a) { a.ReadString(); }, nullptr),
              Kind::EndOfFile);
    // This claims two 16-bit characters, but only three bytes follow the length.
    EXPECT_EQ(KindOf(
                  {0xFF, 0xFE, 0xFF, 0x02, 'a', 0x00, 'b'}, [](fw::Archive& a) { a.ReadString(); }, nullptr),
              Kind::EndOfFile);
    EXPECT_EQ(KindOf(
                  {0x01, 0x00}, [](fw::Archive& a) { a.ReadByteVector(3); }, nullptr),
              Kind::EndOfFile);
}

TEST(Archive, BadReferencesRaiseTheirKind)
{
    const fw::ClassRegistry classes = Classes();
    const fw::ClassRegistry schema2 = Classes(2);
    auto one = [](fw::Archive& ar) { ar.ReadObject(); };
    auto two = [](fw::Archive& ar) {
        ar.ReadObject();
        ar.ReadObject();
    };
    // A complete first record: a new class CA under schema 1, then the value word. Class CA takes
    // index 1 and its object takes index 2.
    const Bytes newA = Cat({{0xFF, 0xFF, 0x01, 0x00, 0x02, 0x00}, Chars("CA"), {0x00, 0x00}});
    struct Case
    {
        const char* name;
        Bytes data;
        std::function<void(fw::Archive&)> read;
        const fw::ClassRegistry* classes;
        Kind kind;
    };
    // Name lengths of zero and of 0x7FFF are refused as bad format, not read as data. A class tag
    // that refers to an unassigned index, to index 0 or to an object's index is also bad format,
    // in either the word or the large form.
    const Case cases[] = {
        {"unknown class", Cat({{0xFF, 0xFF, 0x01, 0x00, 0x02, 0x00}, Chars("CZ")}), one, &classes, Kind::UnknownClass},
        {"no registry", newA, one, nullptr, Kind::UnknownClass},
        {"other schema", newA, one, &schema2, Kind::BadSchema},
        {"empty class name", {0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00}, one, &classes, Kind::BadFormat},
        {"huge class name", {0xFF, 0xFF, 0x01, 0x00, 0xFF, 0x7F}, one, &classes, Kind::BadFormat},
        {"class never seen", {0x01, 0x80}, one, &classes, Kind::BadFormat},
        {"class index 0", {0x00, 0x80}, one, &classes, Kind::BadFormat},
        {"back-reference to an object", Cat({newA, {0x02, 0x00}}), two, &classes, Kind::BadFormat},
        {"class tag naming an object", Cat({newA, {0x02, 0x80}}), two, &classes, Kind::BadFormat},
        {"large form naming an object", Cat({newA, {0xFF, 0x7F, 0x02, 0x00, 0x00, 0x00}}), two, &classes,
         Kind::BadFormat},
        {"large form past the index", Cat({newA, {0xFF, 0x7F, 0x09, 0x00, 0x00, 0x80}}), two, &classes,
         Kind::BadFormat},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KindOf(c.data, c.read, c.classes), c.kind) << c.name;

    // A known class used in the large form reads like the word form.
    fw::ArchiveContext ctx;
    ctx.classes = &classes;
    // The dword 0x80000001 in the large form names class 1, so the value word 5 is read as a new
    // RecA.
    fw::Archive in(Cat({newA, {0xFF, 0x7F, 0x01, 0x00, 0x00, 0x80, 0x05, 0x00}}), ctx);
    in.ReadObject();
    auto a = in.ReadObjectAs<RecA>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->value, 5);

    // An object of another class than the caller wants.
    fw::Archive wrong(newA, ctx);
    try {
        // The registry knows CA, but ReadObjectAs<RecB> refuses it as bad format instead of
        // returning a null or a mis-cast pointer.
        wrong.ReadObjectAs<RecB>();
        ADD_FAILURE() << "no error";
    } catch (const fw::ArchiveError& e) {
        EXPECT_EQ(e.GetKind(), Kind::BadFormat);
    }
}
